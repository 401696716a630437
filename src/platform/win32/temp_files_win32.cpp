/*
 * Looks up the system temporary folder and creates uniquely named files through the wide-character
 * API, returning UTF-8 paths, or nullopt on any failure.
 */
#include <windows.h>

#include <vector>

#include "platform/temp_files.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

std::optional<std::string> SystemTempPath() {
  std::vector<wchar_t> buffer(512);
  DWORD length = ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  // When the buffer is too small, GetTempPathW returns the size it needs, terminator included, so
  // a single retry with that much room is enough.
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  return NarrowText(std::wstring_view(buffer.data(), length));
}

std::optional<std::string> CreateUniqueTempFile(const std::string& folder,
                                                const std::string& prefix) {
  wchar_t name[MAX_PATH + 1] = {};
  if (::GetTempFileNameW(WideText(folder).c_str(), WideText(prefix).c_str(), 0, name) == 0) {
    return std::nullopt;
  }
  return NarrowText(name);
}

}  // namespace mw::platform
