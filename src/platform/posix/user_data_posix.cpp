/*
 * Returns the mendwell folder under the XDG data base without creating it, or an empty string if
 * building the path throws.
 */
#include "platform/user_data.h"

#include "platform/posix/xdg_folders_posix.h"

namespace mw::platform {

std::string UserDataFolder() noexcept {
  try {
    return XdgBaseFolder("XDG_DATA_HOME", "/.local/share") + "/mendwell";
  } catch (...) {
    return {};
  }
}

}  // namespace mw::platform
