// Text between the core (UTF-8) and the wide-character Windows functions
// (UTF-16). Every path and name goes through these; nothing in the suite
// converts through the ANSI code page but the reading and writing of files
// that are stored in it (code_page.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mw::platform {

std::wstring WideText(std::string_view text);
// Bytes in a code page (CP_ACP for the system's ANSI one, code_page.h) as UTF-16.
std::wstring WideFromCodePage(unsigned codePage, std::string_view bytes);

// The path for a wide-character file function, with forward slashes turned
// into backslashes. A path too long for the classic limit (248 characters,
// the limit of a folder's own name) becomes a full path with the \\?\ prefix
// (\\?\UNC\server\share\... for a network path), which the system takes
// literally: "." and ".." steps are resolved first.
std::wstring WidePath(const std::string& path);

// Text from a wide-character function; an unpaired surrogate (possible in an
// NTFS file name) becomes U+FFFD, so use ExactText where the text names a file
// that is opened again later.
std::string NarrowText(std::wstring_view text);
// nullopt when the text holds an unpaired surrogate.
std::optional<std::string> ExactText(std::wstring_view text);

}  // namespace mw::platform
