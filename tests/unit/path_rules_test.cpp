/*
 * Tests the folder-token list and the checks on special folders, destination paths and file names.
 * It also covers conversion between full and relative paths, small string helpers, size text, and
 * storing last-used folders in application settings. Path validity takes a callback that tells
 * whether an item key exists. File-name checks warn through a prompt, which ScriptedPrompt records
 * instead of showing. Settings are backed by an in-memory registry, or by an unreadable file
 * registry to make a store fail.
 */
#include "core/model/path_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "core/model/folder_tokens.h"
#include "support/scripted_prompt.h"

namespace mw {
namespace {

TEST(FolderTokensTest, ListHasTheTokensInOfferOrder) {
  const auto& tokens = FolderTokens();
  ASSERT_EQ(tokens.size(), 25u);
  EXPECT_EQ(tokens.front(), "{app}");
  EXPECT_EQ(tokens[3], "{sys}");
  EXPECT_EQ(tokens.back(), "{commontemplates}");
}

TEST(FolderTokensTest, SpecialFolderAndChild) {
  struct Case {
    const char* path;
    bool special;
    bool child;
  };
  const Case cases[] = {
      {"{app}", true, false},    {"{APP}", true, false},        {"{App}", true, false},
      {"{app}\\", false, false}, {"{app}\\x", false, true},     {"{SYS}\\a\\b", false, true},
      {"{app}x", false, false},  {"app", false, false},         {"", false, false},
      {" {app}", false, false},  {"{app}|{win}", false, false}, {"{app}\\ ", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSpecialFolder(c.path), c.special) << c.path;
    EXPECT_EQ(IsSpecialFolderChild(c.path), c.child) << c.path;
  }
}

TEST(PathRulesTest, DestinationPathValidity) {
  // A destination equal to an existing item's file, or under it, is refused. The key carries a
  // {root} prefix and the match ignores case, as "{APP}\Tool.exe\sub" shows.
  const std::set<std::string> items = {"{root}\\{app}\\tool.exe"};
  const auto inSet = [&](const std::string& key) { return items.count(key) > 0; };
  struct Case {
    const char* path;
    bool valid;
  };
  // Empty segments, forward slashes, wildcards and pipes are refused, as is a relative folder with
  // neither a token nor a drive.
  const Case cases[] = {
      {"{app}", true},
      {"{app}\\x", true},
      {"{app}\\", false},
      {"{app}\\\\x", false},
      {"{app}/x", false},
      {"C:\\a|b", false},
      {"C:\\Tools", true},
      {"Tools\\bin", false},
      {"c:\\tools\\bin", true},
      {"[:\\odd", true},
      {"@:\\x", false},
      {"{app}\\a*b", false},
      {"{app}\\tool.exe", false},
      {"{APP}\\Tool.exe\\sub", false},
      {"{app}\\tools", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPathValid(c.path, inSet), c.valid) << c.path;
}

TEST(PathRulesTest, FolderAndFileNames) {
  test::ScriptedPrompt prompt;
  EXPECT_TRUE(IsFolderValid("bin\\x86"));
  EXPECT_FALSE(IsFolderValid("a:b"));
  EXPECT_TRUE(IsFileNameValid("tool.exe", prompt));
  // A valid name raises no warning.
  EXPECT_TRUE(prompt.Asked().empty());

  for (const char* bad : {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"}) {
    EXPECT_FALSE(IsFileNameValid(bad, prompt)) << bad;
  }
  // One warning per refused name, nine in all.
  ASSERT_EQ(prompt.Asked().size(), 9u);
  const auto& warning = prompt.Asked().front();
  EXPECT_EQ(warning.title, "Quiverly Mendwell 2001");
  EXPECT_EQ(warning.icon, platform::PromptIcon::Exclamation);
  EXPECT_EQ(warning.text,
            "Invalid file name. A file name cannot contain any of the following characters:\r\n"
            "\t\t\\ / : * ? \" < > |");
}

TEST(PathRulesTest, RelativeFromFull) {
  struct Case {
    const char* base;
    const char* full;
    const char* relative;
  };
  const Case cases[] = {
      {"C:\\Sets\\", "C:\\Sets\\new\\app.exe", "new\\app.exe"},
      {"C:\\Sets\\", "C:\\Other\\app.exe", "..\\Other\\app.exe"},
      {"C:\\Sets\\", "D:\\app.exe", "D:\\app.exe"},
      {"C:\\SETS\\", "c:\\sets\\a.txt", "a.txt"},
      {"C:\\a\\b\\c\\", "C:\\a\\x.txt", "..\\..\\x.txt"},
      {"C:\\Sets\\", "", ""},
      {"C:\\Setsx\\", "C:\\Sets\\a.txt", "..\\Sets\\a.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeRelativeFromFullPath(c.base, c.full), c.relative) << c.base << " " << c.full;
  }
}

TEST(PathRulesTest, FullFromRelative) {
  // None of these exist, so the long form leaves them as built.
  struct Case {
    const char* base;
    const char* rel;
    const char* full;
  };
  // Drive and UNC paths pass through unchanged. A base without a trailing backslash gets one, and
  // a blank relative path gives "".
  const Case cases[] = {
      {"C:\\Sets\\", "new\\app.exe", "C:\\Sets\\new\\app.exe"},
      {"C:\\Sets\\", "..\\Other\\app.exe", "C:\\Other\\app.exe"},
      {"C:\\Sets\\", "..\\..\\x", "C:\\Sets\\x"},
      {"C:\\Sets", "a.txt", "C:\\Sets\\a.txt"},
      {"C:\\Sets\\", "D:\\abs.txt", "D:\\abs.txt"},
      {"C:\\Sets\\", "\\\\server\\share\\f", "\\\\server\\share\\f"},
      {"C:\\Sets\\", "   ", ""},
      {"C:\\a\\b\\c\\", "..\\..\\x\\..\\y", "C:\\x\\y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeFullFromRelativePath(c.base, c.rel), c.full) << c.base << " " << c.rel;
  }
}

TEST(PathRulesTest, SmallHelpers) {
  EXPECT_EQ(StrCount("..\\..\\x", "..\\"), 2);
  // Matches do not overlap: "aaaa" holds two "aa", not three.
  EXPECT_EQ(StrCount("aaaa", "aa"), 2);
  EXPECT_EQ(StrCount("abc", ""), 0);
  // With no dot, the whole name comes back.
  EXPECT_EQ(GetExtension("readme"), "readme");
  EXPECT_EQ(GetExtension("archive.tar.gz"), "gz");
  EXPECT_EQ(GetExtension("name."), "");
}

TEST(PathRulesTest, FormatSizeWithEnglishGrouping) {
  struct Case {
    std::int32_t bytes;
    const char* text;
  };
  // Zero and negative sizes give "". Below 1024, only bytes are shown. 1536 / 1024 gives 1.50 KB,
  // and 2147483647 / 1048576 ≈ 2047.9999 rounds to 2,048.00 MB.
  const Case cases[] = {
      {0, ""},
      {-5, ""},
      {1, "1 bytes"},
      {1023, "1,023 bytes"},
      {1024, "1.00 KB (1,024 bytes)"},
      {1536, "1.50 KB (1,536 bytes)"},
      {1048576, "1.00 MB (1,048,576 bytes)"},
      {2147483647, "2,048.00 MB (2,147,483,647 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace mw

#include "core/common/app_settings.h"
#include "platform/file_registry.h"
#include "platform/memory_registry.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

TEST(LastUsedPathTest, StoredWithATrailingBackslashUnderLastPaths) {
  platform::MemoryRegistry registry;
  CAppSettings settings(registry);
  settings.SetRootKey(platform::RegistryRoot::CurrentUser);
  settings.Init("Quiverly", "Mendwell 2001");

  EXPECT_EQ(GetLastUsedPath(&settings, "OpenPatchDir"), "");
  std::string folder = "C:\\Sets";
  SaveLastUsedPath(&settings, "OpenPatchDir", folder);
  // Saving adds the backslash to the caller's string as well as to the stored value under
  // LastPaths.
  EXPECT_EQ(folder, "C:\\Sets\\");
  EXPECT_EQ(GetLastUsedPath(&settings, "OpenPatchDir"), "C:\\Sets\\");
  EXPECT_EQ(settings.GetText("LastPaths", "OpenPatchDir", "none"), "C:\\Sets\\");

  std::string blank = "   ";
  // A blank path is neither changed nor stored.
  SaveLastUsedPath(&settings, "OutputFolder", blank);
  EXPECT_EQ(blank, "   ");
  EXPECT_EQ(settings.GetText("LastPaths", "OutputFolder", "none"), "none");

  std::string kept = "D:\\Out\\";
  // With null settings, saving does nothing and reading gives "".
  SaveLastUsedPath(nullptr, "OutputFolder", kept);
  EXPECT_EQ(kept, "D:\\Out\\");
  EXPECT_EQ(GetLastUsedPath(nullptr, "OpenPatchDir"), "");
}

TEST(LastUsedPathTest, AFailingStoreIsLoggedNotThrown) {
  test::RecordingSink sink;
  test::TempDir dir;
  // A settings file that cannot be read is never written over.
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("settings.reg"), "\x01 not a settings file"));
  platform::FileRegistry registry(dir.File("settings.reg"));
  CAppSettings settings(registry);
  std::string folder = "C:\\Sets";
  // The store fails on the unreadable file. The failure is recorded once in the sink under the
  // saving routine's name, instead of escaping as an exception.
  SaveLastUsedPath(&settings, "OpenPatchDir", folder);
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].source, "QvPatchManager.MMain.SaveLastUsedPath");
}

}  // namespace
}  // namespace mw
