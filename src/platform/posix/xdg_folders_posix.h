// The user's base folders on POSIX, by the XDG base directory rules.
#pragma once

#include <string>

namespace mw::platform {

// $HOME, else the user's entry in the password database, else "/tmp".
std::string HomeFolder();

// The folder named by the environment variable when it holds an absolute
// path (the rules ignore anything else), otherwise $HOME followed by
// belowHome ("/.cache"); without a trailing separator.
std::string XdgBaseFolder(const char* variable, const char* belowHome);

}  // namespace mw::platform
