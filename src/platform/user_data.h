// Where the suite keeps the user's own data that must outlast a run and that
// the system's clean-up of temporary files must not take (the patcher's
// backup copies).
#pragma once

#include <string>

namespace mw::platform {

// The suite's folder in the user's local data, without a trailing separator;
// it may not exist yet. Never throws ("" when the system names no folder).
//   Windows: the local (not roaming) application data folder, then
//            "Quiverly\Mendwell 2001".
//   Linux:   $XDG_DATA_HOME/mendwell when XDG_DATA_HOME is an absolute path,
//            otherwise $HOME/.local/share/mendwell (HOME falling back to the
//            user's entry in the password database).
std::string UserDataFolder() noexcept;

}  // namespace mw::platform
