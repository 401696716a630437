// MwBuilder.exe doing its whole job by hand, driven from outside: items made
// through the Add Items wizard (an update, an add, a remove and a folder
// comparison), one moved with Edit Item, the output file set in the
// properties, the set saved and built, and the patcher turning a copy of the
// old folder into the new one. Also the Options dialog's recent-files size
// and the help file. Screenshots go to $MW_ARTEFACTS.
#include <windows.h>

#include <commctrl.h>

#include <cstring>

#include "platform/cache_files.h"
#include "unit/win32/builder_dialogs_driver.h"
#include "unit/win32/update_wizard_fixture.h"

namespace mw::test {
namespace {

// Fixture for tests that drive the real MwBuilder.exe: on top of BuilderTest it writes an old and
// a new folder whose differences give each kind of patch item, plus an empty set for the dialogs
// to fill.
class BuilderDialogsTest : public BuilderDialogsDriver {
 protected:
  void SetUp() override {
    // The base SetUp runs first, so each test starts from a fresh settings branch, the saved
    // sample set and no builder log.
    BuilderTest::SetUp();
    // README has no dot in its name, so the folder comparison's "*.*" filter leaves it out; it is
    // the same in both trees, so the patched folder still matches.
    oldTree_ = {{"main.exe", Bytes(1, 40000)},
                {"obsolete.txt", "obsolete\r\n"},
                {"data\\a.txt", Bytes(2, 3000)},
                {"data\\b.txt", "gone\r\n"},
                {"data\\README", "read me\r\n"},
                {"data\\sub\\d.bin", Bytes(3, 9000)}};
    // Each change below maps to one item: main.exe and data\a.txt are updated, extra.dll and
    // data\c.txt are added, obsolete.txt and data\b.txt are removed, and data\sub\d.bin is
    // updated.
    newTree_ = oldTree_;
    // Replaces the 200 bytes at offset 500 with other content, so main.exe differs in the middle
    // rather than only at its end.
    newTree_["main.exe"].replace(500, 200, Bytes(4, 300));
    newTree_["extra.dll"] = Bytes(5, 7000);
    newTree_.erase("obsolete.txt");
    newTree_["data\\a.txt"] += "changed\r\n";
    newTree_.erase("data\\b.txt");
    newTree_["data\\c.txt"] = "new\r\n";
    // XOR with 0x33 always changes the byte, because 0x33 is not zero, so d.bin differs from its
    // old copy by exactly one byte.
    newTree_["data\\sub\\d.bin"][10] ^= 0x33;
    // Both trees go to disk under the test's temporary folder; the wizard reads files from "old"
    // and "new".
    WriteTree(dir_.File("old"), oldTree_);
    WriteTree(dir_.File("new"), newTree_);
    // An empty set to start from: everything in it is made through the dialogs.
    CPatchSet empty;
    // The builder opens this file from its command line, so it must exist before Start.
    empty.PathFileName = dir_.File("made.pts");
    ASSERT_TRUE(empty.SaveToFile());
  }


  // Full path of a file in the old folder, used both as text typed into the dialogs and in the
  // expected status lines.
  std::string Old(const std::string& relative) { return dir_.File("old") + "\\" + relative; }
  std::string New(const std::string& relative) { return dir_.File("new") + "\\" + relative; }

  // Keyed by path relative to the folder; newTree_ is the result the built patcher must produce
  // from a copy of oldTree_.
  mw::Tree oldTree_, newTree_;
};

TEST_F(BuilderDialogsTest, APatchSetMadeThroughTheDialogsBuildsAWorkingPatcher) {
  const std::string setFile = dir_.File("made.pts");
  // The path is quoted so that a temporary folder with spaces stays one argument.
  auto builder = Start("\"" + setFile + "\"");
  HWND main = builder->MainWindow(kMainClass);
  ASSERT_NE(main, nullptr);
  HWND tree = Tree(main);

  // An update item; the file name follows the low-version file.
  HWND wizard = OpenWizard(*builder, main);
  ASSERT_NE(wizard, nullptr);
  // Chooses the item type on the wizard and returns the details page that holds the given control,
  // or null when that page does not show.
  HWND page = WizardDetails(wizard, IDC_TYPE_UPDATE, IDC_PAGE_OLD);
  ASSERT_NE(page, nullptr);
  Type(page, IDC_PAGE_OLD, Old("main.exe"));
  Type(page, IDC_PAGE_NEW, New("main.exe"));
  // The name is filled in by the builder after the old file is typed, so it is polled rather than
  // read once.
  EXPECT_TRUE(WaitUntil([&] { return gui::ControlText(page, IDC_PAGE_NAME) == "main.exe"; }));
  EXPECT_EQ(gui::ControlText(page, IDC_PAGE_DEST), "{app}");
  // The whole desktop is photographed so that the shot shows the wizard over the main window.
  EXPECT_TRUE(gui::Photograph(GetDesktopWindow(), "builder-wizard-over-main"));
  Finish(wizard);

  // An add item, put first into a folder of its own (Edit Item moves it below).
  wizard = OpenWizard(*builder, main);
  page = WizardDetails(wizard, IDC_TYPE_ADD, IDC_PAGE_NEW);
  ASSERT_NE(page, nullptr);
  Type(page, IDC_PAGE_NEW, New("extra.dll"));
  // The destination {app}\tmp makes a "tmp" folder node directly below {app}, with extra.dll one
  // level deeper.
  Type(page, IDC_PAGE_DEST, "{app}\\tmp");
  Finish(wizard);

  // A remove item.
  wizard = OpenWizard(*builder, main);
  // A remove item has no files, so its details page is found by the name control.
  page = WizardDetails(wizard, IDC_TYPE_REMOVE, IDC_PAGE_NAME);
  ASSERT_NE(page, nullptr);
  Type(page, IDC_PAGE_DEST, "{app}");
  Type(page, IDC_PAGE_NAME, "obsolete.txt");
  Finish(wizard);
  // The new item is the selected node.
  ASSERT_TRUE(WaitUntil([&] {
    const auto now = gui::ReadTree(tree);
    // Levels go one deeper per folder: a file directly below {app} is level 2, one in {app}\data
    // is 3 and one in {app}\data\sub is 4.
    const gui::TreeItemView* added = FindItem(now, "obsolete.txt", 2);
    return added && reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) ==
                        added->item;
  }));

  // A folder comparison below {app}\data; README has no dot, so "*.*" leaves it out.
  wizard = OpenWizard(*builder, main);
  // A folder comparison's page is the one with the file name filter.
  page = WizardDetails(wizard, IDC_TYPE_FOLDER, IDC_PAGE_FILTER);
  ASSERT_NE(page, nullptr);
  Type(page, IDC_PAGE_OLD, Old("data"));
  Type(page, IDC_PAGE_NEW, New("data"));
  Type(page, IDC_PAGE_DEST, "{app}\\data");
  EXPECT_EQ(gui::ControlText(page, IDC_PAGE_FILTER), "*.*");
  Finish(wizard);
  // The final line is awaited first; reading the list earlier could catch the comparison half
  // done.
  ASSERT_TRUE(WaitUntil([&] { return StatusHas(main, "Finished adding patch items."); }));
  const std::vector<std::string> lines = gui::ReadList(StatusList(main));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "Adding patch items...");
  // Updated and removed files are reported by their old path and added files by their new path.
  EXPECT_TRUE(StatusHas(main, "Added an 'update file' patch item for file pair '" + Old("data\\a.txt")));
  EXPECT_TRUE(StatusHas(main, "Added a 'remove file' patch item for '" + Old("data\\b.txt") + "'"));
  EXPECT_TRUE(StatusHas(main, "Added an 'add file' patch item for '" + New("data\\c.txt") + "'"));
  // The filter note comes last: README is the only file without a dot, so the count is 1.
  EXPECT_EQ(lines.back(), "The file name filter '*.*' left out 1 file: README.");
  EXPECT_TRUE(gui::Photograph(main, "builder-status-after-comparison"));

  // This snapshot also supplies extra.dll's node for Edit Item below, which stays valid until the
  // tree is rebuilt.
  std::vector<gui::TreeItemView> items = gui::ReadTree(tree);
  EXPECT_NE(FindItem(items, "main.exe", 2), nullptr);
  EXPECT_NE(FindItem(items, "obsolete.txt", 2), nullptr);
  EXPECT_NE(FindItem(items, "tmp", 2), nullptr);
  EXPECT_NE(FindItem(items, "a.txt", 3), nullptr);
  EXPECT_NE(FindItem(items, "d.bin", 4), nullptr);
  // README is absent at the level where the other files from data sit, as the filter left it out.
  EXPECT_EQ(FindItem(items, "README", 3), nullptr);

  // Edit Item: extra.dll moves from {app}\tmp to {app}; the emptied folder goes.
  const gui::TreeItemView* extra = FindItem(items, "extra.dll", 3);
  ASSERT_NE(extra, nullptr);
  // Selecting through TVM_SELECTITEM makes the tree notify the window as a user's click would.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(extra->item));
  // The command states follow the selection asynchronously, so Edit Item is awaited before the key
  // is sent.
  ASSERT_TRUE(WaitUntil([&] { return (State(main, "ID_EditItem") & kEnabled) != 0; }));
  // Enter on the selected item, as a user edits it from the tree.
  PostMessageW(tree, WM_KEYDOWN, VK_RETURN, 1);
  // 0xC0000001 sets the repeat count to 1 and the previous-state and transition bits, as for a
  // real key release.
  PostMessageW(tree, WM_KEYUP, VK_RETURN, 0xC0000001);
  // The caption names the item's action, so an add item gives "Add".
  HWND edit = WaitForDialog(builder->Id(), main, "Edit Patch Item - Patch Action: Add");
  ASSERT_NE(edit, nullptr);
  page = WaitFor([&] { return VisiblePage(edit, IDC_PAGE_NEW); });
  ASSERT_NE(page, nullptr);
  // The dialog opens with the item's stored values, including the {app}\tmp destination from the
  // wizard.
  EXPECT_EQ(gui::ControlText(page, IDC_PAGE_NEW), New("extra.dll"));
  EXPECT_EQ(gui::ControlText(page, IDC_PAGE_DEST), "{app}\\tmp");
  EXPECT_TRUE(gui::Photograph(edit, "builder-edit-item"));
  Type(page, IDC_PAGE_DEST, "{app}");
  Press(edit, IDOK);
  // After OK extra.dll sits directly below {app}, and the tmp folder, now empty, is dropped from
  // the tree.
  ASSERT_TRUE(WaitUntil([&] {
    items = gui::ReadTree(tree);
    return FindItem(items, "extra.dll", 2) != nullptr && FindItem(items, "tmp", 2) == nullptr;
  }));

  // The properties: the output file completed to .exe.
  Command(main, "ID_PatcherOptions");
  HWND properties = WaitForDialog(builder->Id(), main, "Patch Set Properties");
  ASSERT_NE(properties, nullptr);
  HWND general = WaitFor([&] { return VisiblePage(properties, IDC_PROP_OUTPUT); });
  ASSERT_NE(general, nullptr);
  // Typed without an extension; the saved set holds it completed to made-patch.exe.
  Type(general, IDC_PROP_OUTPUT, dir_.File("made-patch"));
  Press(properties, IDOK);
  // On failure the current status bar text is printed to show where the builder stopped.
  ASSERT_TRUE(WaitUntil([&] { return StatusBarText(main) == "Patch set properties updated."; }))
      << StatusBarText(main);

  Command(main, "ID_SavePatchSet");
  // rfind with position 0 only matches at the start, so this is a prefix test on the status bar
  // text.
  ASSERT_TRUE(WaitUntil([&] { return StatusBarText(main).rfind("Patch set saved to:", 0) == 0; }))
      << StatusBarText(main);
  // The set is loaded from disk so the check covers what was saved, not the builder's memory.
  CPatchSet saved;
  saved.PathFileName = setFile;
  ASSERT_TRUE(saved.LoadFromFile());
  EXPECT_EQ(saved.OutputFile, dir_.File("made-patch.exe"));
  // Seven items: main.exe, a.txt and d.bin updates, extra.dll and c.txt adds, obsolete.txt and
  // b.txt removes; README was filtered out.
  EXPECT_EQ(saved.Items.Count(), 7);
  // Items are looked up by destination and name, so the moved item is found only under its new
  // destination {app}.
  const auto moved = saved.Items.Item(ItemKey("{app}", "extra.dll"));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->PatchAction, kActionAdd);
  // d.bin is found under {app}\data\sub, so the folder comparison went into the subfolder.
  const auto d = saved.Items.Item(ItemKey("{app}\\data\\sub", "d.bin"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->PatchAction, kActionUpdate);

  Command(main, "ID_BuildPatcher");
  // A build can take a while, so this wait gets 120 seconds.
  ASSERT_TRUE(WaitUntil([&] { return StatusBarText(main) == "Build finished."; }, 120000))
      << StatusBarText(main);
  PostMessageW(main, WM_CLOSE, 0, 0);
  // value_or turns a missing exit code into 12345, so a builder that never exits fails this check
  // instead of throwing.
  EXPECT_EQ(builder->Wait().value_or(12345), 0u);

  // The patcher works on a fresh copy of the old folder, so the old folder itself stays as it was.
  const std::string target = dir_.File("installed");
  WriteTree(target, oldTree_);
  // /S runs the patcher silently and /D names the folder to patch; errors go to errors.txt.
  EXPECT_EQ(RunCommandLine("\"" + dir_.File("made-patch.exe") + "\" /S /D=\"" + target + "\"",
                           dir_.File("errors.txt")),
            0);
  // The whole folder is compared, so any file left behind, missing or still different fails the
  // test.
  EXPECT_EQ(ReadTree(target), newTree_);
}

// A setting as text: a string without its terminator, a number in decimal.
std::string Setting(const std::string& name) {
  // Values come from ReadBranch as "type:data", keyed by path below the builder's key.
  const auto settings = BuilderSettings();
  const auto found = settings.find(name);
  if (found == settings.end()) return "(none)";
  const std::string& value = found->second;
  // The type number contains no colon, so the first colon ends it.
  const std::string data = value.substr(value.find(':') + 1);
  // Type 4 is REG_DWORD; its four bytes are copied into a DWORD in the machine's byte order, so
  // bytes 00 02 00 00 give "512".
  if (value.rfind("4:", 0) == 0 && data.size() == 4) {
    DWORD number = 0;
    std::memcpy(&number, data.data(), 4);
    return std::to_string(number);
  }
  // Strings are cut at the first NUL, which drops the terminator stored with the value: "1:5" plus
  // a NUL gives "5".
  return data.substr(0, data.find('\0'));
}

void RequestCloseAndWait(gui::Launch& builder, HWND main) {
  // Posts rather than sends, so the builder closes on its own thread while the test waits for its
  // exit code.
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(builder.Wait().value_or(12345), 0u);
}

TEST_F(BuilderDialogsTest, OptionsMruSizeReachesTheRecentFilesListAndTheLogSizeIsStored) {
  // Values are stored as text (REG_SZ) through SetBuilderSetting, even the numbers.
  SetBuilderSetting("Settings\\MRU", "MRUEntries", "10");
  SetBuilderSetting("MRU Files", "Count", "8");
  for (int i = 1; i <= 8; ++i) {
    char name[16];
    // "%03d" pads to three digits, giving File001 to File008.
    std::snprintf(name, sizeof name, "File%03d", i);
    SetBuilderSetting("MRU Files", name, "C:\\sets\\set" + std::to_string(i) + ".pts");
  }
  auto builder = Start("\"" + dir_.File("made.pts") + "\"");
  HWND main = builder->MainWindow(kMainClass);
  ASSERT_NE(main, nullptr);
  // The recent-files entry is shown only while the list has entries, and eight are stored above.
  ASSERT_TRUE(WaitUntil([&] { return (State(main, "ID_RecentFiles") & kVisible) != 0; }));

  Command(main, "ID_Configure");
  HWND options = WaitForDialog(builder->Id(), main, "Configure Mendwell 2001");
  ASSERT_NE(options, nullptr);
  HWND mru = WaitFor([&] { return PageWith(options, IDC_OPT_MRU, false); });
  ASSERT_NE(mru, nullptr);
  // A wParam of -1 searches the whole combo list and selects the first entry that begins with "5".
  SendDlgItemMessageW(mru, IDC_OPT_MRU, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(L"5"));
  // A log size out of range is stored as the default; the error log reads
  // it at its next entry.
  HWND errors = PageWith(options, IDC_OPT_LOGSIZE, false);
  ASSERT_NE(errors, nullptr);
  Type(errors, IDC_OPT_LOGSIZE, "20000");
  Press(options, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(options); }));
  EXPECT_EQ(Setting("Settings\\EH\\LogFileSize"), "512");
  // Lowering the size to 5 trims the stored list: Count becomes 5, File005 is the last kept and
  // File006 is removed.
  EXPECT_EQ(Setting("Settings\\MRU\\MRUEntries"), "5");
  EXPECT_EQ(Setting("MRU Files\\Count"), "5");
  EXPECT_EQ(Setting("MRU Files\\File005"), "C:\\sets\\set5.pts");
  EXPECT_EQ(Setting("MRU Files\\File006"), "(none)");
  // Five files remain, so the recent-files entry stays visible.
  EXPECT_NE(State(main, "ID_RecentFiles") & kVisible, 0);

  // Clearing the list empties the menu at once: the recent-files entry goes.
  Command(main, "ID_Configure");
  options = WaitForDialog(builder->Id(), main, "Configure Mendwell 2001");
  ASSERT_NE(options, nullptr);
  HWND clear = WaitFor([&] { return PageWith(options, IDC_OPT_CLEARMRU, false); });
  ASSERT_NE(clear, nullptr);
  Press(clear, IDC_OPT_CLEARMRU);
  // The menu is checked while the dialog is still open, so clearing takes effect before OK or
  // Cancel.
  ASSERT_TRUE(WaitUntil([&] { return (State(main, "ID_RecentFiles") & kVisible) == 0; }));
  Press(options, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(options); }));
  RequestCloseAndWait(*builder, main);
}

TEST_F(BuilderDialogsTest, ASecondBuildOfAnUnchangedSetComesFromTheCacheUntilOptionsTurnItOff) {
  // What the user's cache holds afterwards is this test's alone.
  const std::string cache = platform::UserCacheFolder();
  for (const auto& file : platform::ListStampedFiles(cache)) {
    platform::RemoveFile(cache + "\\" + file.name);
  }
  // set_ is the sample set saved by BuilderTest::SetUp.
  auto builder = Start("\"" + set_.PathFileName + "\"");
  HWND main = builder->MainWindow(kMainClass);
  ASSERT_NE(main, nullptr);
  const std::string patcher = dir_.File("sample.exe");
  // Builds through the Build command and returns the patcher's bytes. The
  // patcher is removed first: once it is there again and Build is enabled,
  // the pane holds this build's lines.
  const auto build = [&] {
    // Removing the patcher first lets FileExists prove that this build wrote it.
    platform::RemoveFile(patcher);
    EXPECT_TRUE(WaitUntil([&] { return (State(main, "ID_BuildPatcher") & kEnabled) != 0; }));
    Command(main, "ID_BuildPatcher");
    EXPECT_TRUE(WaitUntil(
        [&] {
          return platform::FileExists(patcher) &&
                 (State(main, "ID_BuildPatcher") & kEnabled) != 0 &&
                 StatusHas(main, "Done building");
        },
        60000));
    // "<missing>" stands in when the file cannot be read, so comparing builds then fails visibly.
    return platform::ReadWholeFile(patcher).value_or("<missing>");
  };
  // The pane's line about the cache ("" when it has none).
  const auto cacheLine = [&] {
    for (const std::string& line : gui::ReadList(StatusList(main))) {
      if (line.find("came from the cache") != std::string::npos) return line;
    }
    // An empty string means no cache line, as after a build with the cache turned off.
    return std::string();
  };

  // The sample set has two updates and an add.
  const std::string cold = build();
  EXPECT_EQ(cacheLine(), "0 of 3 differences came from the cache.");
  EXPECT_EQ(platform::ListStampedFiles(cache).size(), 3u);
  // The second build takes all three from the cache and must give byte-for-byte the same patcher.
  const std::string warm = build();
  EXPECT_EQ(cacheLine(), "3 of 3 differences came from the cache.");
  EXPECT_TRUE(warm == cold) << "a build from the cache made another patcher";
  EXPECT_TRUE(gui::Photograph(main, "builder-build-from-cache"));

  Command(main, "ID_Configure");
  HWND options = WaitForDialog(builder->Id(), main, "Configure Mendwell 2001");
  ASSERT_NE(options, nullptr);
  HWND general = WaitFor([&] { return PageWith(options, IDC_OPT_BUILDCACHE, false); });
  ASSERT_NE(general, nullptr);
  // The cache is on by default in a fresh settings branch.
  EXPECT_EQ(SendDlgItemMessageW(general, IDC_OPT_BUILDCACHE, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(gui::Photograph(options, "builder-options-build-cache"));
  SendDlgItemMessageW(general, IDC_OPT_BUILDCACHE, BM_SETCHECK, BST_UNCHECKED, 0);
  Press(options, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(options); }));
  // The setting is stored as the text "False", not as a number.
  EXPECT_EQ(Setting("Settings\\Actions\\UseBuildCache"), "False");

  // With the cache off the pane has no cache line at all, and the patcher is still the same as the
  // first build's.
  const std::string uncached = build();
  EXPECT_EQ(cacheLine(), "");
  EXPECT_TRUE(uncached == cold) << "a build without the cache made another patcher";
  RequestCloseAndWait(*builder, main);
}

TEST_F(BuilderDialogsTest, EachDialogReopensWhereItWasClosed) {
  struct Case {
    const char* command;
    const char* caption;
  };
  // Each command opens one dialog, found by its caption.
  const Case cases[] = {{"ID_AddItems", "Add Items"},
                        {"ID_PatcherOptions", "Patch Set Properties"},
                        {"ID_Configure", "Configure Mendwell 2001"}};
  auto builder = Start("\"" + dir_.File("made.pts") + "\"");
  HWND main = builder->MainWindow(kMainClass);
  ASSERT_NE(main, nullptr);
  int place = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Command(main, c.command);
    HWND dialog = WaitForDialog(builder->Id(), main, c.caption);
    ASSERT_NE(dialog, nullptr);
    // Each dialog gets its own spot, as place counts up after use: (37, 29), then (57, 39), then
    // (77, 49), so a dialog reopening at another one's spot fails.
    const int left = 37 + 20 * place, top = 29 + 10 * place++;
    // Only the position changes; size and z-order stay, and the dialog is not activated.
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The move is awaited, so the dialog is closed only after it has reached the spot.
    ASSERT_TRUE(WaitUntil([&] {
      RECT r{};
      GetWindowRect(dialog, &r);
      return r.left == left && r.top == top;
    }));
    // Closed with Cancel, so the position is kept even when the dialog's changes are dropped.
    Press(dialog, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));

    Command(main, c.command);
    dialog = WaitForDialog(builder->Id(), main, c.caption);
    ASSERT_NE(dialog, nullptr);
    RECT again{};
    GetWindowRect(dialog, &again);
    EXPECT_EQ(again.left, left);
    EXPECT_EQ(again.top, top);
    Press(dialog, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  }
  RequestCloseAndWait(*builder, main);
}

// State shared with MatchCaption through EnumWindows' parameter; found stays null until a match.
struct CaptionSearch {
  DWORD process;
  std::string caption;
  HWND found;
};

// Returning FALSE stops EnumWindows at the first visible window of the process with the exact
// caption.
BOOL CALLBACK MatchCaption(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<CaptionSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->process && IsWindowVisible(window) &&
      gui::WindowText(window) == search->caption) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of the process with this caption.
HWND FindCaptioned(DWORD process, const std::string& caption) {
  CaptionSearch search{process, caption, nullptr};
  // EnumWindows only visits top-level windows, so child controls with the same text never match.
  EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST_F(BuilderDialogsTest, HelpContentsOpensTheHelpFileOrSaysItIsMissing) {
  const std::string helpFile = platform::ProgramFolder() + "\\Mendwell.chm";
  // The help file made by the build, copied beside the program for the second half of the test.
  const std::string built = platform::ProgramFolder() + "\\..\\help\\Mendwell.chm";
  ASSERT_TRUE(platform::FileExists(built)) << "the build made no help file: " << built;

  // Without the help file beside the program: a message, not silence.
  platform::RemoveFile(helpFile);
  {
    auto builder = Start("\"" + dir_.File("made.pts") + "\"");
    HWND main = builder->MainWindow(kMainClass);
    ASSERT_NE(main, nullptr);
    Command(main, "ID_Contents");
    // Waits for a message box over main containing the text, answers it with OK and returns its
    // text.
    const auto said = gui::AnswerBox(builder->Id(), main, "could not be found", IDOK);
    ASSERT_TRUE(said.has_value()) << "no message about the missing help file";
    // The message names the full path where the help file was looked for.
    EXPECT_NE(said->find(helpFile), std::string::npos) << *said;
    // A dialog's Help button says it too, over the dialog.
    Command(main, "ID_Configure");
    HWND options = WaitForDialog(builder->Id(), main, "Configure Mendwell 2001");
    ASSERT_NE(options, nullptr);
    Press(options, IDC_DLG_HELP);
    EXPECT_TRUE(gui::AnswerBox(builder->Id(), options, "could not be found", IDOK).has_value());
    Press(options, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(options); }));
    RequestCloseAndWait(*builder, main);
  }

  // FALSE lets the copy overwrite an existing file.
  ASSERT_TRUE(CopyFileA(built.c_str(), helpFile.c_str(), FALSE));
  {
    auto builder = Start("\"" + dir_.File("made.pts") + "\"");
    HWND main = builder->MainWindow(kMainClass);
    ASSERT_NE(main, nullptr);
    // The properties dialog's Help button opens the help window over the dialog.
    Command(main, "ID_PatcherOptions");
    HWND properties = WaitForDialog(builder->Id(), main, "Patch Set Properties");
    ASSERT_NE(properties, nullptr);
    Press(properties, IDC_DLG_HELP);
    // The help window is a top-level window of the builder's process, found by its caption.
    HWND topic = WaitFor([&] { return FindCaptioned(builder->Id(), "Quiverly Mendwell 2001 Help"); });
    EXPECT_NE(topic, nullptr) << "no help window from the dialog's Help button";
    if (topic) PostMessageW(topic, WM_CLOSE, 0, 0);
    // A missing help window was already reported above, so the wait passes at once when topic is
    // null.
    EXPECT_TRUE(WaitUntil([&] { return !topic || !IsWindow(topic); }));
    Press(properties, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(properties); }));

    Command(main, "ID_Contents");
    HWND help = WaitFor([&] { return FindCaptioned(builder->Id(), "Quiverly Mendwell 2001 Help"); });
    EXPECT_NE(help, nullptr) << "no help window";
    if (help) {
      EXPECT_TRUE(gui::Photograph(help, "builder-help-contents"));
    }
    RequestCloseAndWait(*builder, main);
  }
  // The copy is removed, so the program folder ends without a help file, as it was at the start of
  // the first half.
  platform::RemoveFile(helpFile);
}

}  // namespace
}  // namespace mw::test
