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

SequentialReader::SequentialReader(ByteSource& source, std::uint64_t start, std::size_t bufferSize)
    : source_(source), buffer_(bufferSize), bufferStart_(start) {}

void SequentialReader::Refill() {
  bufferStart_ += filled_;
  cursor_ = 0;
  const std::uint64_t size = source_.Size();
  if (bufferStart_ >= size)
    RaiseDeltaError(DeltaFailure::kDamagedPatch, "The patch ends too early");
  filled_ = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), size - bufferStart_));
  source_.ReadAt(bufferStart_, buffer_.data(), filled_);
}

CachedReader::CachedReader(ByteSource& source, std::size_t blockSize)
    : source_(source), block_(blockSize) {}

void CachedReader::Load(std::uint64_t offset) {
  const std::uint64_t size = source_.Size();
  if (offset >= size)
    RaiseDeltaError(DeltaFailure::kDamagedPatch, "The patch reads past the old file");
  blockStart_ = offset;
  filled_ = static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), size - offset));
  source_.ReadAt(offset, block_.data(), filled_);
}

}  // namespace mw::delta
