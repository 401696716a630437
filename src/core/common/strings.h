// Small text helpers shared by the core. Text is UTF-8 (see utf8.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// Removes leading and trailing blanks (the space character only, like the
// classic Trim of the product's scripts; tabs stay).
std::string_view TrimBlanks(std::string_view text);

// Case is folded a character at a time by utf8::FoldCase, which keeps each
// character's length in bytes; a byte outside any well-formed sequence is
// left as it is.
std::string ToLower(std::string_view text);
std::u32string FoldedCharacters(std::string_view text);

// Compares without regard to case, in the order of the folded characters
// (for ASCII, the order of the lower-case letters).
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// The same for text whose letters that matter are ASCII by definition
// (folder tokens, switches, device names, extensions): only A to Z fold,
// every other byte compares as itself. The patcher runtime needs no more.
std::string AsciiToLower(std::string_view text);
bool EqualsAsciiNoCase(std::string_view a, std::string_view b);
bool EndsWithAsciiNoCase(std::string_view text, std::string_view suffix);

// Hash and equality for case-insensitive keys of unordered containers.
struct NoCaseHash {
  std::size_t operator()(std::string_view text) const;
};
struct NoCaseEqual {
  bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};

// A set of characters to search for. Unlike string_view::find_first_of,
// which calls memchr once per character of the text, a search costs one
// table lookup per character.
class CharSet {
 public:
  constexpr explicit CharSet(std::string_view characters) {
    for (char c : characters) members_[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool Contains(char c) const { return members_[static_cast<unsigned char>(c)]; }
  // The position of the first member at or after start, or npos.
  constexpr std::size_t FindIn(std::string_view text, std::size_t start = 0) const {
    for (std::size_t i = start; i < text.size(); ++i) {
      if (Contains(text[i])) return i;
    }
    return std::string_view::npos;
  }
  constexpr bool AnyIn(std::string_view text) const {
    return FindIn(text) != std::string_view::npos;
  }

 private:
  bool members_[256] = {};
};

// The number in decimal digits, like std::to_string, with 32-bit divisions
// only: on the 32-bit target a 64-bit division is a library routine of more
// than a kilobyte, which the patcher runtime's size budget cannot spare.
std::string DecimalText(std::uint64_t value);

// Splits at every occurrence of a non-empty separator; keeps empty pieces.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

}  // namespace mw
