#include <windows.h>

#include "platform/file_search.h"

namespace mw::platform {

std::optional<std::uint32_t> SearchFirstEntry(const std::string& path) {
  WIN32_FIND_DATAA found{};
  HANDLE search = ::FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  ::FindClose(search);
  return found.dwFileAttributes;
}

}  // namespace mw::platform
