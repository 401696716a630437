/*
 * Checks two string helpers by table: SkipProgramName, which drops the program name from a raw
 * command line, and JoinArguments, which builds a command line from a list of arguments.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace mw::platform {
namespace {

TEST(CommandLineTest, SkipProgramNameEndsTheNameAsWindowsDoes) {
  struct Case {
    std::string commandLine;
    std::string expected;
  };
  // A quoted name ends at its closing quote even with no blank after it, and an unquoted one ends
  // at the first blank or tab. The blanks and tabs after the name are skipped. An unclosed quote
  // makes the whole line the name, leaving nothing.
  const Case cases[] = {
      {"MwBuilder.exe /b /q", "/b /q"},
      {"\"C:\\Program Files\\Mendwell\\MwBuilder.exe\" \"C:\\Sets\\My set.pts\" /b",
       "\"C:\\Sets\\My set.pts\" /b"},
      {"\"C:\\Program Files\\MwBuilder.exe\"/b", "/b"},
      {"C:\\Tools\\MwBuilder.exe\t \t/m", "/m"},
      {"\"C:\\Unclosed quote\\MwBuilder.exe /b", ""},
      {"MwBuilder.exe", ""},
      {"MwBuilder.exe   ", ""},
      {"", ""},
      {"C:\\\"Odd\"\\x.exe /b", "/b"},  // an unquoted name runs to the first blank, quotes and all
  };
  for (const auto& c : cases)
    EXPECT_EQ(SkipProgramName(c.commandLine), c.expected) << c.commandLine;
}

TEST(CommandLineTest, JoinArgumentsQuotesThoseWithBlanks) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  };
  // Arguments are joined with one space. An empty argument or one holding a space is quoted, but a
  // tab alone does not cause quoting.
  const Case cases[] = {
      {{}, ""},
      {{"/b", "/q"}, "/b /q"},
      {{"/home/ann/My set.pts", "/b"}, "\"/home/ann/My set.pts\" /b"},
      {{"", "/m"}, "\"\" /m"},
      {{"tab\tonly"}, "tab\tonly"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinArguments(c.arguments), c.expected) << c.expected;
}

}  // namespace
}  // namespace mw::platform
