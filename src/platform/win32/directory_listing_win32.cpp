/*
 * Lists the entries of a folder that match a wildcard pattern through the wide find functions.
 * FindHandle closes the search on every return path.
 */
#include <windows.h>

#include "platform/file_system.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

namespace {
// Owns a find handle and closes it unless it holds the invalid value that a failed search returns.
class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};
}  // namespace

std::vector<DirectoryEntry> ListDirectory(const std::string& folder, const std::string& pattern) {
  std::vector<DirectoryEntry> entries;
  if (folder.empty()) return entries;
  std::string search = folder;
  // A separator is added only when one is missing, so "C:\" and "C:\x" both end with exactly one
  // before the pattern.
  if (search.back() != '\\' && search.back() != '/') search += '\\';
  search += pattern;
  // The wide search reaches folders past the classic length.
  WIN32_FIND_DATAW data{};
  FindHandle find(::FindFirstFileW(WidePath(search).c_str(), &data));
  if (find.get() == INVALID_HANDLE_VALUE) return entries;
  do {
    // When ExactText gives no value, the name falls back to NarrowText's form and the last field
    // records that it is not exact.
    const auto exact = ExactText(data.cFileName);
    entries.push_back({exact ? *exact : NarrowText(data.cFileName),
                       (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                       (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
                       exact.has_value()});
  } while (::FindNextFileW(find.get(), &data));
  return entries;
}

}  // namespace mw::platform
