// The system's file search as a yes/no question: does anything match a path
// (which may end in wildcards), and with which attributes?
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mw::platform {

// The attribute bits (file_system.h) of the first entry the search finds, or
// nullopt when nothing matches. Windows: FindFirstFileA, with its rules (a
// path ending in a separator matches nothing; "C:\dir\*" finds "." too).
// POSIX: the same rules over the folder listing; a last component without
// wildcards is looked up directly.
std::optional<std::uint32_t> SearchFirstEntry(const std::string& path);

}  // namespace mw::platform
