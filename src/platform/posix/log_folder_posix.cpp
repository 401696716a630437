/*
 * Returns the mendwell folder under the XDG state base, creating it where possible; creation
 * errors are ignored, and any exception yields an empty string.
 */
#include "platform/log_folder.h"

#include <filesystem>

#include "platform/posix/xdg_folders_posix.h"

namespace mw::platform {

std::string LogFolder() noexcept {
  try {
    const std::string folder = XdgBaseFolder("XDG_STATE_HOME", "/.local/state") + "/mendwell";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
  } catch (...) {
    return {};
  }
}

}  // namespace mw::platform
