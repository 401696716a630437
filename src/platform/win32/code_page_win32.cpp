#include <windows.h>

#include "core/common/utf8.h"
#include "platform/code_page.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

namespace {

std::string FromAnsi(std::string_view bytes) { return NarrowText(WideFromCodePage(CP_ACP, bytes)); }

std::optional<std::string> ToAnsi(std::string_view text) {
  if (!utf8::IsValid(text)) return std::nullopt;
  // A system whose code page is UTF-8 takes the text as it is (and the
  // conversion refuses a used-default flag for that code page).
  if (text.empty() || ::GetACP() == CP_UTF8) return std::string(text);
  const std::wstring wide = WideText(text);
  const int size = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                           0, nullptr, &lossy);
  if (length <= 0 || lossy) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                        nullptr, &lossy);
  if (lossy) return std::nullopt;
  return bytes;
}

}  // namespace

const AnsiCodePage& SystemCodePage() {
  static constexpr AnsiCodePage kCodePage{&FromAnsi, &ToAnsi};
  return kCodePage;
}

}  // namespace mw::platform
