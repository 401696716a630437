// MwBuilder.exe making one patcher for two old versions, driven from outside
// as a user does: a folder comparison with two low version folders, the old
// files of each version in the detail pane and in Edit Patch Item, the
// versions' names in the properties, and the patcher bringing a copy of
// either old version to the new one. Screenshots go to $MW_ARTEFACTS.
#include <windows.h>

#include <commctrl.h>

#include "core/model/path_rules.h"
#include "programs/builder/ui/tree_detail_resources.h"
#include "unit/win32/builder_dialogs_driver.h"
#include "unit/win32/update_wizard_fixture.h"

namespace mw::test {
namespace {

// The colour of a control's middle in a picture of `window`.
COLORREF MiddleOf(const ScreenPicture& picture, HWND window, HWND control) {
  // Both rectangles are in screen coordinates, so the control's centre minus the window's top-left
  // corner is the pixel in the picture; a window at (100, 50) and a control spanning 120..220 by
  // 60..80 give picture pixel (70, 20).
  RECT outer{}, inner{};
  GetWindowRect(window, &outer);
  GetWindowRect(control, &inner);
  return picture.At((inner.left + inner.right) / 2 - outer.left,
                    (inner.top + inner.bottom) / 2 - outer.top);
}

// A link label clicked from the keyboard, in the other process.
void ClickLink(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), WM_KEYDOWN, VK_SPACE, 0); }

// Lays out three trees beside an empty patch set. 1.1 changes app.exe and adds only-in-1.1.txt.
// 2.0 changes app.exe again, rewrites data.txt, adds added.txt and drops retired.txt and
// only-in-1.1.txt. data.txt stays the same in 1.0 and 1.1, which the Edit Patch Item step relies
// on.
class BuilderVersionsTest : public BuilderDialogsDriver {
 protected:
  void SetUp() override {
    BuilderTest::SetUp();
    first_ = {{"app.exe", Bytes(1, 30000)},
              {"data.txt", "one\r\n"},
              {"retired.txt", "retired\r\n"}};
    // Each tree starts as a copy of the one before, so only the listed changes tell the versions
    // apart.
    second_ = first_;
    // std::string::replace swaps the 100 bytes from offset 1000 for the new run; 2.0 later changes
    // app.exe again at offset 9000.
    second_["app.exe"].replace(1000, 100, Bytes(2, 120));
    second_["only-in-1.1.txt"] = "later gone\r\n";
    new_ = second_;
    new_["app.exe"].replace(9000, 300, Bytes(3, 200));
    new_["data.txt"] = "two\r\n";
    new_["added.txt"] = "added\r\n";
    new_.erase("retired.txt");
    new_.erase("only-in-1.1.txt");
    WriteTree(Folder("1.0"), first_);
    WriteTree(Folder("1.1"), second_);
    WriteTree(Folder("2.0"), new_);
    // The builder starts on this saved set with no items, so every item checked later comes from
    // the wizard's comparison.
    CPatchSet empty;
    empty.PathFileName = dir_.File("versions.pts");
    empty.OutputFile = dir_.File("versions-patch.exe");
    ASSERT_TRUE(empty.SaveToFile());
  }
  std::string Folder(const std::string& version) { return dir_.File(version); }

  mw::Tree first_, second_, new_;
};

TEST_F(BuilderVersionsTest, TwoLowVersionFoldersMakeOnePatcherForBothVersions) {
  const std::string setFile = dir_.File("versions.pts");
  // The set's path is quoted so that a folder with spaces stays one argument.
  auto builder = Start("\"" + setFile + "\"");
  HWND main = MainWindowInFront(*builder);
  ASSERT_NE(main, nullptr);
  HWND tree = Tree(main);

  // The wizard's folder page with a further low version folder.
  HWND wizard = OpenWizard(*builder, main);
  ASSERT_NE(wizard, nullptr);
  HWND page = WizardDetails(wizard, IDC_TYPE_FOLDER, IDC_PAGE_FILTER);
  ASSERT_NE(page, nullptr);
  HWND further = GetDlgItem(page, IDC_PAGE_FURTHER_LIST);
  // The further list must be showing on the folder page, or there is no place for the second old
  // version.
  ASSERT_TRUE(IsWindowVisible(further));
  Type(page, IDC_PAGE_OLD, Folder("1.0"));
  const std::string secondFolder = Folder("1.1");
  const std::wstring second(secondFolder.begin(), secondFolder.end());
  // The second old folder goes straight into the list box; a later check confirms the wizard keeps
  // it as given.
  SendMessageW(further, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(second.c_str()));
  Type(page, IDC_PAGE_FILTER, "*");
  Type(page, IDC_PAGE_NEW, Folder("2.0"));
  // OK turns on once the old, further and new folders are all set; the test waits because the
  // builder updates the button in its own process.
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(wizard, IDOK)) != FALSE; }));
  // Naming 1.1 as the new folder while it is also a further old folder must turn OK off again.
  Type(page, IDC_PAGE_NEW, Folder("1.1"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(GetDlgItem(wizard, IDOK)); }))
      << "the new folder is one of the old ones";
  Type(page, IDC_PAGE_NEW, Folder("2.0"));
  // Switching the new folder back leaves the further list as it was and turns OK back on.
  EXPECT_EQ(gui::ReadList(further), std::vector<std::string>{Folder("1.1")});
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(wizard, IDOK)) != FALSE; }));
  {
    const ScreenPicture picture = gui::TakePhotograph(wizard, "builder-wizard-two-old-folders");
    ASSERT_FALSE(picture.Empty());
    // The middle pixel is compared with COLOR_WINDOW, so a list drawn greyed or covered would
    // fail.
    EXPECT_EQ(MiddleOf(picture, wizard, further), GetSysColor(COLOR_WINDOW)) << "the list's own face";
  }
  Finish(wizard);
  ASSERT_TRUE(WaitUntil([&] {
    // Five is the union of names over the three trees: app.exe, data.txt, retired.txt,
    // only-in-1.1.txt and added.txt.
    return StatusHas(main, "The comparisons of 2 old versions gave 5 new patch items.");
  }));

  // The detail pane lists the update's old file of each version.
  std::vector<gui::TreeItemView> items = gui::ReadTree(tree);
  const gui::TreeItemView* app = FindItem(items, "app.exe", 2);
  ASSERT_NE(app, nullptr);
  // app.exe exists in every version and differs in each, so its action must be an update.
  EXPECT_EQ(app->stateImage, kActionUpdate);
  for (const char* name : {"data.txt", "retired.txt", "only-in-1.1.txt", "added.txt"}) {
    EXPECT_NE(FindItem(items, name, 2), nullptr) << name;
  }
  // Selecting with TVGN_CARET makes the item current as a click would; the versions list then
  // shows in the builder's own time, hence the wait until it is visible.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(app->item));
  HWND versions = WaitFor([&]() -> HWND {
    HWND list = gui::FindDescendant(main, L"SysListView32", IDC_PANE_VERSIONS);
    return list && IsWindowVisible(list) ? list : nullptr;
  });
  ASSERT_NE(versions, nullptr);
  // Four columns are read; the checks use the version name, the old file's path and, for 1.0, its
  // size.
  const auto rows = gui::ReadListView(versions, 4);
  ASSERT_EQ(rows.size(), 2u);
  // Rows come in version order, 1.0 then 1.1, and each names that version's own copy of app.exe.
  EXPECT_EQ(rows[0][0], "1.0");
  EXPECT_EQ(rows[0][1], Folder("1.0") + "\\app.exe");
  EXPECT_EQ(rows[0][3], FormatSize(30000));
  EXPECT_EQ(rows[1][0], "1.1");
  EXPECT_EQ(rows[1][1], Folder("1.1") + "\\app.exe");
  {
    const ScreenPicture picture = gui::TakePhotograph(main, "builder-detail-old-versions");
    ASSERT_FALSE(picture.Empty());
    // The heading is looked up under the list's parent, and its middle must have the button-face
    // colour.
    HWND heading = GetDlgItem(GetParent(versions), IDC_PANE_VERSIONS_HEADING);
    EXPECT_EQ(gui::WindowText(heading), "Old Versions");
    EXPECT_EQ(MiddleOf(picture, main, heading), GetSysColor(COLOR_BTNFACE)) << "the heading's band";
  }

  // Edit Patch Item: data.txt of 1.1 is the same as 1.0's; the row is left out.
  const gui::TreeItemView* data = FindItem(items, "data.txt", 2);
  ASSERT_NE(data, nullptr);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(data->item));
  // Edit Item turns on only once the selection has reached the builder, so the key is sent after
  // that.
  ASSERT_TRUE(WaitUntil([&] { return (State(main, "ID_EditItem") & kEnabled) != 0; }));
  // Enter is posted, not sent, because it opens a modal dialog and a sent message would not return
  // until that dialog closed. The key-up lParam 0xC0000001 has a repeat count of 1 and the
  // previous-state and transition bits set, as a real release does.
  PostMessageW(tree, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(tree, WM_KEYUP, VK_RETURN, 0xC0000001);
  HWND edit = WaitForDialog(builder->Id(), main, "Edit Patch Item - Patch Action: Update");
  ASSERT_NE(edit, nullptr);
  page = WaitFor([&] { return VisiblePage(edit, IDC_PAGE_FURTHER_LIST); });
  ASSERT_NE(page, nullptr);
  further = GetDlgItem(page, IDC_PAGE_FURTHER_LIST);
  // Each extra version shows as "name: file"; 1.1's data.txt is listed even though it equals
  // 1.0's.
  EXPECT_EQ(gui::ReadList(further),
            std::vector<std::string>{"1.1: " + Folder("1.1") + "\\data.txt"});
  EXPECT_EQ(gui::ControlText(page, IDC_PAGE_OLD), Folder("1.0") + "\\data.txt");
  // The row is selected first because the remove link acts on the selection.
  SendMessageW(further, LB_SETCURSEL, 0, 0);
  ClickLink(page, IDC_PAGE_FURTHER_REMOVE);
  EXPECT_TRUE(WaitUntil([&] {
    return gui::ReadList(further) ==
           std::vector<std::string>{"1.1: (none: this version lacks the file)"};
  }));
  {
    const ScreenPicture picture = gui::TakePhotograph(edit, "builder-edit-item-old-versions");
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(MiddleOf(picture, edit, further), GetSysColor(COLOR_WINDOW)) << "the list's own face";
  }
  // The next command is sent only after the dialog window has gone.
  Press(edit, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(edit); }));

  // The properties rename the second version.
  Command(main, "ID_PatcherOptions");
  HWND properties = WaitForDialog(builder->Id(), main, "Patch Set Properties");
  ASSERT_NE(properties, nullptr);
  HWND general = WaitFor([&] { return VisiblePage(properties, IDC_PROP_FURTHER_LIST); });
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(gui::ControlText(general, IDC_PROP_OLDNAME), "1.0");
  EXPECT_EQ(gui::ReadList(GetDlgItem(general, IDC_PROP_FURTHER_LIST)),
            std::vector<std::string>{"1.1"});
  EXPECT_EQ(gui::ControlText(general, IDC_PROP_FURTHER_NAME), "1.1");
  // Typing in the name box renames the selected entry in the list as the text changes, with no
  // button pressed.
  Type(general, IDC_PROP_FURTHER_NAME, "1.1 SP");
  EXPECT_TRUE(WaitUntil([&] {
    return gui::ReadList(GetDlgItem(general, IDC_PROP_FURTHER_LIST)) ==
           std::vector<std::string>{"1.1 SP"};
  }));
  EXPECT_TRUE(gui::Photograph(properties, "builder-properties-old-versions"));
  Press(properties, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return StatusBarText(main) == "Patch set properties updated."; }));

  Command(main, "ID_SavePatchSet");
  // rfind with position 0 can match only at the start, so this tests whether the status begins
  // with the text.
  ASSERT_TRUE(WaitUntil([&] { return StatusBarText(main).rfind("Patch set saved to:", 0) == 0; }));
  CPatchSet saved;
  saved.PathFileName = setFile;
  ASSERT_TRUE(saved.LoadFromFile());
  EXPECT_EQ(saved.OldVersionName, "1.0");
  // The saved file keeps the new name, the five items, and one extra old file per extra version
  // for each item.
  EXPECT_EQ(saved.ExtraOldVersionNames, std::vector<std::string>{"1.1 SP"});
  EXPECT_EQ(saved.Items.Count(), 5);
  EXPECT_EQ(saved.Items.Item(ItemKey("{app}", "app.exe"))->ExtraOldFilenames,
            std::vector<std::string>{Folder("1.1") + "\\app.exe"});
  // The removed row is saved as an empty file name, which is still one entry for the one extra
  // version.
  EXPECT_EQ(saved.Items.Item(ItemKey("{app}", "data.txt"))->ExtraOldFilenames,
            std::vector<std::string>{""});

  Command(main, "ID_BuildPatcher");
  // The pane's last line, not the status bar (whose text the pointer's place may change).
  ASSERT_TRUE(WaitUntil([&] { return StatusHas(main, "Done building"); }, 120000));
  // The builder is closed by message and must exit with 0; value_or supplies a non-zero number so
  // that a missing exit code also fails.
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(builder->Wait().value_or(12345), 0u);

  // Each old version, and data.txt of 1.1 found as 1.0's, reaches the new one.
  for (const auto& [name, installed] : {std::pair{"1.0", first_}, std::pair{"1.1", second_}}) {
    const std::string target = dir_.File(std::string("installed-") + name);
    WriteTree(target, installed);
    EXPECT_EQ(RunCommandLine("\"" + dir_.File("versions-patch.exe") + "\" /S /D=\"" + target + "\"",
                             dir_.File("errors.txt")),
              0)
        << name;
    EXPECT_EQ(ReadTree(target), new_) << name;
  }
}

}  // namespace
}  // namespace mw::test
