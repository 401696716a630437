// A folder comparison whose old or new folder is a drive's root ("M:\"): the
// root's trailing backslash must not end up doubled in the item's file names,
// nor as a leading backslash in its keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/folder_comparison.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// A drive whose root the test may fill. The test script maps one for the Wine
// session (MW_SPARE_DRIVE, as Wine's file system ignores DefineDosDevice);
// elsewhere a free letter is mapped onto a temporary folder for the test's life.
class SpareDrive {
 public:
  explicit SpareDrive(const test::TempDir& dir) {
    if (const char* given = std::getenv("MW_SPARE_DRIVE"); given && *given) {
      root_ = std::string(given) + "\\";
    } else {
      const std::string target = dir.File("drive");
      std::filesystem::create_directories(target);
      const DWORD used = GetLogicalDrives();
      for (char letter = 'Z'; letter >= 'H' && root_.empty(); --letter) {
        if (used & (1u << (letter - 'A'))) continue;
        const std::string device = std::string(1, letter) + ":";
        if (!DefineDosDeviceA(0, device.c_str(), target.c_str())) continue;
        defined_ = device;
        root_ = device + "\\";
      }
    }
    if (!root_.empty() && GetFileAttributesA(root_.c_str()) == INVALID_FILE_ATTRIBUTES)
      root_.clear();
    if (!root_.empty()) Empty();
  }
  ~SpareDrive() {
    if (root_.empty()) return;
    Empty();
    if (!defined_.empty()) DefineDosDeviceA(DDD_REMOVE_DEFINITION, defined_.c_str(), nullptr);
  }
  SpareDrive(const SpareDrive&) = delete;
  SpareDrive& operator=(const SpareDrive&) = delete;

  // "M:\", or empty when no drive could be had.
  const std::string& Root() const { return root_; }

 private:
  void Empty() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(root_, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }

  std::string root_;
  std::string defined_;
};

TEST(SearchItemsDriveRootTest, RootAsOldOrNewFolderGivesSingleBackslashes) {
  test::TempDir dir;
  SpareDrive drive(dir);
  if (drive.Root().empty()) GTEST_SKIP() << "no drive letter could be mapped";
  const std::string root = drive.Root();
  ASSERT_EQ(root.size(), 3u);
  const std::string other = test::Folder(dir, "other");
  test::Write(root, "a.txt", "old a");
  test::Write(root, "sub\\b.txt", "b");
  test::Write(root, "gone.txt", "gone");
  test::Write(other, "a.txt", "new a");
  test::Write(other, "sub\\b.txt", "b");
  test::Write(other, "sub\\c.txt", "c");

  test::Comparison rootIsOld;
  rootIsOld.Run(root, other, "*.*", true);
  EXPECT_EQ(rootIsOld.ItemLines(), (std::vector<std::string>{
                                       "3 {app}|a.txt|" + root + "a.txt|" + other + "\\a.txt",
                                       "2 {app}|gone.txt||",
                                       "1 {app}\\sub|c.txt||" + other + "\\sub\\c.txt",
                                   }));
  EXPECT_NE(std::find(rootIsOld.events.lines.begin(), rootIsOld.events.lines.end(),
                      "Identical files '" + root + "sub\\b.txt' and '" + other +
                          "\\sub\\b.txt', skipping"),
            rootIsOld.events.lines.end());
  EXPECT_NE(rootIsOld.tree.Find("{root}\\{app}\\sub\\c.txt"), nullptr);

  test::Comparison rootIsNew;
  rootIsNew.Run(other, root, "*.*", true);
  EXPECT_EQ(rootIsNew.ItemLines(), (std::vector<std::string>{
                                       "3 {app}|a.txt|" + other + "\\a.txt|" + root + "a.txt",
                                       "2 {app}\\sub|c.txt||",
                                       "1 {app}|gone.txt||" + root + "gone.txt",
                                   }));
}

}  // namespace
}  // namespace mw
