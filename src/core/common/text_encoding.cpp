/*
 * Turns the bytes of a text file into UTF-8 by checking, in this order, for a UTF-8 byte-order
 * mark, a UTF-16 little-endian mark, a big-endian mark, then well-formed UTF-8, and falls back to
 * the given code page.
 */
#include "core/common/text_encoding.h"

#include "core/common/utf8.h"

namespace mw {

namespace {
std::string FromUtf16Bytes(std::string_view bytes, bool bigEndian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    // Each 16-bit unit is built from its byte pair in the order the mark gives; an odd trailing
    // byte is dropped by the halved count.
    units[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return utf8::FromUtf16Lossy(units);
}
}  // namespace

std::string TextFileToUtf8(std::string_view bytes, const platform::AnsiCodePage& codePage) {
  if (bytes.starts_with(utf8::kByteOrderMark)) {
    // Declared UTF-8 that is not well-formed still shows what it can.
    return utf8::FromUtf16Lossy(utf8::ToUtf16(bytes.substr(utf8::kByteOrderMark.size())));
  }
  if (bytes.starts_with("\xFF\xFE")) return FromUtf16Bytes(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return FromUtf16Bytes(bytes.substr(2), true);
  if (utf8::IsValid(bytes)) return std::string(bytes);
  return codePage.toUtf8(bytes);
}

}  // namespace mw
