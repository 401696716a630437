#include <windows.h>

#include <vector>

#include "platform/temp_files.h"

namespace mw::platform {

std::optional<std::string> SystemTempPath() {
  std::vector<char> buffer(512);
  DWORD length = ::GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = ::GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  return std::string(buffer.data(), length);
}

std::optional<std::string> CreateUniqueTempFile(const std::string& folder,
                                                const std::string& prefix) {
  char name[MAX_PATH + 1] = {};
  if (::GetTempFileNameA(folder.c_str(), prefix.c_str(), 0, name) == 0) return std::nullopt;
  return std::string(name);
}

}  // namespace mw::platform
