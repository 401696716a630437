/*
 * Tests the line-level INI rules in mw::ini: which bytes count as blanks, and how one line is
 * classified as blank, header or entry and split into a name and a value span. It also tests which
 * entries are listed, how a stored value is made readable and how text is read as an integer. Each
 * test feeds a table of inputs to one free function.
 */
#include "core/common/ini_syntax.h"

#include <gtest/gtest.h>

#include <string>

namespace mw::ini {
namespace {

using Kind = ParsedLine::Kind;
using namespace std::string_literals;

TEST(IniSyntaxTest, BlanksAreTheProfileFunctionsSet) {
  // 0x1A counts as a blank along with the usual whitespace; 0x7F, 0xA0, 0x85 and the other control
  // bytes here do not.
  for (char c : " \t\r\n\v\f\x1a"s) EXPECT_TRUE(IsBlank(c)) << int(c);
  for (char c : "\x01\x08\x0e\x1b\x1f\x7f\xa0\x85x"s) EXPECT_FALSE(IsBlank(c)) << int(c);
  EXPECT_EQ(TrimBlanks("\x1a\t a b \v\f\r\n"), "a b");
  EXPECT_EQ(TrimBlanks("\xa0v\xa0"), "\xa0v\xa0");
  EXPECT_EQ(TrimBlanks(" \t "), "");
}

TEST(IniSyntaxTest, LinesAreClassifiedAndSplit) {
  struct Case {
    std::string line;
    Kind kind;
    std::string name;
    bool hasValue;
    std::string value;  // the trimmed value span
  };
  // Traced: a header name is the trimmed text between '[' and the last ']', so "[a]b]c" gives
  // "a]b" and the tail is dropped. "[s1" has no ']' and is an entry. The name ends at the first
  // '=', and the value keeps any later ones. A NUL ends the name after trimming, which is why the
  // last case keeps the blank in "k ".
  const Case cases[] = {
      {"", Kind::Blank, "", false, ""},
      {" \t\x1a ", Kind::Blank, "", false, ""},
      {"[General]", Kind::Header, "General", false, ""},
      {"  [ C D ]  ", Kind::Header, "C D", false, ""},
      {"[s2]tail", Kind::Header, "s2", false, ""},
      {"[a]b]c", Kind::Header, "a]b", false, ""},
      {"[[s8]", Kind::Header, "[s8", false, ""},
      {"[]", Kind::Header, "", false, ""},
      {"[ ]", Kind::Header, "", false, ""},
      {"[s1", Kind::Entry, "[s1", false, ""},
      {"[x=1", Kind::Entry, "[x", true, "1"},
      {"key=value", Kind::Entry, "key", true, "value"},
      {"  spaced  =  val  ", Kind::Entry, "spaced", true, "val"},
      {"\tkt\t=\tv\t", Kind::Entry, "kt", true, "v"},
      {"a b = c d ", Kind::Entry, "a b", true, "c d"},
      {"k==v", Kind::Entry, "k", true, "=v"},
      {"x = y = z", Kind::Entry, "x", true, "y = z"},
      {"empty=", Kind::Entry, "empty", true, ""},
      {"empty=   ", Kind::Entry, "empty", true, ""},
      {"=v", Kind::Entry, "", true, "v"},
      {"noeq", Kind::Entry, "noeq", false, ""},
      {"  noeq  ", Kind::Entry, "noeq", false, ""},
      {";comment=3", Kind::Entry, ";comment", true, "3"},
      {"k8\0z=v8"s, Kind::Entry, "k8", true, "v8"},
      {" k \0 x = v"s, Kind::Entry, "k ", true, "v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedLine parsed = ParseLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind);
    EXPECT_EQ(parsed.name, c.name);
    EXPECT_EQ(parsed.hasValue, c.hasValue);
    EXPECT_LE(parsed.valueBegin, parsed.valueEnd);
    // The value is checked as offsets into the original line, so an edit can replace exactly that
    // span.
    EXPECT_EQ(c.line.substr(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin), c.value);
  }
}

TEST(IniSyntaxTest, EmptyAndMissingValuesSitWhereAValueWouldGo) {
  // An empty value is placed right after '=', a missing one at the end of the
  // trimmed text, so that an edit keeps the blanks around it.
  const ParsedLine empty = ParseLine("k =   ");
  // Offset 3 is just past '=' in "k =   "; offset 2 is just past "k" in " k  ".
  EXPECT_EQ(empty.valueBegin, 3u);
  EXPECT_EQ(empty.valueEnd, 3u);
  const ParsedLine missing = ParseLine(" k  ");
  EXPECT_EQ(missing.valueBegin, 2u);
  EXPECT_EQ(missing.valueEnd, 2u);
}

TEST(IniSyntaxTest, OnlyValuedNonCommentEntriesAreListed) {
  // Listed entries have '=' and a trimmed line that does not start with ';'. A ';' later in the
  // name, or a leading '#', still counts.
  EXPECT_TRUE(IsListedEntry(ParseLine("k=1")));
  EXPECT_TRUE(IsListedEntry(ParseLine("=1")));
  EXPECT_TRUE(IsListedEntry(ParseLine("a;b=1")));
  EXPECT_TRUE(IsListedEntry(ParseLine("#h=2")));
  EXPECT_FALSE(IsListedEntry(ParseLine(";c=1")));
  EXPECT_FALSE(IsListedEntry(ParseLine("  ; s=3")));
  EXPECT_FALSE(IsListedEntry(ParseLine("noeq")));
  EXPECT_FALSE(IsListedEntry(ParseLine("[A]")));
  EXPECT_FALSE(IsListedEntry(ParseLine("   ")));
}

TEST(IniSyntaxTest, ReadableValueCutsAtNulThenStripsOnePairOfQuotes) {
  // Quotes go only when both ends carry the same quote mark, so "a' stays. The NUL cut comes
  // first, so a closing quote after a NUL is lost and the opening one remains.
  const std::pair<std::string, std::string> cases[] = {
      {"\"x\"", "x"},           {"'y'", "y"},           {"\"z", "\"z"},
      {"\"a'", "\"a'"},         {"\"\"", ""},           {"\"", "\""},
      {"\" in \"", " in "},     {"\"\"x\"\"", "\"x\""}, {"a\0b"s, "a"},
      {"\" a \0b\""s, "\" a "}, {"\"a\0\""s, "\"a"},    {"\" a \"\0"s, " a "},
      {"plain", "plain"},
  };
  for (const auto& [stored, read] : cases) EXPECT_EQ(ReadableValue(stored), read) << stored;
}

TEST(IniSyntaxTest, IntegersAreReadAsTheProfileIntegerReaderReadsThem) {
  // Traced: values wrap modulo 2^32, so 4294967297 gives 1 and 2147483648 the lowest int32.
  // Leading 0x01 and 0x10 are skipped, although IsBlank rejects 0x01, but 0x7F is not. Only
  // lowercase 0x, 0o and 0b switch base, so "0X1F" stops at 'X' and "0b102" at '2', and "010" is
  // decimal.
  const std::pair<std::string, std::int32_t> cases[] = {
      {"12abc", 12},
      {"-5", -5},
      {"+7", 7},
      {"abc", 0},
      {"", 77},  // the default
      {"99999", 99999},
      {"4294967297", 1},
      {"4294967295", -1},
      {"2147483648", -2147483647 - 1},
      {"-2147483649", 2147483647},
      {"99999999999999999999", 1661992959},
      {" 9", 9},
      {"\x01\x10 9", 9},
      {"\x7f"
       "9",
       0},
      {"- 5", 0},
      {"--5", 0},
      {"+-5", 0},
      {"-", 0},
      {"0x10", 16},
      {"-0x10", -16},
      {"0xFFFFFFFF", -1},
      {"0X1F", 0},
      {"0o17", 15},
      {"0O7", 0},
      {"0b101", 5},
      {"0b102", 2},
      {"0B11", 0},
      {"0x", 0},
      {"0xg", 0},
      {"00x10", 0},
      {"010", 10},
      {"1e3", 1},
      {"9 9", 9},
      {"1,000", 1},
      // Only the first 29 characters count.
      {std::string(29, '1') + "5", 1729917383},
      {"0b" + std::string(27, '1') + "0", 134217727},
      {std::string(30, ' ') + "5", 0},
      {"-" + std::string(28, '9'), -268435455},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseProfileInt(text, 77), expected) << text;
}

}  // namespace
}  // namespace mw::ini
