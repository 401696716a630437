/*
 * A braced token at the start of the text is looked up in the table without regard to case and
 * replaced by its folder. The joined result carries one backslash after the folder. Text without a
 * token is returned unchanged. An unknown or unclosed token gives nullopt.
 */
#include "core/runtime/folder_expansion.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(ExpandLeadingToken, ReplacesOnlyAKnownLeadingToken) {
  const TokenFolders folders{{"{programfiles}", "C:\\Program Files"}, {"{sd}", "C:\\"}};
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"{programfiles}\\Tool", "C:\\Program Files\\Tool"},
      {"{ProgramFiles}", "C:\\Program Files"},
      {"{programfiles}\\\\Tool\\bin", "C:\\Program Files\\Tool\\bin"},
      {"{sd}\\Tools", "C:\\Tools"},
      {"D:\\Apps\\Tool", "D:\\Apps\\Tool"},
      {"", ""},
      {"{win}\\Tool", std::nullopt},
      {"{programfiles", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandLeadingToken(c.text, folders), c.expected) << c.text;
}

}  // namespace
}  // namespace mw
