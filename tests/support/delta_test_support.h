// Helpers shared by the tests of the patch compiler's coding.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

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
inline void ExpectPatchSaves(const FilePair& modelled, const FilePair& plain,
                             std::size_t saving) {
  const std::string modelledPatch = delta::CreateDelta(modelled.oldData, modelled.newData);
  const std::string plainPatch = delta::CreateDelta(plain.oldData, plain.newData);
  EXPECT_EQ(ApplyPatch(modelled.oldData, modelledPatch), modelled.newData);
  EXPECT_EQ(ApplyPatch(plain.oldData, plainPatch), plain.newData);
  EXPECT_LT(modelledPatch.size() + saving, plainPatch.size())
      << modelledPatch.size() << " against " << plainPatch.size();
}

// Writes `value` as four bytes at `at`, the low one first.
inline void PutLittleWord(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + std::size_t(k)] = char(value >> (8 * k));
}

}  // namespace mw::test
