#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/delta/common/byte_stream.h"
#include "core/delta/common/delta_models.h"
#include "core/delta/decode/delta_apply.h"
#include "core/delta/encode/delta_encode.h"
#include "core/delta/encode/old_matcher.h"
#include "support/delta_test_support.h"

namespace mw::delta {
namespace {

using test::ApplyPatch;
using test::RandomBytes;

// Something shaped like code: repeated instruction-like patterns with
// addresses that differ between versions.
std::string CodeLike(std::size_t size, unsigned seed, std::uint32_t addressBase) {
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < size) {
    const std::uint32_t address = addressBase + (random() % 4096) * 16;
    bytes += "\x48\x8b\x05";
    bytes.append(reinterpret_cast<const char*>(&address), 4);
    bytes += static_cast<char>(random() % 8);
    if (random() % 5 == 0) bytes += "\xe8\x00\x10\x00\x00\xc3";
  }
  bytes.resize(size);
  return bytes;
}

struct RoundTripCase {
  const char* name;
  std::string oldData;
  std::string newData;
  std::size_t maxPatchSize;  // 0: no bound checked
};

std::vector<RoundTripCase> RoundTripCases() {
  const std::string base = RandomBytes(100000, 1);
  const std::string code = CodeLike(300000, 2, 0x401000);
  std::string oneByte = base;
  oneByte[54321] ^= 0x40;
  const std::string insert = "inserted text of some length";
  std::string relocated = CodeLike(300000, 2, 0x402000);
  // A table of eight-byte pointers that all moved by the same amount.
  std::string pointers, movedPointers;
  for (std::uint64_t i = 0; i < 20000; ++i) {
    const std::uint64_t target = 0x140001000 + i * 24;
    pointers.append(reinterpret_cast<const char*>(&target), 8);
    const std::uint64_t moved = target + 0x340;
    movedPointers.append(reinterpret_cast<const char*>(&moved), 8);
  }
  std::string changedEnds = base;
  changedEnds.front() ^= 1;
  changedEnds[1] ^= 2;
  changedEnds.back() ^= 4;
  // Records of 4, 2 and 2 bytes: half of them have a new middle field.
  std::mt19937 random(3);
  std::string records, changedRecords;
  for (int i = 0; i < 30000; ++i) {
    const std::uint32_t key = random();
    std::uint16_t count = std::uint16_t(random()), flags = std::uint16_t(random());
    std::string record(reinterpret_cast<const char*>(&key), 4);
    records += record;
    records.append(reinterpret_cast<const char*>(&count), 2);
    records.append(reinterpret_cast<const char*>(&flags), 2);
    if (random() % 2) count = std::uint16_t(count + 1 + random() % 200);
    changedRecords += record;
    changedRecords.append(reinterpret_cast<const char*>(&count), 2);
    changedRecords.append(reinterpret_cast<const char*>(&flags), 2);
  }
  // New bytes whose pieces recur at one distance, a new byte between them.
  std::string recurring = RandomBytes(8192, 8);
  for (int i = 0; i < 3000; ++i) {
    recurring += recurring.substr(recurring.size() - 4096, 10);
    recurring += static_cast<char>(random());
  }
  std::string everyThird = base;
  for (std::size_t i = 0; i < everyThird.size(); i += 3) ++everyThird[i];
  return {
      {"empty to empty", "", "", 60},
      {"empty old", "", base, 102000},
      {"empty new", base, "", 60},
      {"identical", base, base, 80},
      {"one byte changed", base, oneByte, 100},
      {"insert at start", base, insert + base, 150},
      {"insert in middle", base, base.substr(0, 50000) + insert + base.substr(50000), 150},
      {"insert at end", base, base + insert, 150},
      {"delete at start", base, base.substr(1000), 100},
      {"delete in middle", base, base.substr(0, 40000) + base.substr(41000), 100},
      {"delete at end", base, base.substr(0, 99000), 100},
      {"unrelated random", base, RandomBytes(50000, 9), 51000},
      {"long runs", std::string(500000, '\0') + std::string(500000, 'x'),
       std::string(300000, '\0') + "y" + std::string(700000, 'x'), 200},
      {"text repeats itself", "", std::string(1000, 'a') + "hello world, hello world, hello", 200},
      {"code with moved addresses", code, relocated, 40000},
      {"single byte files", "a", "b", 60},
      {"first and last bytes changed", base, changedEnds, 120},
      {"pointer table moved", pointers, movedPointers, 3000},
      {"every third byte changed", base, everyThird, 200},
      {"one field of half the records changed", records, changedRecords, 21700},
      {"pieces recurring at one distance", "", recurring, 11500},
  };
}

TEST(DeltaRoundTripTest, ApplyRebuildsTheNewFileAndPatchesStaySmall) {
  for (const RoundTripCase& c : RoundTripCases()) {
    SCOPED_TRACE(c.name);
    const std::string patch = CreateDelta(c.oldData, c.newData);
    EXPECT_EQ(ApplyPatch(c.oldData, patch), c.newData);
    if (c.maxPatchSize != 0) {
      EXPECT_LE(patch.size(), c.maxPatchSize);
    }
  }
}

TEST(DeltaRoundTripTest, ChangesAtEveryPlaceOfABlockAfterALongUnchangedStretch) {
  // Unchanged stretches go by in blocks: a change at each position of the
  // first blocks after a stretch, and one in the copy's short tail.
  const std::string base = RandomBytes(20000, 7);
  for (std::size_t after = 0; after < 160; after += 3) {
    SCOPED_TRACE(after);
    std::string changed = base;
    changed[5000 + after] ^= 0x10;
    changed[12000 + after / 2] ^= 0x01;
    changed[base.size() - 1 - after % 7] ^= 0x80;
    EXPECT_EQ(ApplyPatch(base, CreateDelta(base, changed)), changed);
  }
}

TEST(DeltaRoundTripTest, NewFileLongerThanTheOutputWindow) {
  // New copies and flushing across the ring's wrap: 10 MB of repeating
  // blocks with small changes, against an old file holding part of it.
  std::string newData;
  const std::string block = RandomBytes(3 << 19, 4);
  for (int i = 0; i < 7; ++i) newData += block.substr(i * 1000, (3 << 19) - 5000) + char(i);
  const std::string oldData = newData.substr(5 << 20, 2 << 20);
  const std::string patch = CreateDelta(oldData, newData);
  EXPECT_EQ(ApplyPatch(oldData, patch), newData);
  EXPECT_LT(patch.size(), 1700000u);
}

// A sink that counts the reads back of its bytes.
class CountingSink final : public RereadableSink {
 public:
  void Write(const void* data, std::size_t size) override { bytes.Write(data, size); }
  void ReadBack(std::uint64_t offset, void* buffer, std::size_t size) override {
    ++readsBack;
    bytes.ReadBack(offset, buffer, size);
  }
  StringSink bytes;
  int readsBack = 0;
};

TEST(DeltaRoundTripTest, ARepeatFromFurtherBackThanTheOutputWindowIsReadBack) {
  // A block the old file lacks, then more than the decoder's window of
  // cheap bytes, then the block again: a folder tree in one file holding the
  // same program twice.
  const std::string block = RandomBytes(300000, 7);
  const std::string oldData = RandomBytes(5000, 8);
  const std::string newData = block + std::string(kNewWindow + 12345, 'x') + block;
  const std::string patch = CreateDelta(oldData, newData);
  MemorySource oldSource(oldData), patchSource(patch);
  CountingSink out;
  ApplyDelta(oldSource, patchSource, out);
  EXPECT_EQ(out.bytes.Bytes(), newData);
  EXPECT_GT(out.readsBack, 0);
  EXPECT_LT(patch.size(), block.size() + 5000);
}

TEST(DeltaRoundTripTest, CopiesJumpingAcrossAnOldFileLargerThanTheReadCache) {
  // Pieces taken back and forth from an old file of more blocks than the
  // apply side caches, pieces 4 MB apart sharing a cache place, pieces
  // straddling blocks and the file's short last block.
  const std::string oldData = RandomBytes((6 << 20) + 12345, 5);
  std::mt19937 random(6);
  std::string newData;
  for (int piece = 0; piece < 120; ++piece) {
    const std::size_t length = 20000 + random() % 60000;
    std::size_t start = random() % (oldData.size() - length);
    if (piece % 3 == 1) start = (start + (4 << 20)) % (oldData.size() - length);
    if (piece % 17 == 0) start = oldData.size() - length;
    newData += oldData.substr(start, length);
    newData += static_cast<char>(piece);
  }
  const std::string patch = CreateDelta(oldData, newData);
  EXPECT_EQ(ApplyPatch(oldData, patch), newData);
  EXPECT_LT(patch.size(), 4000u);
}

TEST(DeltaRoundTripTest, TheSamePatchWhateverTheNumberOfThreads) {
  // Pieces of the old file with changed bytes, over segments of the search
  // enough for several workers, one segment short, and runs that would have
  // crossed segment ends.
  const std::string oldData = RandomBytes(1 << 20, 11);
  std::mt19937 random(12);
  std::string newData;
  while (newData.size() < 2 * kRunSegment + 12345) {
    const std::size_t length = 1000 + random() % 300000;
    std::string piece = oldData.substr(random() % (oldData.size() - length), length);
    for (std::size_t at = random() % 500; at < piece.size(); at += 1 + random() % 3000) ++piece[at];
    newData += piece + RandomBytes(random() % 50, unsigned(newData.size()));
  }
  const std::string patch = CreateDelta(oldData, newData, 0);
  EXPECT_EQ(ApplyPatch(oldData, patch), newData);
  EXPECT_LT(patch.size(), newData.size() / 50);
  for (const unsigned threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(CreateDelta(oldData, newData, threads), patch);
  }
}

}  // namespace
}  // namespace mw::delta
