/*
 * Derives, from a chosen file path, the folder that the dialogs remember.
 */
#include "platform/file_dialogs.h"

namespace mw::platform {

std::string ChosenFolder(const std::string& path) {
  const auto separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return std::string();
  return path.substr(0, separator + 1);
}

}  // namespace mw::platform
