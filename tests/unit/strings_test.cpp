#include "core/common/strings.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(StringsTest, TrimBlanksRemovesSpacesOnly) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks(""), "");
}

TEST(StringsTest, CaseFoldingCoversLatinLetters) {
  EXPECT_TRUE(EqualsNoCase("Quiverly.PTS", "quiverly.pts"));
  EXPECT_TRUE(EqualsNoCase("\xC9t\xE9", "\xE9T\xC9"));  // Été / éTÉ in code page 1252
  EXPECT_FALSE(EqualsNoCase("\xD7", "\xF7"));           // × and ÷ are not letters
  EXPECT_FALSE(EqualsNoCase("ab", "abc"));
  EXPECT_TRUE(EndsWithNoCase("set.PtS", ".pts"));
  EXPECT_FALSE(EndsWithNoCase("ts", ".pts"));
  EXPECT_EQ(NoCaseHash{}("KEY"), NoCaseHash{}("key"));
}

TEST(StringsTest, SplitKeepsEmptyPieces) {
  EXPECT_EQ(Split("a||b|", "|"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Split("", "|"), (std::vector<std::string>{""}));
  EXPECT_EQ(Split("a--b", "--"), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace mw
