// What the detail view shows for each kind of node: the style, the title and
// every pane's captions and values, with the facts of the source files.
#include "core/app/detail_model.h"

#include <gtest/gtest.h>

#include "core/model/path_rules.h"
#include "platform/file_system.h"
#include "support/pe_image.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Builds an item for the tree. Both source file names default to empty, as a remove item has them.
std::shared_ptr<CPatchItem> Item(std::string path, std::string name, std::int16_t action,
                                 std::string oldFile = {}, std::string newFile = {}) {
  auto item = std::make_shared<CPatchItem>();
  item->Path = std::move(path);
  item->Name = std::move(name);
  item->PatchAction = action;
  item->OldFilename = std::move(oldFile);
  item->NewFileName = std::move(newFile);
  return item;
}

// Caption -> value of every field of a pane, in order.
std::vector<std::pair<std::string, std::string>> Fields(const DetailPaneModel& pane) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& section : pane.sections) {
    for (const auto& field : section.fields) fields.emplace_back(field.caption, field.value);
  }
  return fields;
}

// Section headings of a pane, in display order.
std::vector<std::string> Headings(const DetailPaneModel& pane) {
  std::vector<std::string> headings;
  for (const auto& section : pane.sections) headings.push_back(section.heading);
  return headings;
}

// The fixture holds three items: an update of demo.exe in {app}, an add of new.dll in {app}\\bin,
// and a remove of legacy.txt. new.exe is a PE image with a file version, and old.exe is 2048 plain
// bytes with none.
class DetailModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldExe = folder.File("old.exe");
    newExe = folder.File("new.exe");
    test::PeImageLayout layout;
    // The high and low 16-bit halves give a file version of 2.5.17.3.
    layout.fileVersionMS = (2u << 16) | 5u;
    layout.fileVersionLS = (17u << 16) | 3u;
    ASSERT_TRUE(platform::WriteWholeFile(newExe, test::MakePeImage(layout)));
    ASSERT_TRUE(platform::WriteWholeFile(oldExe, std::string(2048, 'o')));
    set.PathFileName = "C:\\sets\\demo.pts";
    set.ApplicationName = "Demo";
    set.OutputFile = "C:\\out\\demo.exe";
    tree.InsertItem(Item("{app}", "demo.exe", kActionUpdate, oldExe, newExe), false);
    tree.InsertItem(Item("{app}\\bin", "new.dll", kActionAdd, "", newExe), false);
    tree.InsertItem(Item("{app}", "legacy.txt", kActionRemove), false);
  }

  test::TempDir folder;
  std::string oldExe, newExe;
  CPatchSet set;
  // tree takes the set, so it is declared after set and therefore constructed after it.
  CPatchTree tree{set};
};

// odd.bin has action 7, which has no pane, so it shows blank. gone.bin stays in the tree but is
// removed from the set's items, which are keyed by the same node key. It shows blank too.
TEST_F(DetailModelTest, StyleFollowsTheNodeAndTheItemsAction) {
  auto odd = Item("{app}", "odd.bin", 7);
  tree.InsertItem(odd, false);
  tree.InsertItem(Item("{app}", "gone.bin", kActionAdd), false);
  set.Items.Remove("{root}\\{app}\\gone.bin");
  struct Case {
    const char* key;
    ViewStyle style;
  };
  const Case cases[] = {
      {"{root}", ViewStyle::kPatchSet},
      {"{root}\\{app}", ViewStyle::kFolder},
      {"{root}\\{app}\\bin", ViewStyle::kFolder},
      {"{root}\\{app}\\bin\\new.dll", ViewStyle::kAddItem},
      {"{root}\\{app}\\demo.exe", ViewStyle::kUpdateItem},
      {"{root}\\{app}\\legacy.txt", ViewStyle::kRemoveItem},
      {"{root}\\{app}\\odd.bin", ViewStyle::kBlank},
      {"{root}\\{app}\\gone.bin", ViewStyle::kBlank},
  };
  for (const auto& c : cases) EXPECT_EQ(StyleForNode(tree, tree.Find(c.key)), c.style) << c.key;
  EXPECT_EQ(StyleForNode(tree, nullptr), ViewStyle::kBlank);
  // The numeric value of kRemoveItem is fixed at 5.
  EXPECT_EQ(static_cast<int>(ViewStyle::kRemoveItem), 5);
}

// The {app} folder and both version names are never assigned here, so the pane shows the set's own
// defaults. Partial update allowed shows as Yes or No.
TEST_F(DetailModelTest, PatchSetPaneShowsTheSetsProperties) {
  set.PartialUpdateAllowed = 1;
  set.ReadmeFile = "C:\\docs\\readme.txt";
  const auto pane = DescribePane(ViewStyle::kPatchSet, tree, tree.Root());
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->title, "demo.pts");
  EXPECT_EQ(Headings(*pane), (std::vector<std::string>{"General Information", "Version Names",
                                                       "Other Settings", "Actions"}));
  using F = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Fields(*pane), (F{{"Application name:", "Demo"},
                              {"Default {app} folder:", "{programfiles}\\Untitled"},
                              {"Old version name:", "Old version"},
                              {"New version name:", "New version"},
                              {"Description file:", "C:\\docs\\readme.txt"},
                              {"Partial update allowed:", "Yes"},
                              {"Output file:", "C:\\out\\demo.exe"}}));
  ASSERT_EQ(pane->links.size(), 3u);
  EXPECT_EQ(pane->links[0].caption, " Edit patch set properties ");
  EXPECT_EQ(pane->links[1].caption, " Build patcher ");
  EXPECT_EQ(pane->links[2].caption, " Save patch set ");
  EXPECT_FALSE(pane->links[2].visible);
  set.PartialUpdateAllowed = 0;
  // Field 5 is "Partial update allowed:".
  EXPECT_EQ(Fields(*DescribePane(ViewStyle::kPatchSet, tree, tree.Root()))[5].second, "No");
}

TEST_F(DetailModelTest, FolderPaneShowsItsName) {
  const auto pane = DescribePane(ViewStyle::kFolder, tree, tree.Find("{root}\\{app}\\bin"));
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->title, "bin");
  using F = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Fields(*pane), (F{{"Folder name:", "bin"}}));
  ASSERT_EQ(pane->links.size(), 2u);
  EXPECT_EQ(pane->links[0].caption, " Add items here ");
  EXPECT_EQ(pane->links[1].caption, " Delete this folder ");
}

// peSize is taken from the file on disk, because the size of the generated PE image is not fixed
// by this test.
TEST_F(DetailModelTest, ItemPanesShowFilesVersionsAndSizes) {
  using F = std::vector<std::pair<std::string, std::string>>;
  const std::string peSize = FormatSize(static_cast<std::int32_t>(*platform::FileSize(newExe)));
  const auto update =
      DescribePane(ViewStyle::kUpdateItem, tree, tree.Find("{root}\\{app}\\demo.exe"));
  ASSERT_TRUE(update);
  EXPECT_EQ(update->title, "demo.exe");
  EXPECT_EQ(Headings(*update),
            (std::vector<std::string>{"General Information", "Patch Source Files",
                                      "Source File Properties", "Actions"}));
  EXPECT_EQ(Fields(*update),
            (F{{"File path and name:", "{app}\\demo.exe"},
               {"Mendwell Action:", "Update this file on the destination computer"},
               {"Old file location:", oldExe},
               {"New file location:", newExe},
               {"Old file version:", "N/A"},
               {"Old file size:", "2.00 KB (2,048 bytes)"},
               {"New file version:", "2.5.17.3"},
               {"New file size:", peSize}}));

  const auto add = DescribePane(ViewStyle::kAddItem, tree, tree.Find("{root}\\{app}\\bin\\new.dll"));
  ASSERT_TRUE(add);
  // The add pane uses the caption "File path and name:" twice: once for the target path and once
  // for the source file.
  EXPECT_EQ(Fields(*add), (F{{"File path and name:", "{app}\\bin\\new.dll"},
                             {"Mendwell Action:", "Add this file to the destination computer"},
                             {"File path and name:", newExe},
                             {"File version:", "2.5.17.3"},
                             {"File size:", peSize}}));
  EXPECT_EQ(add->links[1].caption, " Delete this item ");

  const auto remove =
      DescribePane(ViewStyle::kRemoveItem, tree, tree.Find("{root}\\{app}\\legacy.txt"));
  ASSERT_TRUE(remove);
  EXPECT_EQ(Fields(*remove), (F{{"File path and name:", "{app}\\legacy.txt"},
                                {"Mendwell Action:", "Remove this file from destination computer"}}));
  ASSERT_EQ(remove->links.size(), 2u);
  EXPECT_EQ(remove->links[0].caption, " Edit this item ");
  // Captions are compared exactly, including the two trailing spaces on this remove pane's delete
  // link.
  EXPECT_EQ(remove->links[1].caption, " Delete this item  ");
}

// With no extra old versions the list is empty. With OldVersionName and two extra names there is
// one row per version. The first row uses OldFilename, and later rows use ExtraOldFilenames in
// order. An empty entry means the file is added in that version, so its version and size cells
// stay empty.
TEST_F(DetailModelTest, AnUpdateOfSeveralOldVersionsListsEachVersionsFile) {
  EXPECT_TRUE(
      DescribePane(ViewStyle::kUpdateItem, tree, tree.Find("{root}\\{app}\\demo.exe"))->oldVersions.empty());
  set.OldVersionName = "1.0";
  set.ExtraOldVersionNames = {"1.1", "1.2"};
  set.Items.Item("{root}\\{app}\\demo.exe")->ExtraOldFilenames = {newExe, ""};
  const auto pane =
      DescribePane(ViewStyle::kUpdateItem, tree, tree.Find("{root}\\{app}\\demo.exe"));
  ASSERT_TRUE(pane);
  ASSERT_EQ(pane->oldVersions.size(), 3u);
  EXPECT_EQ(OldVersionCells(pane->oldVersions[0]),
            (std::vector<std::string>{"1.0", oldExe, "N/A", "2.00 KB (2,048 bytes)"}));
  EXPECT_EQ(OldVersionCells(pane->oldVersions[1])[2], "2.5.17.3");
  EXPECT_EQ(OldVersionCells(pane->oldVersions[2]),
            (std::vector<std::string>{"1.2", "(not in this version: the file is added)", "", ""}));
  EXPECT_EQ(OldVersionColumns().size(), OldVersionCells(pane->oldVersions[0]).size());
}

// Fields 4 and 5 belong to the old file and read "<File not found>". Fields 6 and 7 belong to the
// new file and keep their real values.
TEST_F(DetailModelTest, AMissingOldFileShowsFileNotFoundOnlyForItsOwnValues) {
  ASSERT_TRUE(platform::RemoveFile(oldExe));
  const auto pane =
      DescribePane(ViewStyle::kUpdateItem, tree, tree.Find("{root}\\{app}\\demo.exe"));
  ASSERT_TRUE(pane);
  const auto fields = Fields(*pane);
  EXPECT_EQ(fields[4].second, "<File not found>");
  EXPECT_EQ(fields[5].second, "<File not found>");
  EXPECT_EQ(fields[6].second, "2.5.17.3");
  EXPECT_NE(fields[7].second, "<File not found>");
}

// With the item gone from the set, or with no node, DescribePane returns nothing.
TEST_F(DetailModelTest, AnItemPaneWithoutItsItemStaysAsItWas) {
  set.Items.Remove("{root}\\{app}\\demo.exe");
  EXPECT_FALSE(DescribePane(ViewStyle::kUpdateItem, tree, tree.Find("{root}\\{app}\\demo.exe")));
  EXPECT_FALSE(DescribePane(ViewStyle::kFolder, tree, nullptr));
}

// Under 1 KB the size is plain bytes. 2048 bytes shows as 2.00 KB with the grouped byte count.
// 3145728 bytes, which is 3 × 1048576, shows as 3.00 MB. A file without a PE version shows N/A,
// and a missing file or an empty path shows "<File not found>" for both facts.
TEST(DetailModelFactsTest, SizesAndVersionsOfSourceFiles) {
  test::TempDir folder;
  struct Case {
    std::size_t bytes;
    const char* size;
  };
  const Case cases[] = {
      {500, "500 bytes"},
      {2048, "2.00 KB (2,048 bytes)"},
      {3145728, "3.00 MB (3,145,728 bytes)"},
  };
  for (const auto& c : cases) {
    const std::string path = folder.File("f" + std::to_string(c.bytes) + ".bin");
    ASSERT_TRUE(platform::WriteWholeFile(path, std::string(c.bytes, 'x')));
    const SourceFileFacts facts = ReadSourceFileFacts(path);
    EXPECT_EQ(facts.size, c.size);
    EXPECT_EQ(facts.version, "N/A");
  }
  const SourceFileFacts missing = ReadSourceFileFacts(folder.File("none.dll"));
  EXPECT_EQ(missing.version, "<File not found>");
  EXPECT_EQ(missing.size, "<File not found>");
  EXPECT_EQ(ReadSourceFileFacts("").size, "<File not found>");
}

// Show returns nothing when asked for the node already shown, unless forced. Showing null clears
// ShownKey, so the root is shown again afterwards.
TEST_F(DetailModelTest, TheSameNodeIsNotShownAgainUnlessForced) {
  DetailSelection shown;
  const TreeNode* item = tree.Find("{root}\\{app}\\demo.exe");
  EXPECT_EQ(shown.Show(tree, item, false), ViewStyle::kUpdateItem);
  EXPECT_EQ(shown.Show(tree, item, false), std::nullopt);
  EXPECT_EQ(shown.Show(tree, item, true), ViewStyle::kUpdateItem);
  EXPECT_EQ(shown.Show(tree, tree.Root(), false), ViewStyle::kPatchSet);
  EXPECT_EQ(shown.Show(tree, nullptr, false), ViewStyle::kBlank);
  EXPECT_EQ(shown.ShownKey(), "");
  EXPECT_EQ(shown.Show(tree, tree.Root(), false), ViewStyle::kPatchSet);
}

// Actions 1, 2 and 3 select the add, remove and update panes, and 0 selects none. The blank layout
// has no sections, and item layouts end with the Actions section.
TEST(DetailModelLayoutTest, ActionsMapToPanes) {
  EXPECT_EQ(StyleForAction(1), ViewStyle::kAddItem);
  EXPECT_EQ(StyleForAction(2), ViewStyle::kRemoveItem);
  EXPECT_EQ(StyleForAction(3), ViewStyle::kUpdateItem);
  EXPECT_EQ(StyleForAction(0), std::nullopt);
  EXPECT_TRUE(PaneLayout(ViewStyle::kBlank).sections.empty());
  EXPECT_EQ(PaneLayout(ViewStyle::kAddItem).sections.back().heading, "Actions");
}

}  // namespace
}  // namespace mw
