/*
 * Keeps the builder's cache under the XDG cache folder and gives the cache its file facts: the
 * regular files of a folder with their size and modification time in nanoseconds, and a way to
 * mark a file used by setting its times to now.
 */
#include "platform/cache_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/posix/xdg_folders_posix.h"

namespace mw::platform {

namespace {
// For 2 s and 500 ns this is 2000000500.
std::int64_t Nanoseconds(const timespec& time) {
  return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}
}  // namespace

std::string UserCacheFolder() noexcept {
  try {
    return XdgBaseFolder("XDG_CACHE_HOME", "/.cache") + "/mendwell";
  } catch (...) {
    // The function is noexcept, so a failure building the path gives an empty string.
    return {};
  }
}

std::vector<StampedFile> ListStampedFiles(const std::string& anyFolder) {
  std::vector<StampedFile> files;
  const std::string folder = ToNativePath(anyFolder);
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return files;
  while (const dirent* entry = ::readdir(listing)) {
    struct stat info {};
    // Entries that vanished since readdir are skipped; with AT_SYMLINK_NOFOLLOW a link is examined
    // itself, so S_ISREG below drops links along with folders, "." and "..".
    if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    files.push_back({entry->d_name, std::uint64_t(info.st_size), Nanoseconds(info.st_mtim)});
  }
  ::closedir(listing);
  return files;
}

bool MarkFileUsed(const std::string& path) {
  // UTIME_NOW sets both the access and the modification time to the current time.
  const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
  return ::utimensat(AT_FDCWD, ToNativePath(path).c_str(), now, 0) == 0;
}

}  // namespace mw::platform
