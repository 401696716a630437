/*
 * Provides read-at-offset file sources and sinks that replace a file atomically. FileSource::Open
 * admits only regular files and records their size at open; ReadFileAt fills a buffer with pread,
 * looping over short reads. AtomicFileSink::Create makes a unique temporary file beside the target
 * and appends writes to it. Commit then sets the usual permissions, syncs, closes and renames it
 * over the target. If Commit never completes, the destructor deletes the temporary file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/delta/common/delta_error.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/posix/file_read_posix.h"

namespace mw::platform {
namespace {

using delta::DeltaFailure;
using delta::RaiseDeltaError;

std::string SystemReason() { return std::strerror(errno); }

class PosixFileSource final : public FileSource {
 public:
  PosixFileSource(int fd, std::uint64_t size, std::string path)
      : fd_(fd), size_(size), path_(std::move(path)) {}
  ~PosixFileSource() override { ::close(fd_); }

  // The size is taken at open; a file that shrinks later makes ReadFileAt raise "shorter than it
  // was".
  std::uint64_t Size() const override { return size_; }

  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
    ReadFileAt(fd_, offset, buffer, size, path_);
  }

 private:
  int fd_;
  std::uint64_t size_;
  std::string path_;
};

class PosixAtomicSink final : public AtomicFileSink {
 public:
  PosixAtomicSink(int fd, std::string temp, std::string target)
      : fd_(fd), temp_(std::move(temp)), target_(std::move(target)) {}
  // committed_ turns true only after the rename succeeds, so any failure inside Commit still
  // removes the temporary file.
  ~PosixAtomicSink() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
  }

  void Write(const void* data, std::size_t size) override {
    auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t written = ::write(fd_, bytes, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) Fail();
      bytes += written;
      size -= std::size_t(written);
    }
  }

  void ReadBack(std::uint64_t offset, void* buffer, std::size_t size) override {
    ReadFileAt(fd_, offset, buffer, size, temp_);
  }

  void Commit() override {
    // The temporary file is private to its creator; the result gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The umask can only be read by setting it, so it is set to 0 and restored; with 022 the file
    // gets 0644. fsync runs before the rename, so the target never names unsynced data.
    if (::fchmod(fd_, 0666 & ~mask) != 0 || ::fsync(fd_) != 0) Fail();
    const int fd = fd_;
    // Cleared before close, so a failed close is not repeated by the destructor.
    fd_ = -1;
    if (::close(fd) != 0) Fail();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail();
    committed_ = true;
  }

 private:
  [[noreturn]] void Fail() {
    RaiseDeltaError(DeltaFailure::kWriteFailed, "Cannot write " + target_ + ": " + SystemReason());
  }

  int fd_;
  std::string temp_;
  std::string target_;
  bool committed_ = false;
};

}  // namespace

// A read of 0 bytes means the file ended before `size` bytes were read.
void ReadFileAt(int fd, std::uint64_t offset, void* buffer, std::size_t size,
                const std::string& path) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t got = ::pread(fd, bytes, size, off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      RaiseDeltaError(DeltaFailure::kReadFailed,
                      "Cannot read " + path + ": " +
                          (got == 0 ? "it is shorter than it was" : SystemReason()));
    }
    bytes += got;
    offset += std::uint64_t(got);
    size -= std::size_t(got);
  }
}

std::unique_ptr<FileSource> FileSource::Open(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    RaiseDeltaError(DeltaFailure::kReadFailed, "Cannot open " + path + ": " + SystemReason());
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    RaiseDeltaError(DeltaFailure::kReadFailed, "Cannot open " + path + ": not a regular file");
  }
  return std::make_unique<PosixFileSource>(fd, std::uint64_t(info.st_size), path);
}

std::unique_ptr<AtomicFileSink> AtomicFileSink::Create(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  // mkstemp replaces the six X's in place. Because the file sits in the target's own folder, the
  // later rename stays within one file system.
  std::string temp = path + ".~XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0)
    RaiseDeltaError(DeltaFailure::kWriteFailed,
                    "Cannot create a file next to " + path + ": " + SystemReason());
  return std::make_unique<PosixAtomicSink>(fd, temp, path);
}

}  // namespace mw::platform
