// The wizard's texts: translated strings from the resource table, and UTF-8
// text (paths, the patch set's names) shown in the wide-character windows.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace mw::runtime {

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& wide);  // for paths typed by the user

// The string `id` of this build's language.
std::wstring LoadText(unsigned id);
// The string `id` with %1, %2, ... replaced by the values.
std::wstring FormatText(unsigned id, std::initializer_list<std::string_view> values);

}  // namespace mw::runtime
