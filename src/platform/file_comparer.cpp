/*
 * Compares two files and takes a CRC-32 of one, reading both through FileSource in 64 KB blocks,
 * so memory use does not grow with the file size.
 */
#include "platform/file_comparer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/delta/common/crc32.h"
#include "core/delta/common/delta_error.h"
#include "platform/file_stream.h"

namespace mw {
namespace {
constexpr std::size_t kBlockSize = 1 << 16;
}

bool CFileComparer::Compare() const {
  auto first = platform::FileSource::Open(first_);
  auto second = platform::FileSource::Open(second_);
  // Files of different sizes answer false before any content is read.
  if (first->Size() != second->Size()) return false;
  std::vector<char> a(kBlockSize), b(kBlockSize);
  for (std::uint64_t offset = 0; offset < first->Size();) {
    // The last block is shorter: a 100 000-byte file is read as 65 536 bytes and then 34 464.
    const auto take = std::size_t(std::min<std::uint64_t>(kBlockSize, first->Size() - offset));
    first->ReadAt(offset, a.data(), take);
    second->ReadAt(offset, b.data(), take);
    if (std::memcmp(a.data(), b.data(), take) != 0) return false;
    offset += take;
  }
  return true;
}

void CFileComparer::ComputeChecksum() {
  if (start_ < 1) {
    delta::RaiseDeltaError(
        delta::DeltaFailure::kReadFailed,
        "The checksum's start position must be 1 or more, not " + std::to_string(start_));
  }
  auto file = platform::FileSource::Open(first_);
  delta::Crc32 crc;
  std::vector<char> block(kBlockSize);
  // Start position 1 is offset 0; a start past the end skips the loop, so the CRC covers no bytes.
  for (std::uint64_t offset = std::uint64_t(start_) - 1; offset < file->Size();) {
    const auto take = std::size_t(std::min<std::uint64_t>(kBlockSize, file->Size() - offset));
    file->ReadAt(offset, block.data(), take);
    crc.Update(block.data(), take);
    offset += take;
  }
  // The unsigned CRC becomes the signed 32-bit value the patcher stores, so values of 2^31 and
  // above come out negative.
  checksum_ = static_cast<std::int32_t>(crc.Value());
}

}  // namespace mw
