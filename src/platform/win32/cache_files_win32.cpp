/*
 * Gives the Windows cache folder under the user data folder, lists the plain files in a folder
 * with their sizes and last-write times, and sets a file's last-write time to now. The last-write
 * time is the stamp in both places, so after MarkFileUsed the next listing shows that file with
 * the current time.
 */
#include "platform/cache_files.h"

#include <windows.h>

#include "platform/user_data.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

namespace {
std::int64_t Ticks(const FILETIME& time) {
  // Joins the two 32-bit halves into the single 100-nanosecond count that a FILETIME holds.
  return (std::int64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
}  // namespace

// The cache sits beside the patcher's backups in the suite's local folder.
std::string UserCacheFolder() noexcept {
  try {
    const std::string folder = UserDataFolder();
    // An empty data folder stays empty rather than turning into the relative path "\Cache".
    return folder.empty() ? folder : folder + "\\Cache";
  } catch (...) {
    return {};
  }
}

std::vector<StampedFile> ListStampedFiles(const std::string& folder) {
  std::vector<StampedFile> files;
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(WidePath(pattern + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    // Folders and reparse points such as links and junctions are skipped, so only regular files
    // are reported.
    constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (found.dwFileAttributes & kNotPlain) continue;
    const std::uint64_t size = (std::uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    files.push_back({NarrowText(found.cFileName), size, Ticks(found.ftLastWriteTime)});
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return files;
}

bool MarkFileUsed(const std::string& path) {
  // Write-attribute access with full sharing is enough to change the time and does not clash with
  // other opens of the file.
  UniqueHandle file(::CreateFileW(WidePath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  // Passing null for the creation and access times leaves them unchanged, so only the last-write
  // time moves.
  return ::SetFileTime(file.get(), nullptr, nullptr, &now) != 0;
}

}  // namespace mw::platform
