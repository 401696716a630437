/*
 * Checks that ApplyDelta refuses damaged patches and wrong old files by throwing CError with the
 * number of the expected DeltaFailure. Patches come from CreateDelta on two near-identical text
 * samples and are then cut, extended, changed byte by byte, or paired with an altered old file.
 * WatchedSink counts the bytes that reach the output, so a case can require refusal before the
 * first output byte. The second test flips every bit after the header, one at a time.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/common/error.h"
#include "core/delta/common/byte_stream.h"
#include "core/delta/common/delta_error.h"
#include "core/delta/decode/delta_apply.h"
#include "core/delta/encode/delta_encode.h"

namespace mw::delta {
namespace {

// The text is lines carrying numbers 0..499 drawn from a seeded generator, repeated until it holds
// at least 60000 bytes.
std::string Sample(unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < 60000) text += "line " + std::to_string(random() % 500) + " of the sample\n";
  return text;
}

// A sink that records whether anything reached it.
class WatchedSink final : public RereadableSink {
 public:
  void Write(const void* data, std::size_t size) override {
    // Every byte is passed on to a StringSink, which also answers ReadBack, and is added to
    // `written`.
    bytes.Write(data, size);
    written += size;
  }
  void ReadBack(std::uint64_t offset, void* buffer, std::size_t size) override {
    bytes.ReadBack(offset, buffer, size);
  }
  StringSink bytes;
  std::size_t written = 0;
};

// Applies and returns the error number, 0 on success; `written` tells how
// many bytes reached the output before the failure.
std::int32_t ApplyFailure(const std::string& oldData, const std::string& patch,
                          std::size_t& written) {
  MemorySource oldSource(oldData), patchSource(patch);
  WatchedSink out;
  // Only CError is caught. Any other exception leaves this function and fails the test.
  try {
    ApplyDelta(oldSource, patchSource, out);
  } catch (const CError& error) {
    written = out.written;
    EXPECT_FALSE(error.Description().empty());
    return error.Number();
  }
  written = out.written;
  return 0;
}

struct DamageCase {
  const char* name;
  std::string patch;
  std::string oldData;
  DeltaFailure expected;
  bool nothingWritten;  // refused before the first output byte
};

TEST(DeltaDamageTest, DamagedPatchesAndWrongOldFilesAreRefused) {
  const std::string oldData = Sample(1);
  std::string newData = Sample(1);
  // This replaces 100 bytes at offset 30000 with 300 bytes of another sample, so the new text is
  // 200 bytes longer.
  newData.replace(30000, 100, Sample(2).substr(0, 300));
  const std::string patch = CreateDelta(oldData, newData);
  // By the offsets used below, the header holds the magic at bytes 0..3, the version at 4, flags
  // at 5, the old size at 6..8 and the new size at 9..11. It then holds 32 bytes of hashes ending
  // at offset 43, and the coded data starts at offset 44.
  const std::size_t header = 4 + 2 + 3 + 3 + 32;  // both sizes need three varint bytes

  auto changed = [&](std::size_t at, char value) {
    std::string copy = patch;
    copy[at] = value;
    return copy;
  };
  std::string wrongOld = oldData;
  wrongOld[100] ^= 1;
  std::string longerNew = patch;
  longerNew[4 + 2 + 3] = char(std::uint8_t(patch[4 + 2 + 3]) + 1);  // new size + 1

  // Damage to the header or to the old file must be refused before output begins. Damage found
  // later while decoding may have written bytes already, except for a damaged first data byte,
  // which must also be caught before output.
  const DamageCase cases[] = {
      {"empty patch", "", oldData, DeltaFailure::kNotAPatch, true},
      {"wrong magic", changed(0, 'X'), oldData, DeltaFailure::kNotAPatch, true},
      {"header cut short", patch.substr(0, 20), oldData, DeltaFailure::kNotAPatch, true},
      {"newer version", changed(4, char(kDeltaFormatVersion + 1)), oldData,
       DeltaFailure::kUnsupportedVersion, true},
      {"unknown flags", changed(5, 1), oldData, DeltaFailure::kUnsupportedVersion, true},
      {"old size lies", changed(6, char(patch[6] ^ 4)), oldData, DeltaFailure::kWrongOldFile, true},
      {"old hash lies", changed(13, char(patch[13] ^ 1)), oldData, DeltaFailure::kWrongOldFile,
       true},
      {"wrong old file", patch, wrongOld, DeltaFailure::kWrongOldFile, true},
      {"old file shorter", patch, oldData.substr(1), DeltaFailure::kWrongOldFile, true},
      {"new size lies", longerNew, oldData, DeltaFailure::kDamagedPatch, false},
      {"new hash lies", changed(header - 1, char(patch[header - 1] ^ 0x80)), oldData,
       DeltaFailure::kDamagedPatch, false},
      {"data cut short", patch.substr(0, patch.size() - 3), oldData, DeltaFailure::kDamagedPatch,
       false},
      {"data without its end", patch.substr(0, header + 10), oldData, DeltaFailure::kDamagedPatch,
       false},
      {"data after the end", patch + "x", oldData, DeltaFailure::kDamagedPatch, false},
      {"first data byte", changed(header, 1), oldData, DeltaFailure::kDamagedPatch, true},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t written = 0;
    // DeltaErrorNumber maps the expected failure to the number the thrown CError carries.
    EXPECT_EQ(ApplyFailure(c.oldData, c.patch, written), DeltaErrorNumber(c.expected));
    if (c.nothingWritten) {
      EXPECT_EQ(written, 0u);
    }
  }
}

TEST(DeltaDamageTest, EveryFlippedBitOfTheDataIsCaught) {
  constexpr std::size_t kCoderTailBytes = 5;
  const std::string oldData = Sample(3);
  std::string newData = Sample(3);
  newData.insert(1000, "a few new words");
  newData[40000] = '#';
  const std::string patch = CreateDelta(oldData, newData);
  const std::size_t header = 4 + 2 + 3 + 3 + 32;
  // Only the coded data after the header is damaged here; the header cases are covered in the test
  // above.
  for (std::size_t at = header; at < patch.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = patch;
      damaged[at] ^= char(1 << bit);
      std::size_t written = 0;
      const std::int32_t number = ApplyFailure(oldData, damaged, written);
      // The coder's last bytes only pad its final interval: a change there
      // may still decode to the verified new file, which is then no damage.
      const bool padding = at + kCoderTailBytes >= patch.size();
      if (!padding || number != 0) {
        EXPECT_EQ(number, DeltaErrorNumber(DeltaFailure::kDamagedPatch))
            << "byte " << at << " bit " << bit;
      }
    }
  }
}

}  // namespace
}  // namespace mw::delta
