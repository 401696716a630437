// The system's ANSI code page: how text is read from a file that does not say
// how it is encoded, and written when every character fits it. Windows uses
// the system's own code page; elsewhere text is read as Windows-1252 and only
// ASCII counts as fitting, so that a file written there reads the same on a
// Windows system of any code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mw::platform {

struct AnsiCodePage {
  // UTF-8 text of bytes in the code page; every byte has a meaning.
  std::string (*toUtf8)(std::string_view bytes);
  // The bytes of UTF-8 text, or nullopt when a character has no exact form.
  std::optional<std::string> (*fromUtf8)(std::string_view text);
};

const AnsiCodePage& SystemCodePage();

}  // namespace mw::platform
