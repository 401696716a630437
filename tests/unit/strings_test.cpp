/*
 * Checks the string helpers: blank trimming, case-blind equality, lowering, hashing and ordering
 * across several scripts, splitting, and decimal output of 64-bit numbers.
 */
#include "core/common/strings.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// Only the space character is trimmed. Tabs are kept, and a string of spaces or an empty string
// becomes empty.
TEST(StringsTest, TrimBlanksRemovesSpacesOnly) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks(""), "");
}

TEST(StringsTest, CaseFoldingCoversTheAlphabetsOfNames) {
  EXPECT_TRUE(EqualsNoCase("Quiverly.PTS", "quiverly.pts"));
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Each pair is compared as UTF-8. Pairs marked equal must also agree under ToLower and
  // NoCaseHash, so these helpers can serve together as the key functions of a hashed container.
  const Case cases[] = {
      {"Été", "éTÉ", true},          // Latin-1
      {"×", "÷", false},             // × and ÷ are not letters
      {"Łódź", "łÓDŹ", true},        // Latin Extended-A
      {"Ÿ", "ÿ", true},              // Ÿ ÿ
      {"Δια", "δΙΑ", true},          // Greek
      {"ΟΣ", "ος", true},            // final sigma
      {"Дмитрий", "дМИТРИЙ", true},  // Cyrillic
      {"ЁЖ", "ёж", true},            // Ё Ж
      {"Ա", "ա", true},              // Armenian
      {"Ａ", "ａ", true},            // full-width A a
      {"日本", "日本", true},        // no case: itself
      {"日", "本", false},
      {"\xD0", "\xF0", false},  // stray bytes are not folded as Latin-1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
    if (c.equal) {
      EXPECT_EQ(ToLower(c.a), ToLower(c.b)) << c.a;
      EXPECT_EQ(NoCaseHash{}(c.a), NoCaseHash{}(c.b)) << c.a;
      // Lowering keeps the byte length for each of these cases. For example, É and é are both two
      // bytes in UTF-8.
      EXPECT_EQ(ToLower(c.a).size(), std::string(c.a).size()) << c.a;
    }
  }
  // Order by folded characters: case does not count, scripts follow code points.
  EXPECT_LT(CompareNoCase("apple", "Banana"), 0);
  EXPECT_LT(CompareNoCase("É", "Ж"), 0);
  EXPECT_EQ(CompareNoCase("Ж", "ж"), 0);
  // When one string is a prefix of the other, the longer one sorts after it, whatever the case.
  EXPECT_GT(CompareNoCase("ab", "A"), 0);
  EXPECT_FALSE(EqualsNoCase("ab", "abc"));
  EXPECT_TRUE(EndsWithNoCase("set.PtS", ".pts"));
  EXPECT_FALSE(EndsWithNoCase("ts", ".pts"));
  EXPECT_EQ(NoCaseHash{}("KEY"), NoCaseHash{}("key"));
}

// Separators may be more than one character. Empty input yields one empty piece, and a trailing
// separator yields a trailing empty piece.
TEST(StringsTest, SplitKeepsEmptyPieces) {
  EXPECT_EQ(Split("a||b|", "|"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Split("", "|"), (std::vector<std::string>{""}));
  EXPECT_EQ(Split("a--b", "--"), (std::vector<std::string>{"a", "b"}));
}

// The values sit on both sides of the 16-bit and 32-bit limits and include the largest uint64.
// Each result must equal std::to_string.
TEST(DecimalTextTest, WritesEveryRangeOfA64BitNumber) {
  const std::uint64_t cases[] = {0,          9,          10,         65535,
                                 65536,      4294967295, 4294967296, 655359999999,
                                 1000000000000000000ULL, 18446744073709551615ULL};
  for (const std::uint64_t value : cases) EXPECT_EQ(DecimalText(value), std::to_string(value));
}

}  // namespace
}  // namespace mw
