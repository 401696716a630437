// How one line of INI text reads, by the rules of the Windows profile
// functions (GetPrivateProfileStringA and friends). IniDocument builds on
// these; they are separate so that each rule can be tested on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mw::ini {

// The profile functions' blanks: space, tab, CR, LF, VT, FF and ^Z (the old
// end-of-file mark). Names and values lose them at both ends.
bool IsBlank(char c);
std::string_view TrimBlanks(std::string_view text);

// The text up to its first NUL, as a C string function sees it.
std::string_view CutAtNul(std::string_view text);

// A line (without its line break) classified:
//   Blank   nothing but blanks; belongs to no key.
//   Header  "[name]" after leading blanks; the name runs to the line's last
//           ']' (text after it is ignored). A '[' without a later ']' is no
//           header but an ordinary entry.
//   Entry   anything else: "key=value" split at the first '=', or a key
//           alone when there is no '='. Comment lines (';') are entries too:
//           a lookup finds them, an enumeration skips them.
struct ParsedLine {
  enum class Kind { Blank, Header, Entry };
  Kind kind = Kind::Blank;
  // Header: the section name; Entry: the key name. Trimmed, then cut at NUL.
  std::string_view name;
  // Entry: whether the line has '=' (a key without one reads as missing).
  bool hasValue = false;
  // Entry: offsets into the line of the trimmed value. An empty value sits
  // right after the '='; for a line without '=', both are the end of its
  // trimmed text, where "=value" would go.
  std::size_t valueBegin = 0;
  std::size_t valueEnd = 0;
};
ParsedLine ParseLine(std::string_view line);

// True when the profile functions list this entry in a key enumeration: it
// has a value and is not a comment.
bool IsListedEntry(const ParsedLine& line);

// The value text as a read returns it: cut at NUL, then one pair of matching
// surrounding quotes ("x" or 'x') removed.
std::string_view ReadableValue(std::string_view trimmedValue);

// The profile integer reader applied to a value as ReadableValue returns it:
// an empty text gives `defaultValue`; otherwise only its first 29 characters
// count, leading control characters and blanks are skipped, one '+' or '-'
// may follow, then an optional lower-case base prefix (0x hexadecimal, 0o
// octal, 0b binary), then digits up to the first character that is not one.
// The digits accumulate in 32 bits and wrap on overflow; no digits give 0.
std::int32_t ParseProfileInt(std::string_view value, std::int32_t defaultValue);

}  // namespace mw::ini
