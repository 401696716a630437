// Helpers shared by the tests of the patch compiler's coding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "core/delta/common/byte_stream.h"
#include "core/delta/decode/delta_apply.h"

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

// Writes `value` as four bytes at `at`, the low one first.
inline void PutLittleWord(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + std::size_t(k)] = char(value >> (8 * k));
}

}  // namespace mw::test
