/*
 * Holds the line-level rules that IniDocument builds on: trimming blanks, cutting at NUL,
 * classifying a line, locating its value and reading an integer. ParseLine returns views into its
 * argument and offsets counted from the start of the untrimmed line, so callers can cut or edit
 * the original text with them.
 */
#include "core/common/ini_syntax.h"

namespace mw::ini {

namespace {
// The profile integer reader sees the value through a 30-character buffer.
constexpr std::size_t kIntegerTextLimit = 29;

// The value of `c` as a digit of `base`, or -1.
int DigitValue(char c, unsigned base) {
  int digit = -1;
  if (c >= '0' && c <= '9')
    digit = c - '0';
  else if (c >= 'a' && c <= 'f')
    digit = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    digit = c - 'A' + 10;
  // A digit at or above the base is rejected: '8' in base 8 or 'a' in base 10 gives -1.
  return digit >= 0 && static_cast<unsigned>(digit) < base ? digit : -1;
}
}  // namespace

bool IsBlank(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f':
    case '\x1a':
      return true;
    default:
      return false;
  }
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string_view CutAtNul(std::string_view text) {
  const auto nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

ParsedLine ParseLine(std::string_view line) {
  ParsedLine parsed;
  std::size_t begin = 0;
  std::size_t end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  if (begin == end) return parsed;

  const std::string_view content = line.substr(begin, end - begin);
  if (content.front() == '[') {
    const auto close = content.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      parsed.kind = ParsedLine::Kind::Header;
      // The name runs to the last ']', so "[a]b]" names the section "a]b".
      parsed.name = CutAtNul(TrimBlanks(content.substr(1, close - 1)));
      return parsed;
    }
  }

  parsed.kind = ParsedLine::Kind::Entry;
  const auto equals = content.find('=');
  if (equals == std::string_view::npos) {
    parsed.name = CutAtNul(content);
    parsed.valueBegin = parsed.valueEnd = end;
    return parsed;
  }
  parsed.name = CutAtNul(TrimBlanks(content.substr(0, equals)));
  parsed.hasValue = true;
  // For "  k = v  " begin is 2 and '=' sits at 4, so afterEquals is 5; the blank at 5 is skipped
  // and the value spans 6 to 7.
  const std::size_t afterEquals = begin + equals + 1;
  std::size_t valueBegin = afterEquals;
  while (valueBegin < end && IsBlank(line[valueBegin])) ++valueBegin;
  if (valueBegin == end) {
    // An all-blank value is placed right after '=', so a write replaces nothing and inserts its
    // text there.
    parsed.valueBegin = parsed.valueEnd = afterEquals;
  } else {
    parsed.valueBegin = valueBegin;
    parsed.valueEnd = end;
  }
  return parsed;
}

bool IsListedEntry(const ParsedLine& line) {
  return line.kind == ParsedLine::Kind::Entry && line.hasValue &&
         !(!line.name.empty() && line.name.front() == ';');
}

std::string_view ReadableValue(std::string_view trimmedValue) {
  const std::string_view value = CutAtNul(trimmedValue);
  // Both ends must carry the same quote: `"a'` and a lone `"` come back unchanged.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::int32_t ParseProfileInt(std::string_view value, std::int32_t defaultValue) {
  if (value.empty()) return defaultValue;
  const std::string_view text = value.substr(0, kIntegerTextLimit);
  std::size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ') ++at;

  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }

  unsigned base = 10;
  // A prefix needs one character after the '0': "0x" alone switches to base 16, then finds no
  // digits and gives 0.
  if (at + 1 < text.size() && text[at] == '0') {
    switch (text[at + 1]) {
      case 'x':
        base = 16;
        break;
      case 'o':
        base = 8;
        break;
      case 'b':
        base = 2;
        break;
      default:
        break;
    }
    if (base != 10) at += 2;
  }

  std::uint32_t total = 0;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at], base);
    if (digit < 0) break;
    total = total * base + static_cast<std::uint32_t>(digit);
  }
  // Negation happens in unsigned arithmetic: "-5" becomes 4294967291, which converts to -5;
  // "4294967295" likewise reads as -1.
  if (negative) total = 0u - total;
  return static_cast<std::int32_t>(total);
}

}  // namespace mw::ini
