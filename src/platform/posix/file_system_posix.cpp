/*
 * POSIX file queries, whole-file reads and writes, and conversion between backslash and slash
 * paths. Each public function that takes a path first passes it through ToNativePath, so callers
 * may use either separator. FileDescriptor closes on scope exit, but WriteWholeFile and
 * AppendToFile call Close themselves to learn whether closing failed. WriteWholeFile writes
 * through a temporary file renamed over the target, so the path names either the old content or
 * the new.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace mw::platform {

namespace {
// Non-copyable owner of one descriptor. Close is idempotent and reports only the first real close
// result.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  bool Close() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

 private:
  int fd_;
};

// Loops over short writes and retries EINTR; any other error returns false.
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::optional<struct stat> Stat(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}
}  // namespace

bool FileExists(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  const auto info = Stat(path);
  return info && !S_ISDIR(info->st_mode);
}

bool FolderExists(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  const auto info = Stat(path);
  return info && S_ISDIR(info->st_mode);
}

// Maps stat data to Windows-style flags: directory or archive, read-only when the owner lacks
// write permission, and hidden for dot names. The size check excludes ".", and ".." is excluded by
// name, so ".config" is hidden.
std::optional<std::uint32_t> FileAttributes(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  const auto info = Stat(path);
  if (!info) return std::nullopt;
  std::uint32_t attributes = S_ISDIR(info->st_mode) ? kAttrDirectory : kAttrArchive;
  if (!(info->st_mode & S_IWUSR)) attributes |= kAttrReadOnly;
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= kAttrHidden;
  return attributes;
}

std::optional<std::uint64_t> FileSize(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  const auto info = Stat(path);
  // Folders have no size here.
  if (!info || S_ISDIR(info->st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info->st_size);
}

std::optional<std::string> ReadWholeFile(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return std::nullopt;
  std::string data;
  // Reads in 64 KiB chunks until read returns 0.
  char buffer[65536];
  for (;;) {
    const ssize_t read = ::read(file.get(), buffer, sizeof buffer);
    if (read < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (read == 0) break;
    data.append(buffer, static_cast<std::size_t>(read));
  }
  return data;
}

bool WriteWholeFile(const std::string& anyPath, const std::string& data) {
  const std::string path = ToNativePath(anyPath);
  std::string temp = path + ".~XXXXXX";
  FileDescriptor file(::mkstemp(temp.data()));
  if (!file) return false;
  // mkstemp makes the file private; a replaced file gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(file.get(), 0666 & ~mask);
  // Every step must succeed before the rename: all bytes written, then fsync, then close. On any
  // failure, or a failed rename, the temporary file is removed.
  const bool written = WriteAll(file.get(), data) && ::fsync(file.get()) == 0 && file.Close();
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool AppendToFile(const std::string& anyPath, const std::string& data) {
  const std::string path = ToNativePath(anyPath);
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (!file) return false;
  return WriteAll(file.get(), data) && file.Close();
}

bool RemoveFile(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  // Folders are refused instead of passed to unlink.
  return !FolderExists(path) && ::unlink(path.c_str()) == 0;
}

std::string ToNativePath(const std::string& path) {
  std::string native = path;
  // "a\\b" becomes "a/b"; FromNativePath does the reverse.
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string FromNativePath(const std::string& path) {
  std::string canonical = path;
  std::replace(canonical.begin(), canonical.end(), '/', '\\');
  return canonical;
}

bool StartsAtFileSystemRoot(const std::string& path) {
  return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, and the result always ends in '/'.
  std::string result = folder && *folder ? folder : "/tmp";
  if (result.back() != '/') result += '/';
  return result;
}

std::string ProgramPath() {
  char buffer[PATH_MAX + 1];
  // readlink does not add a terminator, so the returned length bounds the string. Any failure
  // gives an empty path.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
  if (length <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string ProgramFolder() {
  const std::string path = ProgramPath();
  const auto slash = path.find_last_of('/');
  // "/usr/bin/tool" gives "/usr/bin"; "/tool", or a path with no slash, gives "/".
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

char PathSeparator() { return '/'; }

}  // namespace mw::platform
