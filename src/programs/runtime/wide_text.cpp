/*
 * Converts between UTF-8 and wide text through the platform layer and loads the resource table's
 * strings; formatting fills the placeholders on the narrowed string and widens the result.
 */
#include "programs/runtime/wide_text.h"

#include <windows.h>

#include "core/runtime/patcher_command_line.h"
#include "platform/win32/wide_path.h"

namespace mw::runtime {

std::wstring Widen(const std::string& text) { return platform::WideText(text); }

std::string Narrow(const std::wstring& wide) { return platform::NarrowText(wide); }

std::wstring LoadText(unsigned id) {
  const wchar_t* text = nullptr;
  // With a zero buffer size LoadStringW hands out the resource's own copy.
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  // A missing string gives a length of zero, so the result is empty and the null pointer is never
  // read.
  return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

std::wstring FormatText(unsigned id, std::initializer_list<std::string_view> values) {
  return Widen(FillPlaceholders(Narrow(LoadText(id)), values));
}

}  // namespace mw::runtime
