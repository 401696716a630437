/*
 * Finds the first directory entry that matches a path or wildcard pattern and returns its
 * attribute bits, or nothing when none matches.
 */
#include <windows.h>

#include "platform/file_search.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

std::optional<std::uint32_t> SearchFirstEntry(const std::string& path) {
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(WidePath(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  ::FindClose(search);
  return found.dwFileAttributes;
}

}  // namespace mw::platform
