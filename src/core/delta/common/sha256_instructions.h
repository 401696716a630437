// SHA-256 block compression with the processor's SHA instructions, for the
// hashing of whole old and new files, which otherwise takes a good part of
// an apply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mw::delta {

// Whether this processor has the instructions (checked once).
bool HasShaInstructions();

// Compresses `blockCount` 64-byte blocks into `state`. Only to be called
// when HasShaInstructions().
void CompressWithShaInstructions(std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks,
                                 std::size_t blockCount);

}  // namespace mw::delta
