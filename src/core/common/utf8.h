// Text in the core is UTF-8: names, paths and messages, on every system. The
// conversions to the forms other parties use live here, so that each is
// written once and tested natively: UTF-16 for the wide-character Windows
// functions, Windows-1252 for patch set files that carry no byte-order mark.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mw::utf8 {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr char32_t kReplacement = 0xFFFD;

// The code point that starts at `at`, which moves past it. A byte that does
// not start a well-formed sequence (overlong forms, surrogates and values
// past U+10FFFF included) gives nullopt and `at` moves one byte on.
std::optional<char32_t> Next(std::string_view text, std::size_t& at);

void Append(std::string& text, char32_t codePoint);

// The offset of the first byte that is not part of a well-formed sequence,
// or npos when the whole text is well-formed.
std::size_t FirstInvalid(std::string_view text);
inline bool IsValid(std::string_view text) { return FirstInvalid(text) == std::string_view::npos; }
bool IsAscii(std::string_view text);

// UTF-16 in 16-bit units (wchar_t on Windows). Ill-formed UTF-8 becomes
// U+FFFD, a byte at a time.
std::u16string ToUtf16(std::string_view text);
// nullopt when the units hold an unpaired surrogate, which NTFS allows in a
// file name but no UTF-8 text can hold.
std::optional<std::string> FromUtf16(std::u16string_view units);
// The same with U+FFFD for each unpaired surrogate: for messages only.
std::string FromUtf16Lossy(std::u16string_view units);

// Windows-1252, the ANSI code page of Western systems. Every byte has a
// meaning when read (the five unassigned ones stand for the control
// characters of their own value, as the system's conversion gives them);
// ToWindows1252 gives nullopt when a character has no byte of its own.
std::string FromWindows1252(std::string_view bytes);
std::optional<std::string> ToWindows1252(std::string_view text);

// Simple case folding, the same on every system: ASCII, Latin-1, Latin
// Extended-A and Additional, Greek, Cyrillic, Armenian and the full-width
// Latin letters. Other characters stand for themselves.
char32_t FoldCase(char32_t codePoint);

}  // namespace mw::utf8
