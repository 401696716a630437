// The bytes of a patch set file and the UTF-8 text the model reads and
// writes. A set whose every character fits the system's ANSI code page is
// stored in it, byte for byte as the format has always been; any other set
// is stored as UTF-8 after a byte-order mark. Reading takes both: a
// byte-order mark means UTF-8, its absence the ANSI code page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace mw {

struct PatchSetDecoding {
  std::optional<std::string> text;  // nullopt: the bytes are no patch set text
  std::size_t invalidLine = 0;      // 1-based line whose UTF-8 is not well-formed
};

PatchSetDecoding DecodePatchSetFile(
    std::string_view bytes, const platform::AnsiCodePage& codePage = platform::SystemCodePage());

std::string EncodePatchSetFile(std::string_view text,
                               const platform::AnsiCodePage& codePage = platform::SystemCodePage());

// The message line for a file whose UTF-8 is not well-formed.
std::string InvalidLineText(std::size_t line);

// The file's text, read and decoded; nullopt in `text` when it cannot be
// read or decoded.
PatchSetDecoding ReadPatchSetFile(const std::string& path);

// Replaces the file whole with the encoded text (platform::WriteWholeFile).
bool WritePatchSetFile(const std::string& path, std::string_view text);

}  // namespace mw
