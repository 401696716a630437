// Text between the core (UTF-8) and the wide-character windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mw::win {

std::wstring Widen(std::string_view text);
// An unpaired surrogate becomes U+FFFD; use NarrowExact for anything that
// names a file.
std::string Narrow(std::wstring_view wide);
// Nothing when the text holds an unpaired surrogate (a file name typed or
// found with one would name another file once stored).
std::optional<std::string> NarrowExact(std::wstring_view wide);

// The string `id` of this program's string table; empty when it has none.
std::wstring LoadText(unsigned id);

}  // namespace mw::win
