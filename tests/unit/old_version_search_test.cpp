/*
 * Tests how old version folders become a multi-version patch set. Version names are drawn from
 * folder paths, a folder count that does not fit a set with update items is refused, and
 * SearchOldVersions compares each old folder with the new one and merges the results into the tree
 * and its set. The ThreeVersions fixture writes three folders on disk. Run fills an
 * OldVersionSearch and hands it, with the tree, the counting comparer and the recording events, to
 * SearchOldVersions; the tests then read the set, the tree and the events.
 */
#include "core/engine/old_version_search.h"

#include <gtest/gtest.h>

#include "support/folder_comparison.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

using test::Folder;
using test::Write;

// The update item gets one empty extra filename per further version, so its counts agree with the
// set's. Without it the set has no items.
CPatchSet SetWithVersions(std::vector<std::string> further, bool withUpdateItem) {
  CPatchSet set;
  set.ExtraOldVersionNames = std::move(further);
  if (withUpdateItem) {
    auto item = std::make_shared<CPatchItem>();
    item->PatchAction = kActionUpdate;
    item->Path = "{app}";
    item->Name = "app.exe";
    item->ExtraOldFilenames.resize(set.ExtraOldVersionNames.size());
    set.Items.Add(item, ItemKey(item->Path, item->Name));
  }
  return set;
}

TEST(OldVersionSearchTest, VersionNamesComeFromTheFoldersWhenTheyTellThemApart) {
  struct Case {
    std::vector<std::string> folders;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{"C:\\Releases\\2.1", "C:\\Releases\\2.2\\"}, {"2.1", "2.2"}},
      {{"C:\\a\\app", "D:\\b\\APP"}, {"Old version 1", "Old version 2"}},
      {{"C:\\", "D:\\old"}, {"Old version 1", "Old version 2"}},
      {{"C:\\One"}, {"One"}},
  };
  // Last folder names are used when they differ, with a trailing backslash ignored. "app" and
  // "APP" count as alike and a drive root has no name, so both of those cases fall back to
  // numbered names.
  for (const Case& c : cases) EXPECT_EQ(OldVersionNames(c.folders), c.names) << c.folders[0];
  // Every trailing backslash is removed, but a drive root keeps its own.
  EXPECT_EQ(WithoutTrailingBackslash("C:\\old\\\\"), "C:\\old");
  EXPECT_EQ(WithoutTrailingBackslash("C:\\"), "C:\\");
}

TEST(OldVersionSearchTest, ASetWithUpdateItemsKeepsItsNumberOfVersions) {
  struct Case {
    std::size_t furtherVersions;
    bool withUpdateItem;
    std::size_t folders;
    bool refused;
  };
  const Case cases[] = {
      {0, false, 3, false}, {0, true, 1, false}, {0, true, 2, true},
      {2, true, 3, false},  {2, true, 1, true},  {2, false, 1, false},
  };
  // With update items the folder count must be 1 plus the further versions: 0 further take 1
  // folder, and 2 further take 3. A set without update items takes any count.
  for (const Case& c : cases) {
    const CPatchSet set =
        SetWithVersions(std::vector<std::string>(c.furtherVersions, "v"), c.withUpdateItem);
    const auto refusal = ComparisonVersionsRefusal(set, c.folders);
    EXPECT_EQ(refusal.has_value(), c.refused) << c.furtherVersions << " " << c.folders;
  }
  EXPECT_EQ(*ComparisonVersionsRefusal(SetWithVersions({}, true), 3),
            "This patch set brings 1 old version to the new one, and the comparison names 3 old "
            "versions. Please give one low version folder for each old version of the set, "
            "oldest first.");
}

struct ThreeVersions : ::testing::Test {
  test::TempDir dir;
  // dir is declared first, so it exists when the folder members are made. set comes before tree,
  // which is built from it.
  std::string v1 = Folder(dir, "1.0"), v2 = Folder(dir, "1.1"), now = Folder(dir, "2.0");
  CPatchSet set;
  CPatchTree tree{set};
  test::CountingComparer comparer;
  test::RecordingSearchEvents events;

  // app.exe differs in all three folders and same.txt is equal everywhere. old.dll is only in 1.1
  // and new.txt only in 2.0. readme.txt matches between 1.0 and 2.0 but not in 1.1.
  ThreeVersions() {
    Write(v1, "app.exe", "app 1.0");
    Write(v2, "app.exe", "app 1.1");
    Write(now, "app.exe", "app 2.0");
    Write(v1, "same.txt", "same");
    Write(v2, "same.txt", "same");
    Write(now, "same.txt", "same");
    Write(v2, "old.dll", "only in 1.1");
    Write(now, "new.txt", "new");
    Write(v1, "sub\\readme.txt", "readme");
    Write(v2, "sub\\readme.txt", "readme 1.1");
    Write(now, "sub\\readme.txt", "readme");
  }
  OldVersionSearchResult Run(std::vector<std::string> olds) {
    OldVersionSearch search;
    search.oldFolders = std::move(olds);
    search.newFolder = now + "\\";
    search.startPath = "{app}";
    search.wildCards = "*";
    return SearchOldVersions(tree, comparer, events, search);
  }
};

TEST_F(ThreeVersions, TheComparisonsMergeIntoItemsForEveryVersion) {
  const OldVersionSearchResult result = Run({v1, v2 + "\\"});
  // The four items are app.exe, readme.txt, old.dll and new.txt; same.txt gives none. v2's
  // trailing backslash does not show up in the stored filenames.
  EXPECT_EQ(result.itemsAdded, 4);
  EXPECT_EQ(set.OldVersionName, "1.0");
  EXPECT_EQ(set.ExtraOldVersionNames, std::vector<std::string>{"1.1"});
  EXPECT_EQ(set.NewVersionName, "2.0");
  const auto app = set.Items.Item("{root}\\{app}\\app.exe");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->PatchAction, kActionUpdate);
  EXPECT_EQ(app->OldFilename, v1 + "\\app.exe");
  EXPECT_EQ(app->ExtraOldFilenames, std::vector<std::string>{v2 + "\\app.exe"});
  // Unchanged in 1.0, changed in 1.1: both old files are named.
  const auto readme = set.Items.Item("{root}\\{app}\\sub\\readme.txt");
  ASSERT_TRUE(readme);
  EXPECT_EQ(readme->Path, "{app}\\sub");
  EXPECT_EQ(readme->OldFilename, v1 + "\\sub\\readme.txt");
  EXPECT_EQ(readme->ExtraOldFilenames, std::vector<std::string>{v2 + "\\sub\\readme.txt"});
  EXPECT_EQ(set.Items.Item("{root}\\{app}\\old.dll")->PatchAction, kActionRemove);
  EXPECT_EQ(set.Items.Item("{root}\\{app}\\new.txt")->PatchAction, kActionAdd);
  EXPECT_FALSE(set.Items.Exists("{root}\\{app}\\same.txt"));
  EXPECT_TRUE(tree.Find("{root}\\{app}\\sub\\readme.txt"));
  // One end for the window, after a line for each comparison.
  EXPECT_EQ(events.finished, (std::vector<std::pair<bool, bool>>{{true, true}}));
  EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "<clear>"), 1);
  EXPECT_NE(std::find(events.lines.begin(), events.lines.end(),
                      "Comparing '" + v2 + "' with '" + now + "':"),
            events.lines.end());
  // The summary line is the second to last line written.
  EXPECT_EQ(events.lines[events.lines.size() - 2],
            "The comparisons of 2 old versions gave 4 new patch items.");
}

TEST_F(ThreeVersions, ItemsTheTreeHasAlreadyAreKeptAndNamesAreKeptWhenTheCountHolds) {
  set.ExtraOldVersionNames = {"Second"};
  set.OldVersionName = "First";
  auto mine = std::make_shared<CPatchItem>();
  mine->PatchAction = kActionAdd;
  mine->Path = "{app}";
  mine->Name = "new.txt";
  mine->NewFileName = "C:\\elsewhere\\new.txt";
  tree.InsertItem(mine, false);
  const OldVersionSearchResult result = Run({v1, v2});
  // The tree's own new.txt item is kept with its file, so only three items are added. The set's
  // two version names survive because it already has two versions for the two folders.
  EXPECT_EQ(result.itemsAdded, 3);
  EXPECT_EQ(set.Items.Item("{root}\\{app}\\new.txt")->NewFileName, "C:\\elsewhere\\new.txt");
  EXPECT_EQ(set.OldVersionName, "First");
  EXPECT_EQ(set.ExtraOldVersionNames, std::vector<std::string>{"Second"});
}

TEST_F(ThreeVersions, VersionsLikeTheNewOneAddNothingSaySoAndLeaveTheSetAsItWas) {
  std::vector<std::string> copies;
  for (const char* name : {"copy1", "copy2"}) {
    copies.push_back(Folder(dir, name));
    Write(copies.back(), "app.exe", "app 2.0");
    Write(copies.back(), "same.txt", "same");
    Write(copies.back(), "new.txt", "new");
    Write(copies.back(), "sub\\readme.txt", "readme");
  }
  const OldVersionSearchResult result = Run(copies);
  // Copies of the new folder produce no items, and the set keeps its single version. The first
  // flag of the finished event is false here, while it is true after a search that added items.
  EXPECT_EQ(result.itemsAdded, 0);
  EXPECT_EQ(set.OldVersionCount(), 1u);
  EXPECT_EQ(events.finished, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

}  // namespace
}  // namespace mw
