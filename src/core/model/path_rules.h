// Rules for destination paths, file and folder names, and the conversion
// between full paths and paths relative to a patch set file.
//
// Paths here use backslashes, as they are stored in patch set files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/common/app_settings.h"
#include "platform/file_system.h"
#include "platform/prompt.h"

namespace mw {

// The title of the builder's message boxes.
inline constexpr std::string_view kMessageTitle = "Quiverly Mendwell 2001";

// True when path begins with a drive: a character from 'A' to 'z' of the
// character table, a colon and a backslash (C:\).
bool MatchesDrivePattern(std::string_view path);

// True when name has none of / : * ? " < > | (a backslash is allowed).
bool IsFolderValid(std::string_view name);

// True when name has none of \ / : * ? " < > |. Otherwise warns through the
// prompt (warning icon, the builder's title) and returns false.
bool IsFileNameValid(std::string_view name, platform::IPrompt& prompt);

// True when path is a valid destination: no "\\" and none of / * ? " < > |;
// a token, below a token, or starting with a drive; and not running through
// a file of the open patch set (itemKeyExists answers for an item key).
bool IsPathValid(std::string_view path,
                 const std::function<bool(const std::string& itemKey)>& itemKeyExists);

// full relative to base (a folder ending with a backslash): "new\app.exe",
// "..\Other\app.exe"; full unchanged when the two share no folder.
std::string MakeRelativeFromFullPath(std::string_view base, std::string_view full);

// The full path of a stored path rel against the folder base, in its long
// form; "" when rel is blank. Rooted paths (drive, \\server) stay as they are.
// A caller converting many paths passes one resolver for all of them.
std::string MakeFullFromRelativePath(std::string_view base, std::string_view rel,
                                     platform::LongPathResolver* resolver = nullptr);

// Non-overlapping occurrences of find in text, from the left (at most 32767).
std::int16_t StrCount(std::string_view text, std::string_view find);

// The text after the last "." ("" when name ends with "."; name when it has none).
std::string GetExtension(std::string_view name);

// "512 bytes", "1.50 KB (1,536 bytes)", "1.00 MB (1,048,576 bytes)" with the
// user's number format; "" for 0 or less.
std::string FormatSize(std::int32_t bytes);

// The folder last chosen in a file dialog (its key in the "LastPaths"
// section); "" when none is stored or there is no settings store.
std::string GetLastUsedPath(const CAppSettings* settings, std::string_view key);

// Stores folder under key when it is not blank and a settings store exists,
// first giving the caller's text a trailing backslash when it has none.
void SaveLastUsedPath(CAppSettings* settings, std::string_view key, std::string& folder);

}  // namespace mw
