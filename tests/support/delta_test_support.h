// Helpers shared by the tests of the patch compiler's coding.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "core/delta/common/branch_forecast.h"
#include "core/delta/common/byte_stream.h"
#include "core/delta/decode/delta_apply.h"
#include "core/delta/encode/delta_encode.h"

namespace mw::test {

// `size` bytes of noise, the same for the same seed.
inline std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The new file that `patch` rebuilds from `oldData`; raises what the
// decoder raises.
inline std::string ApplyPatch(const std::string& oldData, const std::string& patch) {
  delta::MemorySource oldSource(oldData), patchSource(patch);
  delta::StringSink out;
  delta::ApplyDelta(oldSource, patchSource, out);
  return out.Bytes();
}

// An old and a new version of a file.
struct FilePair {
  std::string oldData;
  std::string newData;
};

// Expects the patch of each pair to rebuild its new file, and that of
// `modelled` to be more than `saving` bytes smaller than that of `plain`:
// what a model of the first kind of file saves on the same change elsewhere.
inline void ExpectPatchSaves(const FilePair& modelled, const FilePair& plain, std::size_t saving) {
  const std::string modelledPatch = delta::CreateDelta(modelled.oldData, modelled.newData);
  const std::string plainPatch = delta::CreateDelta(plain.oldData, plain.newData);
  EXPECT_EQ(ApplyPatch(modelled.oldData, modelledPatch), modelled.newData);
  EXPECT_EQ(ApplyPatch(plain.oldData, plainPatch), plain.newData);
  EXPECT_LT(modelledPatch.size() + saving, plainPatch.size())
      << modelledPatch.size() << " against " << plainPatch.size();
}

// An old file in a string, as CopyForecast reads it.
struct OldBytes {
  const std::string& data;
  std::uint8_t At(std::uint64_t offset) const { return std::uint8_t(data[offset]); }
  const std::uint8_t* Run(std::uint64_t offset, std::size_t& count) const {
    count = std::size_t(data.size() - offset);
    return reinterpret_cast<const std::uint8_t*>(data.data()) + offset;
  }
};

// Runs an old copy of `length` bytes from `oldStart` to `newStart` through
// `forecast`, the new bytes passing as they are in `newData`; returns how
// many of them differ from the bytes expected.
inline std::size_t MissedBytes(delta::CopyForecast<OldBytes>& forecast, const std::string& newData,
                               std::size_t oldStart, std::size_t newStart, std::size_t length) {
  forecast.Start(oldStart, newStart, length);
  std::size_t missed = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = std::uint8_t(newData[newStart + i]);
    if (forecast.At(i) != byte) ++missed;
    forecast.Passed(i, byte);
  }
  return missed;
}

// Writes `value` as four bytes at `at`, the low one first.
inline void PutLittleWord(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + std::size_t(k)] = char(value >> (8 * k));
}

}  // namespace mw::test
