// Registering and unregistering the COM servers and type libraries that a
// patcher installs, by the kind of file:
//   .tlb          the type-library functions (LoadTypeLibEx / UnRegisterTypeLib)
//   .exe          the server itself with /RegServer or /UnregServer, waited for
//   anything else an in-process server: its DllRegisterServer or
//                 DllUnregisterServer entry
#pragma once

#include <string>

namespace mw::runtime {

// True on success; otherwise false with the reason in `failure`.
bool RegisterComServer(const std::string& path, bool registering, std::string& failure);

}  // namespace mw::runtime
