/*
 * Decodes and encodes UTF-8, converts to and from UTF-16 and Windows-1252, and folds case for the
 * letter ranges listed below. Next is the single decoder: it checks one sequence and, on any
 * defect, consumes exactly one byte and reports failure, which lets FirstInvalid, ToUtf16,
 * ToWindows1252 and outside callers resume at the next byte. Append is the matching encoder used
 * by every conversion that produces UTF-8. FoldCase works from a table of shifted ranges, a table
 * of alternating pairs and a few single cases.
 */
#include "core/common/utf8.h"

#include <array>
#include <cstdint>

namespace mw::utf8 {

namespace {

constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Code points of the bytes 0x80-0x9F in Windows-1252; the unassigned five
// stand for themselves.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Upper case in [first, last] whose lower case is the next code point:
// alternate pairs, the upper one at an even or odd offset from `first`.
struct PairRange {
  char32_t first;
  char32_t last;
};
// Within each range, code points at an even offset from first are upper case: 0x0100 folds to
// 0x0101, while 0x0101, at an odd offset, is already lower case.
constexpr PairRange kPairRanges[] = {{0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148},
                                     {0x014A, 0x0177}, {0x0179, 0x017E}, {0x0460, 0x0481},
                                     {0x048A, 0x04BF}, {0x04C1, 0x04CE}, {0x04D0, 0x052F},
                                     {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF}};

// Upper case in [first, last] whose lower case is `offset` code points on.
struct ShiftRange {
  char32_t first;
  char32_t last;
  char32_t offset;
};
// These ranges are checked before the pair ranges, and the first range that holds the code point
// wins.
constexpr ShiftRange kShiftRanges[] = {
    {'A', 'Z', 32},       {0x00C0, 0x00D6, 32}, {0x00D8, 0x00DE, 32}, {0x0388, 0x038A, 37},
    {0x038E, 0x038F, 63}, {0x0391, 0x03A1, 32}, {0x03A3, 0x03AB, 32}, {0x0400, 0x040F, 80},
    {0x0410, 0x042F, 32}, {0x0531, 0x0556, 48}, {0xFF21, 0xFF3A, 32}};

}  // namespace

std::optional<char32_t> Next(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  // Continuation bytes, 0xC0, 0xC1 and leads above 0xF4 get no length, because they can only start
  // mid-sequence, overlong forms or values past 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  }
  // A lead that starts nothing, or a sequence cut off by the end of the text, consumes one byte
  // only.
  if (length == 0 || at + length > text.size()) {
    ++at;
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return std::nullopt;
    }
    // For example, E2 82 AC accumulates 0x2, then 0x82, then 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // smallest rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. Surrogate values
  // are not characters in UTF-8.
  if (value < smallest || value > 0x10FFFF || IsSurrogate(value)) {
    ++at;
    return std::nullopt;
  }
  at += length;
  return value;
}

void Append(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, U+00E9 becomes C3 A9.
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t FirstInvalid(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    // start is kept because Next has already moved past the bad byte.
    if (!Next(text, at)) return start;
  }
  return std::string_view::npos;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // Malformed input becomes kReplacement, once for each byte consumed.
    const char32_t c = Next(text, at).value_or(kReplacement);
    if (c < 0x10000) {
      units += static_cast<char16_t>(c);
    } else {
      // A character above 0xFFFF becomes a surrogate pair: U+1F600 gives 0xD83D followed by
      // 0xDE00.
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return units;
}

namespace {
// Appends the units as UTF-8; false at the first unpaired surrogate unless
// `lossy`, which puts U+FFFD in its place.
bool AppendUtf16(std::string& text, std::u16string_view units, bool lossy) {
  text.reserve(text.size() + units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // Only a high surrogate followed by a low one forms a pair; ++i consumes the low unit.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (IsSurrogate(c)) {
      if (!lossy) return false;
      c = kReplacement;
    }
    Append(text, c);
  }
  return true;
}
}  // namespace

std::optional<std::string> FromUtf16(std::u16string_view units) {
  std::string text;
  if (!AppendUtf16(text, units, false)) return std::nullopt;
  return text;
}

std::string FromUtf16Lossy(std::u16string_view units) {
  std::string text;
  AppendUtf16(text, units, true);
  return text;
}

std::string FromWindows1252(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    if (u < 0x80) {
      text += b;
    } else {
      // Bytes 0xA0 to 0xFF equal their code points (0xE9 is U+00E9); only 0x80 to 0x9F need the
      // table.
      Append(text, u < 0xA0 ? kWindows1252High[u - 0x80] : u);
    }
  }
  return text;
}

std::optional<std::string> ToWindows1252(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto c = Next(text, at);
    if (!c) return std::nullopt;
    // This reverses FromWindows1252: code points that equal their byte go straight through, and
    // the rest are looked up in the table by position.
    if (*c < 0x80 || (*c >= 0xA0 && *c <= 0xFF)) {
      bytes += static_cast<char>(*c);
      continue;
    }
    std::size_t index = 0;
    while (index < kWindows1252High.size() && kWindows1252High[index] != *c) ++index;
    // A character the code page lacks, like malformed input above, makes the whole conversion fail
    // instead of substituting.
    if (index == kWindows1252High.size()) return std::nullopt;
    bytes += static_cast<char>(0x80 + index);
  }
  return bytes;
}

char32_t FoldCase(char32_t c) {
  // Nothing below 'A' has a case mapping, so control characters, digits and most punctuation skip
  // the table scans.
  if (c < 'A') return c;
  for (const auto& range : kShiftRanges) {
    if (c >= range.first && c <= range.last) return c + range.offset;
  }
  for (const auto& range : kPairRanges) {
    if (c >= range.first && c <= range.last) {
      return (c - range.first) % 2 == 0 ? c + 1 : c;
    }
  }
  // These are single upper-case letters that fit no range; any other code point, including
  // lower-case letters outside the pair ranges, comes back unchanged.
  switch (c) {
    case 0x0178:
      return 0x00FF;  // Y with diaeresis
    case 0x0386:
      return 0x03AC;  // Greek capitals with tonos
    case 0x038C:
      return 0x03CC;
    case 0x03C2:
      return 0x03C3;  // final sigma
    case 0x04C0:
      return 0x04CF;  // palochka
    default:
      return c;
  }
}

}  // namespace mw::utf8
