/*
 * Tests how the patcher's command line is split into arguments and read into switches, and how
 * numbered placeholders in text are filled.
 */
#include "core/runtime/patcher_command_line.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(PatcherCommandLine, SplitsLikeWindowsPrograms) {
  using Args = std::vector<std::string>;
  // Blanks and tabs separate arguments, quotes group blanks and are removed, and an empty quoted
  // pair gives an empty argument.
  EXPECT_EQ(SplitPatcherArguments(""), Args{});
  EXPECT_EQ(SplitPatcherArguments("  /S   /LOG=x.txt "), (Args{"/S", "/LOG=x.txt"}));
  EXPECT_EQ(SplitPatcherArguments("/D=\"C:\\My App\" /S"), (Args{"/D=C:\\My App", "/S"}));
  EXPECT_EQ(SplitPatcherArguments("\"\" a"), (Args{"", "a"}));
  EXPECT_EQ(SplitPatcherArguments("\t/S\t"), (Args{"/S"}));
}

TEST(PatcherCommandLine, ReadsEverySwitch) {
  PatcherCommandLine line =
      ParsePatcherCommandLine("/s /d=\"C:\\Program Files\\App\" /Log=C:\\u.log");
  EXPECT_TRUE(line.silent);
  EXPECT_FALSE(line.showUsage);
  EXPECT_EQ(line.appFolder, "C:\\Program Files\\App");
  EXPECT_EQ(line.logFile, "C:\\u.log");
  EXPECT_EQ(line.unknownArgument, "");

  line = ParsePatcherCommandLine("");
  EXPECT_FALSE(line.silent);
  // Switches that are absent leave their optional fields empty.
  EXPECT_FALSE(line.appFolder.has_value());
  EXPECT_FALSE(line.logFile.has_value());
}

TEST(PatcherCommandLine, UnquotedFolderWithBlanksWhenLast) {
  // An unquoted /D value runs across blanks up to the next switch or the end of the line.
  PatcherCommandLine line = ParsePatcherCommandLine("/S /D=C:\\Program Files\\My App");
  EXPECT_EQ(line.appFolder, "C:\\Program Files\\My App");
  line = ParsePatcherCommandLine("/D=C:\\Program Files /LOG=a.log");
  EXPECT_EQ(line.appFolder, "C:\\Program Files");
  EXPECT_EQ(line.logFile, "a.log");
}

TEST(PatcherCommandLine, UsageAndRefusals) {
  struct Case {
    const char* text;
    const char* unknown;
  };
  // /? and /help ask for usage with no offending argument. Unknown switches, stray words, empty
  // values and /Silent, which is not exactly /S, also show usage and name the argument.
  for (const Case& c :
       {Case{"/?", ""}, Case{"/S /help", ""}, Case{"/X", "/X"}, Case{"extra /S", "extra"},
        Case{"/D=", "/D="}, Case{"/LOG=", "/LOG="}, Case{"/Silent", "/Silent"}}) {
    PatcherCommandLine line = ParsePatcherCommandLine(c.text);
    EXPECT_TRUE(line.showUsage) << c.text;
    EXPECT_EQ(line.unknownArgument, c.unknown) << c.text;
  }
}

TEST(FillPlaceholders, ReplacesInAnyOrder) {
  // %1 and %2 are 1-based and can be used in any order or more than once. %% becomes %, while %3
  // with no third value and a lone % stay as written.
  EXPECT_EQ(FillPlaceholders("%2 von %1", {"a", "b"}), "b von a");
  EXPECT_EQ(FillPlaceholders("%1%1 100%% %3 %", {"x", "y"}), "xx 100% %3 %");
  EXPECT_EQ(FillPlaceholders("", {"x"}), "");
}

}  // namespace
}  // namespace mw
