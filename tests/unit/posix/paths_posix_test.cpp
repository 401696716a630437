/*
 * These tests check how the core's Windows-style paths reach a case-sensitive POSIX file system.
 * LongPathName finds each name on disk whatever its case. ToNativePath and
 * MakeFullFromRelativePath turn backslashed core paths into real files. A patch set written on
 * Windows, with CRLF lines and relative paths in the wrong case, loads against the real files and
 * is saved back in its Windows form.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/path_rules.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

TEST(LongPathNamePosixTest, ResolvesNamesWithoutRegardToCaseLikeWindows) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/New/Bin");
  ASSERT_TRUE(platform::WriteWholeFile(dir.Path() + "/New/Bin/App.EXE", "x"));
  // b.txt and B.txt both exist, which is possible only on a case-sensitive file system; this is
  // what the tie rule is tested on.
  ASSERT_TRUE(platform::WriteWholeFile(dir.Path() + "/New/b.txt", "1"));
  ASSERT_TRUE(platform::WriteWholeFile(dir.Path() + "/New/B.txt", "2"));

  struct Case {
    std::string given;
    std::string expected;
  };
  // A trailing slash is kept. A name that does not exist is returned as given, and an empty path
  // stays empty.
  const Case cases[] = {
      {dir.Path() + "/New/Bin/App.EXE", dir.Path() + "/New/Bin/App.EXE"},
      {dir.Path() + "/new/bin/app.exe", dir.Path() + "/New/Bin/App.EXE"},
      {dir.Path() + "/NEW/BIN/", dir.Path() + "/New/Bin/"},
      // An exact name wins; among names that differ only in case the first in byte order.
      {dir.Path() + "/new/b.txt", dir.Path() + "/New/b.txt"},
      {dir.Path() + "/New/B.TXT", dir.Path() + "/New/B.txt"},
      {dir.Path() + "/New/b.txt", dir.Path() + "/New/b.txt"},
      {dir.Path() + "/new/missing.txt", dir.Path() + "/new/missing.txt"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::LongPathName(c.given), c.expected) << c.given;
}

}  // namespace
}  // namespace mw

namespace mw {
namespace {

TEST(PosixPathFormTest, CoreBackslashPathsReachPosixFiles) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/Sets/New");
  ASSERT_TRUE(platform::WriteWholeFile(dir.Path() + "/Sets/New/App.exe", "x"));
  // base is in the core form: backslashes, ending with a separator.
  const std::string base = platform::FromNativePath(dir.Path()) + "\\Sets\\";

  // ToNativePath only turns the separators around; it does not correct case.
  EXPECT_EQ(platform::ToNativePath(base + "new\\app.exe"), dir.Path() + "/Sets/new/app.exe");
  EXPECT_TRUE(platform::FileExists(base + "New\\App.exe"));
  // A set written on Windows names its files relative to itself, with backslashes
  // and without regard to case.
  EXPECT_EQ(MakeFullFromRelativePath(base, "new\\app.exe"), base + "New\\App.exe");
  // ".." climbs out of Sets and back in, and every part is matched to the real case.
  EXPECT_EQ(MakeFullFromRelativePath(base, "..\\Sets\\NEW\\APP.EXE"), base + "New\\App.exe");
  // An absolute POSIX path is rooted like a drive path.
  EXPECT_EQ(MakeFullFromRelativePath(base, "/opt/x.bin"), "\\opt\\x.bin");
  EXPECT_EQ(MakeRelativeFromFullPath(base, base + "New\\App.exe"), "New\\App.exe");
}

}  // namespace
}  // namespace mw

#include "core/model/patch_set.h"

namespace mw {
namespace {

// The set file uses CRLF lines, and its Old and New paths are relative and in a different case
// from the folders on disk.
TEST(PosixPathFormTest, APatchSetWrittenOnWindowsFindsItsFiles) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/demo/New/Bin");
  std::filesystem::create_directories(dir.Path() + "/demo/old");
  ASSERT_TRUE(platform::WriteWholeFile(dir.Path() + "/demo/New/Bin/App.exe", "new"));
  ASSERT_TRUE(platform::WriteWholeFile(dir.Path() + "/demo/old/app.exe", "old"));
  ASSERT_TRUE(platform::WriteWholeFile(
      dir.Path() + "/demo/demo.pts",
      "[General]\r\nApplicationName=Demo\r\nOutputFile=out\\Demo.exe\r\n[List]\r\n"
      "List item count=1\r\n"
      "1=Action:3|Name:app.exe|Old:old\\app.exe|New:new\\bin\\app.exe|Dest:{app}|Reg:0|Force:"
      "0\r\n"));

  CPatchSet set;
  // Relative paths in the set resolve against the folder of PathFileName, which must be in the
  // core form.
  set.PathFileName = platform::FromNativePath(dir.Path() + "/demo/demo.pts");
  ASSERT_TRUE(set.LoadFromFile());
  ASSERT_EQ(set.Items.Count(), 1);
  const auto item = set.Items.Item(1);
  EXPECT_EQ(platform::ReadWholeFile(item->OldFilename), "old");
  EXPECT_EQ(platform::ReadWholeFile(item->NewFileName), "new");
  // The loaded path carries the case found on disk, not the "new\bin\app.exe" written in the set.
  EXPECT_EQ(platform::ToNativePath(item->NewFileName), dir.Path() + "/demo/New/Bin/App.exe");

  // Saved again, it keeps the Windows form: relative, with backslashes.
  ASSERT_TRUE(platform::RemoveFile(set.PathFileName));
  ASSERT_TRUE(set.SaveToFile());
  const auto text = platform::ReadWholeFile(set.PathFileName);
  ASSERT_TRUE(text.has_value());
  // The saved New path now has the disk's case, while the Old path was already correct and stays
  // as it was.
  EXPECT_NE(text->find("1=Action:3|Name:app.exe|Old:old\\app.exe|New:New\\Bin\\App.exe|Dest:{app}"),
            std::string::npos);
  EXPECT_NE(text->find("OutputFile=out\\Demo.exe\r\n"), std::string::npos);
}

}  // namespace
}  // namespace mw
