// Helpers shared by the tests of the patch compiler's coding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/delta/common/byte_stream.h"
#include "core/delta/decode/delta_apply.h"

namespace mw::test {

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
