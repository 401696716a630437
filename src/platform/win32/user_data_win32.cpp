/*
 * Builds the per-user data folder path below the local application-data folder, and returns an
 * empty string instead of throwing when the lookup fails or anything throws.
 */
#include "platform/user_data.h"

#include <windows.h>

#include <shlobj.h>

#include "platform/win32/wide_path.h"

namespace mw::platform {

std::string UserDataFolder() noexcept {
  try {
    wchar_t local[MAX_PATH] = {};
    if (FAILED(
            ::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local)) ||
        !local[0]) {
      return {};
    }
    std::string folder = NarrowText(local);
    if (folder.back() != '\\') folder += '\\';
    return folder + "Quiverly\\Mendwell 2001";
  } catch (...) {
    return {};
  }
}

}  // namespace mw::platform
