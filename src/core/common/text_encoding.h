// Text files whose encoding is not fixed by their format: which encoding
// their bytes are in, and their text in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace mw {

// A byte-order mark (UTF-8, UTF-16 little- or big-endian) says the encoding
// and is dropped; without one, well-formed UTF-8 is taken as it is and
// anything else is read in the code page.
std::string TextFileToUtf8(std::string_view bytes,
                           const platform::AnsiCodePage& codePage = platform::SystemCodePage());

}  // namespace mw
