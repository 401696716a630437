/*
 * Writes and reads the patch header and fingerprints a whole input. EncodeDeltaHeader lays down
 * the magic, the version, a zero flags byte, both sizes as varints and both short hashes.
 * DecodeDeltaHeader reads at most kMaxHeaderBytes from the patch's start into a stack buffer and
 * walks it with HeaderCursor, which raises kNotAPatch when the bytes run out or a varint
 * overflows. IdentifySource streams a source through SHA-256 in blocks of up to 64 KB and keeps
 * the size and the digest's first half.
 */
#include "core/delta/common/delta_format.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/common/strings.h"
#include "core/delta/common/delta_error.h"

namespace mw::delta {
namespace {

constexpr std::size_t kMaxVarintBytes = 10;
// The longest header there can be (magic, version and flags bytes, two varints at their widest,
// two short hashes), so one read covers any valid header.
constexpr std::size_t kMaxHeaderBytes =
    sizeof(kDeltaMagic) + 2 + 2 * kMaxVarintBytes + 2 * kFileHashSize;

void AppendVarint(std::string& out, std::uint64_t value) {
  // Seven bits per byte, low first, the high bit meaning more follow: 300 (0x12C) goes out as 0xAC
  // then 0x02.
  while (value >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (value & 0x7F)));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

[[noreturn]] void RaiseShortHeader() {
  RaiseDeltaError(DeltaFailure::kNotAPatch, "The patch header is incomplete or damaged");
}

class HeaderCursor {
 public:
  HeaderCursor(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  std::uint8_t Byte() {
    if (position_ >= size_) RaiseShortHeader();
    return bytes_[position_++];
  }
  std::uint64_t Varint() {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < kMaxVarintBytes; ++i) {
      const std::uint8_t byte = Byte();
      // The tenth byte is shifted by 63, so only 0 or 1 fits in 64 bits; anything larger,
      // including a set continuation bit, is refused.
      if (i == kMaxVarintBytes - 1 && byte > 1) RaiseShortHeader();
      value |= std::uint64_t(byte & 0x7F) << (7 * i);
      if ((byte & 0x80) == 0) return value;
    }
    RaiseShortHeader();
  }
  std::size_t Position() const { return position_; }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace

FileHash ShortHash(const Sha256Digest& digest) {
  FileHash hash;
  std::copy_n(digest.begin(), hash.size(), hash.begin());
  return hash;
}

std::string EncodeDeltaHeader(const DeltaHeader& header) {
  std::string out(kDeltaMagic, sizeof(kDeltaMagic));
  out.push_back(static_cast<char>(kDeltaFormatVersion));
  out.push_back(0);
  AppendVarint(out, header.oldSize);
  AppendVarint(out, header.newSize);
  out.append(reinterpret_cast<const char*>(header.oldHash.data()), header.oldHash.size());
  out.append(reinterpret_cast<const char*>(header.newHash.data()), header.newHash.size());
  return out;
}

DeltaHeader DecodeDeltaHeader(ByteSource& patch, std::uint64_t& payloadOffset) {
  std::uint8_t bytes[kMaxHeaderBytes];
  // A patch shorter than the widest header is read whole; the cursor then raises on whichever
  // field runs out.
  const std::size_t available =
      static_cast<std::size_t>(std::min<std::uint64_t>(patch.Size(), sizeof(bytes)));
  patch.ReadAt(0, bytes, available);
  if (available < sizeof(kDeltaMagic) ||
      std::memcmp(bytes, kDeltaMagic, sizeof(kDeltaMagic)) != 0) {
    RaiseDeltaError(DeltaFailure::kNotAPatch, "This is not a Mendwell patch (wrong signature)");
  }
  HeaderCursor cursor(bytes + sizeof(kDeltaMagic), available - sizeof(kDeltaMagic));
  const std::uint8_t version = cursor.Byte();
  const std::uint8_t flags = cursor.Byte();
  if (version != kDeltaFormatVersion || flags != 0) {
    RaiseDeltaError(DeltaFailure::kUnsupportedVersion,
                    "The patch has format version " + DecimalText(version) + " (flags " +
                        DecimalText(flags) + "); this program reads version " +
                        DecimalText(kDeltaFormatVersion));
  }
  DeltaHeader header;
  header.oldSize = cursor.Varint();
  header.newSize = cursor.Varint();
  for (auto& byte : header.oldHash) byte = cursor.Byte();
  for (auto& byte : header.newHash) byte = cursor.Byte();
  // The cursor counts from just after the magic, so the magic's size is added back.
  payloadOffset = sizeof(kDeltaMagic) + cursor.Position();
  return header;
}

SourceIdentity IdentifySource(ByteSource& source) {
  SourceIdentity identity;
  identity.size = source.Size();
  Sha256 hash;
  std::vector<std::uint8_t> block(
      std::size_t(std::clamp<std::uint64_t>(identity.size, 1, std::uint64_t{1} << 16)));
  for (std::uint64_t offset = 0; offset < identity.size;) {
    const auto take =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), identity.size - offset));
    source.ReadAt(offset, block.data(), take);
    hash.Update(block.data(), take);
    offset += take;
  }
  identity.hash = ShortHash(hash.Finish());
  return identity;
}

}  // namespace mw::delta
