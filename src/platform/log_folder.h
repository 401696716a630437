// Where the builder keeps its error log.
#pragma once

#include <string>

namespace mw::platform {

// The folder of the error log, without a trailing separator.
//   Windows: the program's own folder (ProgramFolder()).
//   Linux:   $XDG_STATE_HOME/mendwell when XDG_STATE_HOME is an absolute path,
//            otherwise $HOME/.local/state/mendwell (HOME falling back to the
//            user's entry in the password database). The folder is created
//            when missing; if that fails the path is still returned and writes
//            to it will fail.
// Never throws.
std::string LogFolder() noexcept;

}  // namespace mw::platform
