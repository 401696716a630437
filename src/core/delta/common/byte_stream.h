// The byte interfaces the engine reads and writes through, so that the same
// code serves files of any size (through platform/file_stream.h) and memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

class StringSink final : public ByteSink {
 public:
  void Write(const void* data, std::size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
  }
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

// Reads a source at moving positions through one cached block (the old file
// during apply, where reads mostly run forward).
class CachedReader {
 public:
  CachedReader(ByteSource& source, std::size_t blockSize = 1 << 16);
  std::uint8_t At(std::uint64_t offset) {
    if (offset - blockStart_ >= filled_) Load(offset);
    return block_[offset - blockStart_];
  }

 private:
  void Load(std::uint64_t offset);

  ByteSource& source_;
  std::vector<std::uint8_t> block_;
  std::uint64_t blockStart_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace mw::delta
