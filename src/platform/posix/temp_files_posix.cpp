/*
 * Gives the system temporary folder and creates uniquely named empty files in a chosen folder.
 */
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/file_system.h"
#include "platform/temp_files.h"

namespace mw::platform {

std::optional<std::string> SystemTempPath() {
  std::string folder = TempFolder();
  if (folder.empty()) return std::nullopt;
  return folder;
}

std::optional<std::string> CreateUniqueTempFile(const std::string& folder,
                                                const std::string& prefix) {
  std::string pattern = ToNativePath(folder);
  if (pattern.empty()) return std::nullopt;
  if (pattern.back() != '/') pattern += '/';
  // At most three prefix characters, six X's, and ".tmp"; mkstemps keeps the 4-character suffix.
  // Prefix "patch" in "/tmp" gives "/tmp/patXXXXXX.tmp", with the X's replaced.
  pattern += prefix.substr(0, 3) + "XXXXXX.tmp";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int file = ::mkstemps(name.data(), 4);
  if (file < 0) return std::nullopt;
  ::close(file);
  return std::string(name.data());
}

}  // namespace mw::platform
