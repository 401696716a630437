/*
 * Case-insensitive comparison, hashing and lowering of UTF-8 text, plus blank trimming, splitting
 * and 64-bit decimal formatting. Every case-aware function walks the text through NextFolded,
 * which yields one folded character per step and advances the byte position. Because of that,
 * comparison, equality, hashing and FoldedCharacters all agree on which texts count as the same.
 * Bytes that start no well-formed sequence pass through as distinct values above every character,
 * so malformed input never fails and is never merged with real letters.
 */
#include "core/common/strings.h"

#include <cstdint>

#include "core/common/utf8.h"

namespace mw {

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // For empty text or text of blanks only the result is an empty view; otherwise last is at or
  // after first, so the length is at least one.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

namespace {

// A byte that starts no well-formed sequence compares as itself, apart from
// every character.
constexpr char32_t kStrayByte = 0x110000;

// The folded character at `at`, which moves past it; ASCII without decoding.
char32_t NextFolded(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead >= 'A' && lead <= 'Z' ? lead + 32 : lead;
  }
  const auto c = utf8::Next(text, at);
  // A stray byte advances one position, because utf8::Next consumes one byte on failure, and
  // becomes 0x110000 plus the byte (0xFF gives 0x1100FF), so strays differ from one another and
  // sort after every character.
  return c ? utf8::FoldCase(*c) : kStrayByte + lead;
}

}  // namespace

std::u32string FoldedCharacters(std::string_view text) {
  std::u32string folded;
  folded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) folded += NextFolded(text, at);
  return folded;
}

std::string ToLower(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t c = NextFolded(text, at);
    // Stray values have no UTF-8 encoding, so the original byte is copied back as it was.
    if (c >= kStrayByte) {
      result += text[start];
    } else {
      utf8::Append(result, c);
    }
  }
  return result;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t left = NextFolded(a, i);
    const char32_t right = NextFolded(b, j);
    // The order is that of folded values: 'B' folds to 98 and 'a' to 97, so "B" sorts after "a".
    if (left != right) return left < right ? -1 : 1;
  }
  // With a common prefix, the longer text sorts after the shorter one.
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Folding keeps every character's length in bytes, so texts of different
  // lengths differ.
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

namespace {
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string AsciiToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiLower(c);
  return result;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool EndsWithAsciiNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsAsciiNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t NoCaseHash::operator()(std::string_view text) const {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (std::size_t at = 0; at < text.size();) {
    // Folded characters are hashed rather than bytes, so any two keys that EqualsNoCase accepts
    // get the same hash, as unordered containers require.
    hash ^= NextFolded(text, at);
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const auto found = text.find(separator, start);
    if (found == std::string_view::npos) break;
    pieces.emplace_back(text.substr(start, found - start));
    // For example, Split("a,,b", ",") gives "a", "", "b"; text without the separator, empty text
    // included, gives one piece.
    start = found + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string DecimalText(std::uint64_t value) {
  // The number as four 16-bit digits, most significant first, divided by ten
  // one digit at a time (each step divides less than 10 * 2^16).
  std::uint32_t parts[4] = {static_cast<std::uint32_t>(value >> 48),
                            static_cast<std::uint32_t>(value >> 32) & 0xFFFF,
                            static_cast<std::uint32_t>(value >> 16) & 0xFFFF,
                            static_cast<std::uint32_t>(value) & 0xFFFF};
  // Twenty places hold the largest 64-bit value, 18446744073709551615.
  char digits[20];
  std::size_t at = sizeof digits;
  // Each pass divides the four-part number by ten in place, as in long division, and the remainder
  // is the next digit from the right. For 65536 the parts are 0,0,1,0; one pass leaves 0,0,0,6553
  // with remainder 6.
  do {
    std::uint32_t remainder = 0;
    bool left = false;
    for (std::uint32_t& part : parts) {
      const std::uint32_t dividend = remainder << 16 | part;
      part = dividend / 10;
      remainder = dividend % 10;
      left |= part != 0;
    }
    digits[--at] = static_cast<char>('0' + remainder);
    // The loop stops once every part is zero, so a value of zero still yields the single digit '0'
    // from the first pass.
    if (!left) break;
  } while (true);
  return std::string(digits + at, sizeof digits - at);
}

}  // namespace mw
