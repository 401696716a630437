#include "core/common/utf8.h"

#include <gtest/gtest.h>

#include "core/common/text_encoding.h"

namespace mw {
namespace {

// Names in six scripts and an emoji (a character outside the 16-bit plane).
const char* const kNames[] = {
    "\u0447\u0438\u0442\u0430\u0442\u044C.txt",  // Cyrillic
    "\u03B1\u03C1\u03C7\u03B5\u03AF\u03BF.dat",  // Greek
    "\u65E5\u672C\u8A9E App",                    // Japanese
    "\uD55C\uAD6D\uC5B4.ini",                    // Korean
    "\u0645\u0644\u0641.txt",                    // Arabic
    "\u05E7\u05D5\u05D1\u05E5.txt",              // Hebrew
    "party \U0001F389.txt",                      // emoji
};

TEST(Utf8Test, NamesRoundTripThroughUtf16) {
  for (const char* name : kNames) {
    const std::u16string units = utf8::ToUtf16(name);
    EXPECT_EQ(utf8::FromUtf16(units), name);
    EXPECT_TRUE(utf8::IsValid(name));
  }
  EXPECT_EQ(utf8::ToUtf16("\U0001F389"), (std::u16string{0xD83C, 0xDF89}));
}

TEST(Utf8Test, AnUnpairedSurrogateHasNoUtf8Form) {
  const std::u16string lone[] = {{u'a', 0xD800}, {0xDC00, u'b'}, {0xDBFF, 0xDBFF}};
  for (const auto& units : lone) {
    EXPECT_FALSE(utf8::FromUtf16(units).has_value());
    EXPECT_NE(utf8::FromUtf16Lossy(units).find("\uFFFD"), std::string::npos);
  }
}

TEST(Utf8Test, IllFormedSequencesAreFound) {
  struct Case {
    std::string text;
    std::size_t firstInvalid;
  };
  const Case cases[] = {
      {"plain", std::string::npos},
      {"caf\xC3\xA9", std::string::npos},
      {"caf\xE9", 3},           // a Windows-1252 byte
      {"\xC0\xAF", 0},          // overlong '/'
      {"ab\xED\xA0\x80", 2},    // an encoded surrogate
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"x\xE6\x97", 1},         // cut short
      {"\xF0\x9F\x8E\x89!", std::string::npos},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::FirstInvalid(c.text), c.firstInvalid) << c.text;
  // Each bad byte becomes one U+FFFD on the way to UTF-16.
  EXPECT_EQ(utf8::ToUtf16("a\xE9z"), (std::u16string{u'a', 0xFFFD, u'z'}));
}

TEST(Utf8Test, Windows1252BothWays) {
  EXPECT_EQ(utf8::FromWindows1252("caf\xE9 \x80 \x9F"), "caf\u00E9 \u20AC \u0178");
  EXPECT_EQ(utf8::FromWindows1252("\x81"), "\u0081");  // unassigned: itself
  EXPECT_EQ(utf8::ToWindows1252("caf\u00E9 \u20AC"), "caf\xE9 \x80");
  EXPECT_FALSE(utf8::ToWindows1252("\u0447").has_value());
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(utf8::ToWindows1252(utf8::FromWindows1252(one)), one) << byte;
  }
}

TEST(TextEncodingTest, TextFilesSayTheirEncodingOrAreGuessed) {
  const platform::AnsiCodePage western{&utf8::FromWindows1252, &utf8::ToWindows1252};
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF\xD0\xB4", "\u0434"},                        // UTF-8 with its mark
      {std::string("\xFF\xFE\x34\x04\x0D\x00", 6), "\u0434\r"},  // UTF-16 little-endian
      {"\xFE\xFF\x04\x34", "\u0434"},                            // UTF-16 big-endian
      {"\xD0\xB4", "\u0434"},                                    // well-formed UTF-8 without a mark
      {"caf\xE9", "caf\u00E9"},                                  // anything else: the code page
  };
  for (const Case& c : cases) EXPECT_EQ(TextFileToUtf8(c.bytes, western), c.text);
}

}  // namespace
}  // namespace mw
