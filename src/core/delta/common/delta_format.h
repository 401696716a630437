// The patch container: what a patch says about its old and new file before
// the compressed data.
//
// Layout (integers little-endian, "varint" = 7 bits per byte, low first, the
// high bit set on every byte but the last, at most 10 bytes):
//   4 bytes  magic "MWdp"
//   1 byte   format version (kDeltaFormatVersion)
//   1 byte   flags, 0 (any other value is refused)
//   varint   old file size in bytes
//   varint   new file size in bytes
//   16 bytes first half of the SHA-256 of the old file
//   16 bytes first half of the SHA-256 of the new file
//   rest     the range-coded instruction stream (delta_models.h)
// Half a SHA-256 keeps the header at 40-odd bytes, which matters for small
// patches, and still makes an accidental match of a wrong file impossible in
// practice.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/delta/common/byte_stream.h"
#include "core/delta/common/sha256.h"

namespace mw::delta {

inline constexpr char kDeltaMagic[4] = {'M', 'W', 'd', 'p'};
inline constexpr std::uint8_t kDeltaFormatVersion = 9;
inline constexpr std::size_t kFileHashSize = 16;
using FileHash = std::array<std::uint8_t, kFileHashSize>;

FileHash ShortHash(const Sha256Digest& digest);

struct DeltaHeader {
  std::uint64_t oldSize = 0;
  std::uint64_t newSize = 0;
  FileHash oldHash{};
  FileHash newHash{};
};

// The header's bytes.
std::string EncodeDeltaHeader(const DeltaHeader& header);

// Reads the header at the start of a patch. Returns it and sets
// `payloadOffset` to the first byte after it. Raises kNotAPatch for a wrong
// magic or a header cut short, kUnsupportedVersion for another version or flags.
DeltaHeader DecodeDeltaHeader(ByteSource& patch, std::uint64_t& payloadOffset);

// Hash and size of a whole source, read front to back in blocks.
struct SourceIdentity {
  std::uint64_t size = 0;
  FileHash hash{};
};
SourceIdentity IdentifySource(ByteSource& source);

}  // namespace mw::delta
