#include "programs/win/text.h"

#include "platform/win32/wide_path.h"

namespace mw::win {

std::wstring Widen(std::string_view text) { return platform::WideText(text); }

std::string Narrow(std::wstring_view wide) { return platform::NarrowText(wide); }

std::optional<std::string> NarrowExact(std::wstring_view wide) { return platform::ExactText(wide); }

std::wstring LoadText(unsigned id) {
  const wchar_t* text = nullptr;
  // With a zero buffer size LoadStringW hands out the resource's own copy.
  const int length =
      ::LoadStringW(::GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

}  // namespace mw::win
