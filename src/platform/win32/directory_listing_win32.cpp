#include <windows.h>

#include "platform/file_system.h"

namespace mw::platform {

namespace {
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
  if (search.back() != '\\' && search.back() != '/') search += '\\';
  search += pattern;
  WIN32_FIND_DATAA data{};
  FindHandle find(::FindFirstFileA(search.c_str(), &data));
  if (find.get() == INVALID_HANDLE_VALUE) return entries;
  do {
    entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                       (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  } while (::FindNextFileA(find.get(), &data));
  return entries;
}

}  // namespace mw::platform
