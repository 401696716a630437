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

void PutHalf(std::string& bytes, std::size_t at, unsigned value) {
  bytes[at] = char(value);
  bytes[at + 1] = char(value >> 8);
}

constexpr std::uint16_t kArm64 = 0xAA64;
constexpr std::uint16_t kX64 = 0x8664;

// A program image of `machine` whose code section (at file offset 0x400,
// address 0x1000) is `code` and whose data section, at the next 4 KB of
// addresses, is `data`.
constexpr std::size_t kCodeAt = 0x400;
constexpr std::uint32_t kCodeAddress = 0x1000;

std::uint32_t DataAddress(std::size_t codeSize) {
  return kCodeAddress + ((std::uint32_t(codeSize) + 0xFFF) & ~0xFFFu);
}

std::string Image(std::uint16_t machine, const std::string& code, const std::string& data) {
  std::string image(kCodeAt, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  PutLittleWord(image, 0x3C, 0x80);
  PutLittleWord(image, 0x80, 0x00004550);
  PutHalf(image, 0x84, machine);
  PutHalf(image, 0x86, 2);     // sections
  PutHalf(image, 0x94, 0xF0);  // optional header size
  const std::size_t optional = 0x98;
  PutHalf(image, optional, 0x20B);
  PutLittleWord(image, optional + 4, std::uint32_t(code.size()));  // size of the code
  PutLittleWord(image, optional + 20, kCodeAddress);               // its address
  PutLittleWord(image, optional + 60, kCodeAt);                    // size of the headers
  PutLittleWord(image, optional + 24, 0x40000000);                 // image base 0x140000000
  PutLittleWord(image, optional + 28, 0x1);
  PutLittleWord(image, optional + 56, DataAddress(code.size()) + 0x10000);
  const std::size_t section = optional + 0xF0;
  const struct {
    const char* name;
    std::uint32_t address, size, offset, flags;
  } sections[2] = {
      {".text", kCodeAddress, std::uint32_t(code.size()), kCodeAt, 0x60000020},
      {".rdata", DataAddress(code.size()), std::uint32_t(data.size()),
       std::uint32_t(kCodeAt + code.size()), 0x40000040},
  };
  for (int k = 0; k < 2; ++k) {
    const std::size_t at = section + 40 * std::size_t(k);
    image.replace(at, std::string(sections[k].name).size(), sections[k].name);
    PutLittleWord(image, at + 8, sections[k].size);
    PutLittleWord(image, at + 12, sections[k].address);
    PutLittleWord(image, at + 16, sections[k].size);
    PutLittleWord(image, at + 20, sections[k].offset);
    PutLittleWord(image, at + 36, sections[k].flags);
  }
  return image + code + data;
}

// Instructions that none of the forecasts reads: ADD (shifted register,
// 64-bit) with random operands.
std::string Filler(std::size_t words, std::mt19937& random) {
  std::string code(4 * words, '\0');
  for (std::size_t k = 0; k < words; ++k)
    PutLittleWord(code, 4 * k, 0x8B000000 | (random() & 0x00FFFFFF));
  return code;
}

std::uint32_t BranchAndLink(std::size_t from, std::size_t to) {
  return 0x94000000 | (std::uint32_t((to - from) / 4) & 0x03FFFFFF);
}

using Pair = test::FilePair;
constexpr int kSites = 120;
constexpr std::size_t kInsertedWords = 25;

// Code of 16 functions, then calls (BL) to them among other instructions;
// in the new version `kInsertedWords` new instructions come between the
// two, so each call is `kInsertedWords` words further from its unchanged
// callee. With `forecastOn` false the image says it is an x64 program,
// where nothing reads the same words as calls.
struct Calls {
  Pair pair;
  std::size_t oldCallers;  // file offsets of the callers' code
  std::size_t newCallers;
  std::size_t callersSize;
};

Calls MovedCallers(std::uint16_t machine) {
  std::mt19937 random(13);
  const std::string callees = Filler(512, random);
  std::string callers;
  std::vector<std::size_t> sites;
  std::vector<std::size_t> aims;
  for (int i = 0; i < kSites; ++i) {
    callers += Filler(1 + random() % 6, random);
    sites.push_back(callers.size());
    aims.push_back(128 * (random() % 16));
    callers += std::string(4, '\0');
  }
  const std::string inserted = Filler(kInsertedWords, random);
  std::string oldCode = callees + callers;
  std::string newCode = callees + inserted + callers;
  const std::size_t oldCallers = callees.size();
  const std::size_t newCallers = callees.size() + inserted.size();
  for (int i = 0; i < kSites; ++i) {
    PutLittleWord(oldCode, oldCallers + sites[i], BranchAndLink(oldCallers + sites[i], aims[i]));
    PutLittleWord(newCode, newCallers + sites[i], BranchAndLink(newCallers + sites[i], aims[i]));
  }
  const std::string data = Filler(64, random);
  return {{Image(machine, oldCode, data), Image(machine, newCode, data)},
          kCodeAt + oldCallers,
          kCodeAt + newCallers,
          callers.size()};
}

// Over a copy of the callers that follows one of their callees, every byte
// expected is the new one: the calls, re-aimed, cost what an unchanged
// byte costs.
TEST(Arm64ForecastTest, CallsToCalleesThatStayedAreExpectedReAimed) {
  const Calls calls = MovedCallers(kArm64);
  test::OldBytes old{calls.pair.oldData};
  TargetMap targets;
  CopyForecast<test::OldBytes> forecast(old, calls.pair.oldData.size(), targets);
  const std::string& newData = calls.pair.newData;
  // The headers and the code before the callers, which stayed in place, are
  // copied first (the header's size of code differs).
  test::MissedBytes(forecast, newData, 0, 0, calls.oldCallers);
  EXPECT_EQ(
      test::MissedBytes(forecast, newData, calls.oldCallers, calls.newCallers, calls.callersSize),
      0u);
  // The old bytes differ: each call's distance changed.
  EXPECT_NE(calls.pair.oldData.substr(calls.oldCallers, calls.callersSize),
            newData.substr(calls.newCallers, calls.callersSize));
}

TEST(Arm64ForecastTest, MovedCallsRoundTripAndCostLessThanInAnX64Image) {
  // Each call costs most of a byte unless forecast.
  test::ExpectPatchSaves(MovedCallers(kArm64).pair, MovedCallers(kX64).pair, kSites / 2);
}

// Code reaching data through ADRP and an ADD, load or store completing the
// address; in the new version the data moved by less than a page, so both
// words of most references change.
Pair MovedData(std::uint16_t machine) {
  std::mt19937 random(17);
  std::string code;
  struct Reference {
    std::size_t at;
    std::uint32_t item;  // offset in the data
    int form;            // 0: ADD, 1: LDR of 8 bytes, 2: STR of 4 bytes
  };
  std::vector<Reference> references;
  for (int i = 0; i < kSites; ++i) {
    code += Filler(1 + random() % 6, random);
    references.push_back({code.size(), std::uint32_t(8 * (random() % 1000)), int(random() % 3)});
    code += std::string(8, '\0');
  }
  code += Filler(64, random);
  const std::string data = Filler(2000, random);
  const std::uint32_t inserted = 0x230;
  std::string oldCode = code, newCode = code;
  const std::uint32_t dataAddress = DataAddress(code.size());
  for (const Reference& reference : references) {
    const std::uint32_t place = kCodeAddress + std::uint32_t(reference.at);
    for (std::string* version : {&oldCode, &newCode}) {
      const std::uint32_t target =
          dataAddress + reference.item + (version == &newCode ? inserted : 0);
      const std::uint32_t pages = (target >> 12) - (place >> 12);
      const std::uint32_t base = 8 + std::uint32_t(reference.at / 4 % 8);  // x8..x15
      PutLittleWord(*version, reference.at,
                    0x90000000 | (pages & 3) << 29 | (pages >> 2 & 0x7FFFF) << 5 | base);
      const std::uint32_t low = target & 0xFFF;
      const std::uint32_t second = reference.form == 0   ? 0x91000000 | low << 10
                                   : reference.form == 1 ? 0xF9400000 | (low / 8) << 10
                                                         : 0xB9000000 | (low / 4) << 10;
      PutLittleWord(*version, reference.at + 4, second | base << 5 | 1);
    }
  }
  return {Image(machine, oldCode, data),
          Image(machine, newCode, Filler(inserted / 4, random) + data)};
}

TEST(Arm64ForecastTest, MovedDataReferencesRoundTripAndCostLessThanInAnX64Image) {
  test::ExpectPatchSaves(MovedData(kArm64), MovedData(kX64), kSites / 2);
}

// A program copied unchanged is expected unchanged, whatever its words
// reach: branches and ADRP words with any distance, to the farthest page
// either way.
TEST(Arm64ForecastTest, AnUnchangedProgramIsExpectedUnchanged) {
  std::mt19937 random(23);
  std::string code = Filler(4000, random);
  const std::uint32_t kinds[] = {0x94000000, 0x14000000, 0x90000000, 0xD0000000, 0xF0000000};
  for (std::size_t at = 0; at + 8 <= code.size(); at += 4 * (1 + random() % 4)) {
    const std::uint32_t kind = kinds[random() % 5];
    PutLittleWord(code, at, kind | (random() & (kind >= 0x90000000 ? 0x00FFFFE8 : 0x03FFFFFF)));
    if (random() % 2) PutLittleWord(code, at + 4, 0x91000000 | (random() & 0x003FFC00) | 8 << 5);
  }
  PutLittleWord(code, 0, 0xD0800008);  // ADRP x8 to the farthest page back
  PutLittleWord(code, 4, 0xB07FFFE8);  // and forward
  const std::string image = Image(kArm64, code, Filler(100, random));
  test::OldBytes old{image};
  TargetMap targets;
  CopyForecast<test::OldBytes> forecast(old, image.size(), targets);
  EXPECT_EQ(test::MissedBytes(forecast, image, 0, 0, image.size()), 0u);
}

// Words that the forecast misreads must still come out exactly: branches
// out of the file, copies that start off the words' alignment or cut a
// word or an ADRP pair, words that changed kind, an ADRP last in the file.
TEST(Arm64ForecastTest, UnforecastWordsRoundTrip) {
  std::mt19937 random(19);
  std::string code = Filler(3000, random);
  const std::uint32_t kinds[] = {0x94000000, 0x14000000, 0x90000000, 0x91000000, 0xF9400000};
  for (std::size_t at = 0; at + 4 <= code.size(); at += 4 * (1 + random() % 4))
    PutLittleWord(code, at, kinds[random() % 5] | (random() & 0x03FFFFFF));
  std::string old = Image(kArm64, code, Filler(100, random));
  PutLittleWord(old, old.size() - 4, 0x90000008);
  std::string changed = old;
  for (std::size_t at = kCodeAt + 13; at < changed.size(); at += 97) changed[at] ^= 0x5A;
  const std::vector<Pair> cases = {
      {old, changed},
      {old, old.substr(0, 5002) + "\x94\x01" + old.substr(5002)},
      {old, old.substr(0, 0x400) + old.substr(0x401)},
      {old, old.substr(0, 0x400) + old.substr(0x402) + "ab"},
      {old.substr(0, old.size() - 2), old},
  };
  for (const Pair& pair : cases)
    EXPECT_EQ(ApplyPatch(pair.oldData, CreateDelta(pair.oldData, pair.newData)), pair.newData);
}

}  // namespace
}  // namespace mw::delta
