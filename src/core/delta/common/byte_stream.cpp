#include "core/delta/common/byte_stream.h"

#include <algorithm>
#include <cstring>

#include "core/delta/common/delta_error.h"

namespace mw::delta {

void MemorySource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  if (offset > bytes_.size() || size > bytes_.size() - offset) {
    RaiseDeltaError(DeltaFailure::kReadFailed, "Read past the end of the data");
  }
  std::memcpy(buffer, bytes_.data() + offset, size);
}

void StringSink::ReadBack(std::uint64_t offset, void* buffer, std::size_t size) {
  MemorySource(bytes_).ReadAt(offset, buffer, size);
}

SequentialReader::SequentialReader(ByteSource& source, std::uint64_t start, std::size_t bufferSize)
    : source_(source),
      // No bigger than what there is to read: a small patch then costs no
      // zeroing of a buffer it never fills.
      buffer_(std::size_t(std::clamp<std::uint64_t>(
          source.Size() > start ? source.Size() - start : 1, 1, bufferSize))),
      bufferStart_(start) {}

void SequentialReader::Refill() {
  bufferStart_ += filled_;
  cursor_ = 0;
  const std::uint64_t size = source_.Size();
  if (bufferStart_ >= size)
    RaiseDeltaError(DeltaFailure::kDamagedPatch, "The patch ends too early");
  filled_ = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), size - bufferStart_));
  source_.ReadAt(bufferStart_, buffer_.data(), filled_);
}

namespace {
constexpr std::uint64_t kNoBlock = ~std::uint64_t{0};
}  // namespace

CachedReader::CachedReader(ByteSource& source)
    : source_(source),
      slotCount_(std::size_t(
          std::clamp<std::uint64_t>((source.Size() + kBlockSize - 1) / kBlockSize, 1, kSlots))),
      blocks_(slotCount_ * kBlockSize),
      slotStart_(slotCount_, kNoBlock) {}

void CachedReader::Select(std::uint64_t offset) {
  const std::uint64_t size = source_.Size();
  if (offset >= size)
    RaiseDeltaError(DeltaFailure::kDamagedPatch, "The patch reads past the old file");
  const std::uint64_t start = offset - offset % kBlockSize;
    // Which slot a block takes only spreads the blocks; slotStart_ says whose
  // bytes a slot holds. The block number cut to 32 bits spares the 32-bit
  // target a 64-bit division.
  const std::size_t slot = static_cast<std::size_t>(offset / kBlockSize) % slotCount_;
  std::uint8_t* bytes = blocks_.Data() + slot * kBlockSize;
  const auto filled = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, size - start));
  if (slotStart_[slot] != start) {
    slotStart_[slot] = kNoBlock;  // a failed read leaves the slot empty
    source_.ReadAt(start, bytes, filled);
    slotStart_[slot] = start;
  }
  current_ = bytes;
  currentStart_ = start;
  currentFilled_ = filled;
}

}  // namespace mw::delta
