// The file operations a patcher applies with, on POSIX.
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

// Owns a descriptor opened read-write. Write appends, WriteAt writes in place, and ReadBack goes
// through ReadFileAt. Each write or close error raises kWriteFailed naming the path. Close syncs
// and closes once; the destructor only closes.
class PosixUpdatableFile final : public UpdatableFile {
 public:
  PosixUpdatableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixUpdatableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // Appends at the file's end as it stands at the call, not at a tracked position: with 100 bytes
  // in the file, a 10-byte Write lands at offsets 100 to 109.
  void Write(const void* data, std::size_t size) override {
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0) Fail();
    WriteAt(std::uint64_t(end), data, size);
  }

  void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override {
    auto* bytes = static_cast<const char*>(data);
    // pwrite may write fewer bytes than asked, so the loop advances and repeats until all are
    // written. EINTR is retried, and a return of 0 counts as failure, since otherwise the loop
    // would never advance.
    while (size > 0) {
      const ssize_t written = ::pwrite(fd_, bytes, size, off_t(offset));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) Fail();
      bytes += written;
      offset += std::uint64_t(written);
      size -= std::size_t(written);
    }
  }

  void ReadBack(std::uint64_t offset, void* buffer, std::size_t size) override {
    ReadFileAt(fd_, offset, buffer, size, path_);
  }

  void Flush() override {
    if (fd_ >= 0 && ::fsync(fd_) != 0) Fail();
  }

  // fd_ is cleared before syncing, so a thrown error leaves nothing for the destructor to close
  // again. The sync result is checked only after close, so the descriptor is closed even when
  // fsync fails.
  void Close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    const bool flushed = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !flushed) Fail();
  }

 private:
  // Reads errno, so it must run straight after the failing call.
  [[noreturn]] void Fail() {
    RaiseDeltaError(DeltaFailure::kWriteFailed,
                    "Cannot write " + path_ + ": " + std::strerror(errno));
  }

  int fd_;
  std::string path_;
};

FileOpStatus StatusOf(int result) {
  return result == 0 ? FileOpStatus::kOk : FileOpStatus::kFailed;
}

}  // namespace

// Opens an existing file only, never creating it, and raises instead of returning null.
std::unique_ptr<UpdatableFile> UpdatableFile::Open(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    RaiseDeltaError(DeltaFailure::kWriteFailed,
                    "Cannot open " + path + ": " + std::strerror(errno));
  }
  return std::make_unique<PosixUpdatableFile>(fd, path);
}

std::unique_ptr<UpdatableFile> UpdatableFile::CreateNew(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  // O_EXCL makes creation fail when the path already exists.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    RaiseDeltaError(DeltaFailure::kWriteFailed,
                    "Cannot create " + path + ": " + std::strerror(errno));
  }
  return std::make_unique<PosixUpdatableFile>(fd, path);
}

// Creates each ancestor in turn, then the path itself: "a/b/c" gives mkdir "a", "a/b", "a/b/c".
// The search starts at index 1 so a leading "/" is not an empty prefix. mkdir errors are ignored;
// success is judged only by whether the final folder exists.
bool CreateFolders(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0777);
  }
  ::mkdir(path.c_str(), 0777);
  return FolderExists(path);
}

bool RemoveEmptyFolder(const std::string& anyPath) {
  return ::rmdir(ToNativePath(anyPath).c_str()) == 0;
}

FileOpStatus ReplaceFileByRename(const std::string& source, const std::string& target) {
  return StatusOf(::rename(ToNativePath(source).c_str(), ToNativePath(target).c_str()));
}

FileOpStatus DeleteFileReporting(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  // A missing path or a folder reports kFailed without calling unlink.
  if (!FileExists(path)) return FileOpStatus::kFailed;
  return StatusOf(::unlink(path.c_str()));
}

bool SetReadOnly(const std::string& anyPath, bool readOnly) {
  const std::string path = ToNativePath(anyPath);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  // FileAttributes reports read-only from the owner's write bit.
  const mode_t mode = readOnly ? info.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH)
                               : (info.st_mode & 07777) | S_IWUSR;
  // 07777 keeps only the permission bits. Read-only clears every write bit, while undoing it
  // restores only the owner's: 0664 becomes 0444, and then 0644.
  return ::chmod(path.c_str(), mode) == 0;
}

// Always false: nothing is scheduled on POSIX.
bool ScheduleReplaceAtRestart(const std::string&, const std::string&) { return false; }

}  // namespace mw::platform
