/*
 * Tests the platform file helpers: whole-file read, write and append, existence and size queries,
 * removal, attribute flags, and the folders of the running program and of temporary files. A
 * missing file gives an empty optional or false rather than an error.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace mw {
namespace {

using namespace platform;

TEST(FileSystemTest, WholeFilesAppendAndRemove) {
  test::TempDir dir;
  const std::string file = dir.File("a.bin");
  // The explicit length of 18 keeps the NUL and the CR LF, so the round trip shows the bytes are
  // stored unchanged.
  const std::string data("bytes\0with a NUL\r\n", 18);

  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(ReadWholeFile(file).has_value());
  EXPECT_FALSE(FileSize(file).has_value());
  ASSERT_TRUE(WriteWholeFile(file, data));
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_EQ(ReadWholeFile(file), data);
  EXPECT_EQ(FileSize(file), 18u);

  ASSERT_TRUE(WriteWholeFile(file, "new"));
  ASSERT_TRUE(AppendToFile(file, "+more"));
  EXPECT_EQ(ReadWholeFile(file), "new+more");
  // Appending to a file that does not exist yet creates it.
  ASSERT_TRUE(AppendToFile(dir.File("created.txt"), "x"));
  EXPECT_EQ(ReadWholeFile(dir.File("created.txt")), "x");

  // A replaced file leaves nothing else behind in its folder.
  int entries = 0;
  // Only a.bin and created.txt may be present, so rewriting a.bin must not have left any temporary
  // file behind.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    ++entries;
  EXPECT_EQ(entries, 2);

  EXPECT_TRUE(RemoveFile(file));
  // Removing a file that is already gone reports false.
  EXPECT_FALSE(RemoveFile(file));
  EXPECT_FALSE(RemoveFile(dir.Path()));  // never a folder
  EXPECT_TRUE(FolderExists(dir.Path()));
}

TEST(FileSystemTest, AttributesAndFolders) {
  test::TempDir dir;
  const std::string file = dir.File("ro.txt");
  ASSERT_TRUE(WriteWholeFile(file, "x"));
  EXPECT_FALSE(FileAttributes(dir.File("missing")).has_value());
  ASSERT_TRUE(FileAttributes(dir.Path()).has_value());
  EXPECT_TRUE(*FileAttributes(dir.Path()) & kAttrDirectory);
  EXPECT_FALSE(*FileAttributes(file) & kAttrDirectory);
  EXPECT_FALSE(*FileAttributes(file) & kAttrReadOnly);

  // With the owner write bit removed, FileAttributes reports the file as read-only. The bit is
  // added back afterwards.
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_TRUE(*FileAttributes(file) & kAttrReadOnly);
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST(FileSystemTest, FoldersOfTheProgramAndTheUser) {
  const std::string temp = TempFolder();
  ASSERT_FALSE(temp.empty());
  // The temporary folder path ends with the path separator.
  EXPECT_EQ(temp.back(), PathSeparator());
  EXPECT_TRUE(FolderExists(temp));
  EXPECT_TRUE(FileExists(ProgramPath()));
  EXPECT_TRUE(FolderExists(ProgramFolder()));
  // rfind at position 0 checks that the program path begins with the program folder.
  EXPECT_EQ(ProgramPath().rfind(ProgramFolder(), 0), 0u);
}

}  // namespace
}  // namespace mw
