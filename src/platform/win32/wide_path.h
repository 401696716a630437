// Paths for the wide-character file functions. The core keeps paths as ANSI
// text; the "A" functions refuse any path of MAX_PATH characters or more.
// The "W" functions take up to 32,767 characters when the full path carries
// the \\?\ prefix, so every file function goes through WidePath.
#pragma once

#include <string>

namespace mw::platform {

// The path converted from the ANSI code page as the "A" functions convert it,
// with forward slashes turned into backslashes. A path too long for the
// classic limit (248 characters, the limit of a folder's own name) becomes a
// full path with the \\?\ prefix (\\?\UNC\server\share\... for a network
// path), which the system takes literally: "." and ".." steps are resolved
// first.
std::wstring WidePath(const std::string& path);

// A name or path from a "W" function in the ANSI code page, as the "A"
// functions would have given it ('?' for a character the code page lacks).
std::string NarrowText(const std::wstring& text);

}  // namespace mw::platform
