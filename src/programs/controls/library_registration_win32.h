// Recording and removing the control library's registration in the registry.
#pragma once

#include <windows.h>

#include <string>

namespace mw::controls {

// Writes every value of ControlLibraryRegistration under
// HKEY_LOCAL_MACHINE\Software\Classes, or under the user's
// HKEY_CURRENT_USER\Software\Classes when the machine-wide branch cannot be
// written. S_OK, or SELFREG_E_CLASS when a value could not be written.
HRESULT RegisterControlLibrary(const std::string& libraryPath);

// Removes the library's keys from both branches. S_OK when nothing of it is
// left, else SELFREG_E_CLASS.
HRESULT UnregisterControlLibrary();

}  // namespace mw::controls
