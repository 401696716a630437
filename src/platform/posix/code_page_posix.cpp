/*
 * Gives POSIX a fixed code page that pairs utf8::FromWindows1252 with AsciiOnly, which passes text
 * through only when it is pure ASCII and otherwise gives nullopt.
 */
#include "core/common/utf8.h"
#include "platform/code_page.h"

namespace mw::platform {

namespace {
std::optional<std::string> AsciiOnly(std::string_view text) {
  if (!utf8::IsAscii(text)) return std::nullopt;
  return std::string(text);
}
}  // namespace

const AnsiCodePage& SystemCodePage() {
  static constexpr AnsiCodePage kCodePage{&utf8::FromWindows1252, &AsciiOnly};
  return kCodePage;
}

}  // namespace mw::platform
