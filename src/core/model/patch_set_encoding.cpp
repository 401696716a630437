/*
 * Turns patch set file bytes into UTF-8 text and back, choosing by the byte-order mark. Reading
 * never fails for code-page bytes; UTF-8 after the mark must be well-formed or no text is
 * returned.
 */
#include "core/model/patch_set_encoding.h"

#include <algorithm>

#include "core/common/utf8.h"
#include "platform/file_system.h"

namespace mw {

PatchSetDecoding DecodePatchSetFile(std::string_view bytes,
                                    const platform::AnsiCodePage& codePage) {
  // Without the mark the bytes are taken as code-page text.
  if (!bytes.starts_with(utf8::kByteOrderMark)) return {codePage.toUtf8(bytes)};
  const std::string_view text = bytes.substr(utf8::kByteOrderMark.size());
  const std::size_t bad = utf8::FirstInvalid(text);
  if (bad == std::string_view::npos) return {std::string(text)};
  const auto before = text.substr(0, bad);
  return {std::nullopt,
          static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1};
}

std::string EncodePatchSetFile(std::string_view text, const platform::AnsiCodePage& codePage) {
  // Code-page bytes that begin like the mark would read back as UTF-8.
  auto ansi = codePage.fromUtf8(text);
  if (ansi && !ansi->starts_with(utf8::kByteOrderMark)) return std::move(*ansi);
  return std::string(utf8::kByteOrderMark) + std::string(text);
}

std::string InvalidLineText(std::size_t line) {
  return "Line " + std::to_string(line) + " is not valid UTF-8.";
}

PatchSetDecoding ReadPatchSetFile(const std::string& path) {
  const auto bytes = platform::ReadWholeFile(path);
  // An unreadable file gives nullopt text with invalidLine 0, which tells it apart from malformed
  // UTF-8.
  if (!bytes) return {};
  return DecodePatchSetFile(*bytes);
}

bool WritePatchSetFile(const std::string& path, std::string_view text) {
  return platform::WriteWholeFile(path, EncodePatchSetFile(text));
}

}  // namespace mw
