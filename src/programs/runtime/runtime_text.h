// The wizard's texts: translated strings from the resource table, and UTF-8
// text (paths, the patch set's names) shown in the wide-character windows.
// The conversions are the window layer's; only the filling of a translated
// pattern is the runtime's own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "programs/win/text.h"

namespace mw::runtime {

using win::LoadText;
using win::Narrow;  // for paths typed by the user
using win::Widen;

// The string `id` with %1, %2, ... replaced by the values.
std::wstring FormatText(unsigned id, std::initializer_list<std::string_view> values);
// The same in UTF-8, for a text put together from several pieces: joined
// here and widened once, the runtime carries no joining of wide strings.
std::string FormatUtf8(unsigned id, std::initializer_list<std::string_view> values);

}  // namespace mw::runtime
