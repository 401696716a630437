// Text between the core (UTF-8) and the wide-character windows, and the
// windows' own texts.
#pragma once

#include <windows.h>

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

// The window's text (a control's caption or contents); empty for no window.
// Inline: a program that reads none links no window-text call.
inline std::wstring WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace mw::win
