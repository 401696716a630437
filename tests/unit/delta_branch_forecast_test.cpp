#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/delta/common/branch_forecast.h"
#include "core/delta/encode/delta_encode.h"
#include "support/delta_test_support.h"

namespace mw::delta {
namespace {

using test::ApplyPatch;
using test::PutLittleWord;

std::string Random(std::size_t size, std::mt19937& random) {
  std::string bytes(size, '\0');
  // Bytes that never form a branch opcode, so that only the sites are ones.
  for (char& c : bytes) c = char(0x10 + random() % 0x30);
  return bytes;
}

// Instruction bytes before a 32-bit displacement that counts from the end
// of the instruction, and an instruction of the same shape whose 32 bits
// are plain data (the cost of the same byte changes without forecasting).
struct Shape {
  const char* name;
  std::string branch;
  std::string data;
};

enum class Move { kTargetsForward, kSitesForward };

// A stretch of code with `kSites` instructions of `opcode` reaching into a
// block of 16 targets, and the same code after `kInserted` new bytes moved
// either the targets (inserted between sites and targets) or the sites
// (targets first, bytes inserted between them and the sites). In the new
// version each displacement reaches the same target at its new place.
using Pair = test::FilePair;
constexpr int kSites = 120;
constexpr std::size_t kInserted = 100;

Pair MovedTargets(const std::string& opcode, Move move) {
  std::mt19937 random(7);
  const std::string targets = Random(2000, random);
  std::string sites;
  std::vector<std::size_t> fields;
  for (int i = 0; i < kSites; ++i) {
    sites += Random(6 + random() % 20, random);
    sites += opcode;
    fields.push_back(sites.size());
    sites += std::string(4, '\0');
  }
  const std::string inserted = Random(kInserted, random);
  std::vector<std::size_t> aims;
  for (int i = 0; i < kSites; ++i) aims.push_back(100 * (random() % 16));
  Pair pair;
  const bool sitesFirst = move == Move::kTargetsForward;
  pair.oldData = sitesFirst ? sites + targets : targets + sites;
  pair.newData = sitesFirst ? sites + inserted + targets : targets + inserted + sites;
  const std::size_t oldSites = sitesFirst ? 0 : targets.size();
  const std::size_t oldTargets = sitesFirst ? sites.size() : 0;
  const std::size_t newSites = sitesFirst ? 0 : targets.size() + kInserted;
  const std::size_t newTargets = sitesFirst ? sites.size() + kInserted : 0;
  for (int i = 0; i < kSites; ++i) {
    const std::size_t end = fields[i] + 4;
    PutLittleWord(pair.oldData, oldSites + fields[i],
                  std::uint32_t(oldTargets + aims[i] - (oldSites + end)));
    PutLittleWord(pair.newData, newSites + fields[i],
                  std::uint32_t(newTargets + aims[i] - (newSites + end)));
  }
  return pair;
}

class BranchForecastTest : public ::testing::TestWithParam<Shape> {};

TEST_P(BranchForecastTest, MovedTargetsRoundTripAndCostLessThanData) {
  for (const Move move : {Move::kTargetsForward, Move::kSitesForward}) {
    SCOPED_TRACE(move == Move::kTargetsForward ? "targets moved" : "sites moved");
    // Each re-aimed displacement is forecast; as data, the same change in
    // every field still costs most of a byte each.
    test::ExpectPatchSaves(MovedTargets(GetParam().branch, move),
                           MovedTargets(GetParam().data, move), kSites / 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BranchForecastTest,
    ::testing::Values(Shape{"call", "\xE8", "\xB8"}, Shape{"jump", "\xE9", "\xBB"},
                      Shape{"conditional", std::string("\x0F\x84", 2), "\x81\xC1"},
                      Shape{"import_call", "\xFF\x15", "\x81\xC2"},
                      Shape{"lea_rip", "\x48\x8D\x05", "\x48\x81\xC3"},
                      Shape{"mov_rip", "\x4C\x8B\x0D", "\x48\x81\xC6"}),
    [](const auto& info) { return std::string(info.param.name); });

// New code: `kSites` instructions of `opcode` reaching 16 targets in code
// before them, among bytes of their own. Coded as the targets they reach,
// displacements to one target repeat; as data they do not.
std::string NewCode(const std::string& opcode) {
  std::mt19937 random(11);
  std::string code = Random(2000, random);
  for (int i = 0; i < 4 * kSites; ++i) {
    code += Random(2 + random() % 4, random);
    code += opcode;
    const std::size_t end = code.size() + 4;
    code += std::string(4, '\0');
    PutLittleWord(code, end - 4, std::uint32_t(100 * (random() % 16) - end));
  }
  return code;
}

class NewCodeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(NewCodeTest, RoundTripsAndCostsLessThanData) {
  const std::string old = "unrelated old bytes";
  test::ExpectPatchSaves({old, NewCode(GetParam().branch)}, {old, NewCode(GetParam().data)},
                         kSites);
}

// Conditional jumps reach near targets, which repeat little: not among them.
INSTANTIATE_TEST_SUITE_P(Shapes, NewCodeTest,
                         ::testing::Values(Shape{"call", "\xE8", "\xB8"},
                                           Shape{"jump", "\xE9", "\xBB"},
                                           Shape{"import_call", "\xFF\x15", "\x81\xC2"},
                                           Shape{"lea_rip", "\x48\x8D\x05", "\x48\x81\xC3"},
                                           Shape{"mov_rip", "\x4C\x8B\x0D", "\x48\x81\xC6"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Branches whose displacements the forecast misreads must still come out
// exactly: targets outside the file, a site cut by the end of a copy, and
// displacements that changed for no reason.
TEST(BranchForecastEdgeTest, UnforecastBranchesRoundTrip) {
  std::mt19937 random(3);
  std::string old = Random(5000, random);
  for (std::size_t at = 10; at + 9 < old.size(); at += 37) {
    old[at] = char(0xE8);
    PutLittleWord(old, at + 1, std::uint32_t(random()));  // mostly outside the file
  }
  old[old.size() - 3] = char(0xE8);  // its displacement would pass the end
  std::string changed = old;
  for (std::size_t at = 12; at < changed.size(); at += 111) changed[at] ^= 0x5A;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {old, changed},
      {old, old.substr(0, 2500) + "\xE8\x01\x02" + old.substr(2500)},
      {old, old.substr(1)},
      {old.substr(0, 4998), old},
  };
  for (const auto& [oldData, newData] : cases)
    EXPECT_EQ(ApplyPatch(oldData, CreateDelta(oldData, newData)), newData);
}

// Clusters of calls to one moved target after long unchanged stretches:
// what the first call of a cluster teaches must reach the calls after it
// alike in the encoder, which looks a block ahead, and in the decoder.
TEST(BranchForecastEdgeTest, ClustersAfterUnchangedStretchesRoundTrip) {
  std::mt19937 random(5);
  const std::string targets = Random(3000, random);
  std::string sites;
  std::vector<std::size_t> fields;
  for (int cluster = 0; cluster < 20; ++cluster) {
    sites += Random(150, random);
    for (int call = 0; call < 5; ++call) {
      sites += Random(1, random) + "\xE8";
      fields.push_back(sites.size());
      sites += std::string(4, '\0');
    }
  }
  std::string oldData = sites + targets;
  std::string newData = sites + Random(kInserted, random) + targets;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t aim = sites.size() + 100 * (i / 5 % 7);
    PutLittleWord(oldData, fields[i], std::uint32_t(aim - (fields[i] + 4)));
    PutLittleWord(newData, fields[i], std::uint32_t(aim + kInserted - (fields[i] + 4)));
  }
  EXPECT_EQ(ApplyPatch(oldData, CreateDelta(oldData, newData)), newData);
}

// A program image whose table of absolute addresses points into data that
// moved: its header gives the image's address range, so each address is
// expected to move as the ones before it did. The same bytes in a file that
// is not a program image cost what they always did.
struct ImageCase {
  const char* name;
  std::uint16_t magic;  // of the optional header: 0x10B 32-bit, 0x20B 64-bit
  std::uint64_t base;
};

std::string ImageHeader(const ImageCase& image, std::uint32_t imageSize) {
  std::string header(0x400, '\0');
  header[0] = 'M';
  header[1] = 'Z';
  PutLittleWord(header, 0x3C, 0x80);
  PutLittleWord(header, 0x80, 0x00004550);
  const std::size_t optional = 0x80 + 24;
  header[optional] = char(image.magic);
  header[optional + 1] = char(image.magic >> 8);
  if (image.magic == 0x10B) {
    PutLittleWord(header, optional + 28, std::uint32_t(image.base));
  } else {
    PutLittleWord(header, optional + 24, std::uint32_t(image.base));
    PutLittleWord(header, optional + 28, std::uint32_t(image.base >> 32));
  }
  PutLittleWord(header, optional + 56, imageSize);
  return header;
}

Pair MovedAddresses(const ImageCase& image, bool program) {
  std::mt19937 random(9);
  const std::size_t pointer = image.magic == 0x10B ? 4 : 8;
  std::string header = ImageHeader(image, 0x10000);
  if (!program) header[0] = 'X';
  std::string table;
  std::vector<std::size_t> slots;
  for (int i = 0; i < kSites; ++i) {
    table += Random(4 + random() % 12, random);
    slots.push_back(header.size() + table.size());
    table += std::string(pointer, '\0');
  }
  const std::string data = Random(3000, random);
  Pair pair{header + table + data, header + table + Random(kInserted, random) + data};
  const std::uint64_t dataStart = header.size() + table.size();
  for (std::size_t slot : slots) {
    const std::uint64_t address = image.base + dataStart + 20 * (random() % 150);
    for (std::size_t k = 0; k < pointer; ++k) {
      pair.oldData[slot + k] = char(address >> (8 * k));
      pair.newData[slot + k] = char((address + kInserted) >> (8 * k));
    }
  }
  return pair;
}

class ImageAddressTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageAddressTest, MovedAddressesRoundTripAndCostLessThanInOtherFiles) {
  test::ExpectPatchSaves(MovedAddresses(GetParam(), true), MovedAddresses(GetParam(), false),
                         kSites / 4);
}

INSTANTIATE_TEST_SUITE_P(Images, ImageAddressTest,
                         ::testing::Values(ImageCase{"image32", 0x10B, 0x400000},
                                           ImageCase{"image64", 0x20B, 0x140000000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 64-bit program's data holds addresses relative to the image's base: its
// exception table has three per function (where it starts and ends, its
// unwind data), each of which moves with what it points to.
constexpr ImageCase kImage64{"image64", 0x20B, 0x140000000};
constexpr std::size_t kCodeSize = 0x200;

// A 64-bit program's header and `kCodeSize` bytes of code after it, at
// 0x1000 in the image.
std::string ProgramStart(std::mt19937& random) {
  std::string header = ImageHeader(kImage64, 0x40000);
  const std::size_t optional = 0x80 + 24;
  PutLittleWord(header, optional + 4, kCodeSize);
  PutLittleWord(header, optional + 20, 0x1000);
  PutLittleWord(header, optional + 60, std::uint32_t(header.size()));
  return header + Random(kCodeSize, random);
}

// The address in the image of file offset `offset` (after the headers).
std::uint32_t AddressOf(std::size_t offset) { return std::uint32_t(0x1000 + offset - 0x400); }

Pair MovedExceptionTable(bool program) {
  std::mt19937 random(13);
  std::string start = ProgramStart(random);
  if (!program) start[0] = 'X';
  const std::size_t tableAt = start.size();
  const std::string table(12 * kSites, '\0');
  const std::string data = Random(4000, random);
  Pair pair{start + table + data, start + table + Random(kInserted, random) + data};
  const std::uint32_t dataAddress = AddressOf(tableAt + table.size());
  std::uint32_t function = dataAddress;
  for (std::size_t i = 0; i < kSites; ++i) {
    const std::uint32_t end = function + 8 + std::uint32_t(random() % 20);
    const std::uint32_t record[3] = {function, end, dataAddress + 3000 + 8 * std::uint32_t(i)};
    for (std::size_t k = 0; k < 3; ++k) {
      PutLittleWord(pair.oldData, tableAt + 12 * i + 4 * k, record[k]);
      PutLittleWord(pair.newData, tableAt + 12 * i + 4 * k, record[k] + kInserted);
    }
    function = end + std::uint32_t(random() % 4);
  }
  return pair;
}

TEST(RelativeAddressTest, MovedExceptionTableRoundTripsAndCostsLessThanInOtherFiles) {
  test::ExpectPatchSaves(MovedExceptionTable(true), MovedExceptionTable(false), kSites / 8);
}

// Data words that only look like relative addresses (sizes, offsets) and
// did not move are forecast to move as the addresses near them did: after a
// few such misses the old words are expected instead, and after a few
// forecasts that would have come true the forecasts are used again.
TEST(RelativeAddressTest, ForecastsGiveWayToTheOldWordsWhileTheyMiss) {
  std::mt19937 random(17);
  const std::string start = ProgramStart(random);
  constexpr std::size_t kWords = 16;
  std::string oldData = start + std::string(3 * 4 * kWords, '\0');
  std::string newData = oldData;
  const auto group = [&](std::size_t which) { return start.size() + 4 * kWords * which; };
  for (std::uint32_t k = 0; k < kWords; ++k) {
    const std::uint32_t address = 0x2000 + 0x100 * k;  // moved by 0x40, first and last
    PutLittleWord(oldData, group(0) + 4 * k, address);
    PutLittleWord(newData, group(0) + 4 * k, address + 0x40);
    PutLittleWord(oldData, group(2) + 4 * k, address);
    PutLittleWord(newData, group(2) + 4 * k, address + 0x40);
    // Sizes just above those addresses, in falling order (each nearest
    // above an address that moved), the same in both versions.
    const std::uint32_t size = 0x2000 + 0x100 * (kWords - 1 - k) + 8;
    PutLittleWord(oldData, group(1) + 4 * k, size);
    PutLittleWord(newData, group(1) + 4 * k, size);
  }
  test::OldBytes old{oldData};
  TargetMap targets;
  CopyForecast<test::OldBytes> forecast(old, oldData.size(), targets);
  // Each word missed differs from the one expected in its low byte only.
  const auto missedWords = [&](std::size_t which) {
    return test::MissedBytes(forecast, newData, group(which), group(which), 4 * kWords);
  };
  EXPECT_EQ(missedWords(0), 1u);  // the first: nothing learned yet
  EXPECT_LE(missedWords(1), 5u);
  EXPECT_LE(missedWords(2), 5u);
}

TEST(TargetMapTest, PredictsFromCopiesAndLearnedTargets) {
  TargetMap map;
  EXPECT_EQ(map.Predict(500), 500u);  // nothing known: in place
  map.NoteCopy(1000, 1100);
  EXPECT_EQ(map.Predict(999), 999u);
  EXPECT_EQ(map.Predict(1000), 1100u);
  EXPECT_EQ(map.Predict(5000), 5100u);  // the nearest copy start before
  map.Learn(3000, 2950);                // a target seen moved otherwise
  EXPECT_EQ(map.Predict(3000), 2950u);
  EXPECT_EQ(map.Predict(3500), 3450u);
  EXPECT_EQ(map.Predict(2999), 3099u);
  map.NoteCopy(200, 100);  // copies come in any order of old position
  EXPECT_EQ(map.Predict(300), 200u);
  EXPECT_EQ(map.Predict(1200), 1300u);
}

// The ends of the position range: an unused place of the exact-target table
// must not read as a target at old position 0 (or at the last one).
TEST(TargetMapTest, PositionZeroAndTheLastPositionAreOrdinaryTargets) {
  const std::uint64_t last = ~std::uint64_t{0} - 1;
  TargetMap map;
  map.NoteCopy(0, 100);
  EXPECT_EQ(map.Predict(0), 100u);
  EXPECT_EQ(map.Predict(last), last + 100);
  map.Learn(0, 40);
  EXPECT_EQ(map.Predict(0), 40u);
  EXPECT_EQ(map.Predict(1), 41u);  // and marks the shift from there on
  map.Learn(last, 7);
  EXPECT_EQ(map.Predict(last), 7u);
  EXPECT_EQ(map.Predict(0), 40u);
}

}  // namespace
}  // namespace mw::delta
