// Where the current user's settings file lives on POSIX systems.
#pragma once

#include <string>

namespace mw::platform {

// "<config>/mendwell/settings.reg", where <config> is xdgConfigHome when it
// is an absolute path, else "<home>/.config". Either argument may be null.
// Without a usable home the path is relative to the current folder.
std::string SettingsFilePath(const char* xdgConfigHome, const char* home);

}  // namespace mw::platform
