// Text between the core (ANSI code-page strings, as the patch set and the
// patcher store them) and the wide-character windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mw::win {

std::wstring Widen(std::string_view ansi);
// Characters the ANSI code page lacks become its default character; use
// NarrowExact for anything that names a file.
std::string Narrow(std::wstring_view wide);
// Nothing when a character has no exact form in the ANSI code page (a file
// name typed with such a character would name another file once stored).
std::optional<std::string> NarrowExact(std::wstring_view wide);

// The string `id` of this program's string table; empty when it has none.
std::wstring LoadText(unsigned id);

}  // namespace mw::win
