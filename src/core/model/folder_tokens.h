// The destination-folder tokens: short names in braces ({app}, {sys}, ...)
// that stand for folders of the end user's computer. The patcher runtime
// resolves them; the builder only stores and checks them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mw {

// Every token, each between two "|".
inline constexpr std::string_view kFolderTokenText =
    "|{app}|{programfiles}|{win}|{sys}|{current}|{sd}|{temp}|{fonts}|{sendto}|{userappdata}|"
    "{userdesktop}|{userdocuments}|{userfavorites}|{userprograms}|{userstartmenu}|{userstartup}|"
    "{usertemplates}|{commondesktop}|{commondocuments}|{commonfavorites}|{commonfiles}|"
    "{commonprograms}|{commonstartmenu}|{commonstartup}|{commontemplates}|";

// The 25 tokens in the order destination lists offer them.
const std::vector<std::string>& FolderTokens();

// True when path is exactly one token, compared without regard to case.
bool IsSpecialFolder(std::string_view path);

// True when path starts with a token and a backslash and has more after them
// ({app}\bin, but not {app}\ alone).
bool IsSpecialFolderChild(std::string_view path);

}  // namespace mw
