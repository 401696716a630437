// The byte interfaces the engine reads and writes through, so that the same
// code serves files of any size (through platform/file_stream.h) and memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page_block.h"

namespace mw::delta {

// Random-access input. ReadAt fills exactly `size` bytes or raises a
// DeltaFailure::kReadFailed error (also when the range passes the end).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  virtual void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
};

// Sequential output. Write takes all bytes or raises kWriteFailed.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const void* data, std::size_t size) = 0;
};

// Output whose bytes can be read again once written: a patch may repeat new
// bytes from further back than the decoder keeps in memory. ReadBack fills
// exactly `size` bytes from `offset`, all written before, or raises
// kReadFailed.
class RereadableSink : public ByteSink {
 public:
  virtual void ReadBack(std::uint64_t offset, void* buffer, std::size_t size) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

class StringSink final : public RereadableSink {
 public:
  void Write(const void* data, std::size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
  }
  void ReadBack(std::uint64_t offset, void* buffer, std::size_t size) override;
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Reads a source front to back through a buffer of its own (the patch data).
class SequentialReader {
 public:
  SequentialReader(ByteSource& source, std::uint64_t start, std::size_t bufferSize = 1 << 16);
  // The next byte; past the end it raises kDamagedPatch ("ends too early").
  std::uint8_t Next() {
    if (cursor_ == filled_) Refill();
    return buffer_[cursor_++];
  }
  std::uint64_t Position() const { return bufferStart_ + cursor_; }
  bool AtEnd() const { return Position() >= source_.Size(); }

 private:
  void Refill();

  ByteSource& source_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t bufferStart_;
  std::size_t cursor_ = 0;
  std::size_t filled_ = 0;
};

// Reads a source at moving positions (the old file during apply) through a
// cache of aligned blocks, each block with one place of its own among at
// most kSlots: a patch's copies jump back and forth across the old file,
// and a file of up to kSlots blocks is read once. Memory stays within kSlots
// blocks.
class CachedReader {
 public:
  static constexpr std::size_t kBlockSize = 1 << 16;
  static constexpr std::size_t kSlots = 64;

  explicit CachedReader(ByteSource& source);
  std::uint8_t At(std::uint64_t offset) {
    if (offset - currentStart_ >= currentFilled_) Select(offset);
    return current_[offset - currentStart_];
  }
  // The bytes from `offset` to the end of its block, `count` (at least one)
  // of them: valid until the next call.
  const std::uint8_t* Run(std::uint64_t offset, std::size_t& count) {
    if (offset - currentStart_ >= currentFilled_) Select(offset);
    count = currentFilled_ - std::size_t(offset - currentStart_);
    return current_ + (offset - currentStart_);
  }

 private:
  void Select(std::uint64_t offset);

  ByteSource& source_;
  std::size_t slotCount_;
  platform::PageBlock blocks_;
  std::vector<std::uint64_t> slotStart_;  // kNoBlock when the slot is empty
  const std::uint8_t* current_ = nullptr;
  std::uint64_t currentStart_ = 0;
  std::size_t currentFilled_ = 0;
};

}  // namespace mw::delta
