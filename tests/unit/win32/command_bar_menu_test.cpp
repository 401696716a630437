// The command bar in a frame window: menu captions with their keys, states
// applied to menus and buttons, the recent-files submenu, refused clicks of
// disabled tools, keys, and the popup menus.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/app/command_states.h"
#include "core/app/command_table.h"
#include "programs/win/message_loop.h"
#include "unit/win32/command_bar_frame.h"

namespace mw::test {
namespace {

// The id must be in the command table, since FindCommand's result is used without a check; menus,
// toolbars and WM_COMMAND carry this number.
int Number(std::string_view id) { return app::FindCommand(id)->number; }

// The entries of a menu as shown: text, or "-" for a separator.
std::vector<std::wstring> Entries(HMENU menu) {
  // Items are read by position, so a submenu entry such as Recent Files appears with its caption.
  // The buffer holds 255 characters plus a terminator, and the text keeps its & marks and the tab
  // before the key.
  std::vector<std::wstring> entries;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = 255;
    GetMenuItemInfoW(menu, i, TRUE, &item);
    // Separators have no text, so they become "-" for comparison.
    entries.push_back(item.fType & MFT_SEPARATOR ? L"-" : text);
  }
  return entries;
}

// GetMenuState returns the item's flags, MF_GRAYED and MF_CHECKED among them; for an id the menu
// lacks it returns -1, which has every bit set.
UINT MenuState(HMENU menu, std::string_view id) {
  return GetMenuState(menu, Number(id), MF_BYCOMMAND);
}

class CommandBarMenuTest : public ::testing::Test {
 protected:
  // An ASSERT in SetUp ends the test at once if the frame or the bar cannot be created.
  void SetUp() override { ASSERT_TRUE(frame.Open()); }

  // Positions follow the menu bar: 0 File, 1 Edit, 2 View, 3 Build.
  HMENU Menu(int position) { return GetSubMenu(frame.bar.MenuBar(), position); }

  CommandBarFrame frame;
};

TEST_F(CommandBarMenuTest, MenuBarShowsCaptionsWithTheirKeys) {
  // The bar's menu is attached to the frame as its window menu.
  EXPECT_EQ(GetMenu(frame.Window()), frame.bar.MenuBar());
  EXPECT_EQ(
      Entries(frame.bar.MenuBar()),
      (std::vector<std::wstring>{L"&File", L"&Edit", L"&View", L"&Build", L"&Tools", L"&Help"}));
  EXPECT_EQ(
      Entries(Menu(0)),
      (std::vector<std::wstring>{L"&New Patch Set\tCtrl+N", L"&Open Patch Set\tCtrl+O", L"-",
                                 L"&Save Patch Set\tCtrl+S", L"Save Patch Set &As...\tCtrl+Shift+S",
                                 L"-", L"&Patch Set Properties\tAlt+Enter", L"-", L"Recent &Files",
                                 L"-", L"E&xit\tAlt+F4"}));
  EXPECT_EQ(Entries(Menu(1)),
            (std::vector<std::wstring>{L"&Add Items\tIns", L"&Edit Item\tEnter", L"-",
                                       L"Rena&me Folder\tF2", L"-", L"&Delete\tDel"}));
  EXPECT_EQ(Entries(Menu(3)),
            (std::vector<std::wstring>{L"&Test Files Availability", L"-",
                                       L"&Build the 'Mendwell Update Wizard'\tF7",
                                       L"&Stop Build\tEsc", L"-", L"Open the Output Folder",
                                       L"&Run the 'Mendwell Update Wizard'\tF5"}));
  // View's first entry is the toolbar submenu, whose checks follow the toolbars shown.
  EXPECT_EQ(
      Entries(GetSubMenu(Menu(2), 0)),
      (std::vector<std::wstring>{L"&Standard", L"&Edit", L"&Build", L"-", L"&Customize Toolbars"}));
  EXPECT_EQ(Entries(frame.bar.PopupMenu("ID_CodeNode")),
            (std::vector<std::wstring>{L"&Add Items\tIns", L"&Edit Item\tEnter", L"-",
                                       L"&Delete\tDel", L"-", L"Arrange Icons"}));
  // Only node popups exist; a top-level caption id gives no popup.
  EXPECT_EQ(frame.bar.PopupMenu("ID_File"), nullptr);
}

TEST_F(CommandBarMenuTest, ApplySetsMenusAndButtonsAndOnlyWhatDiffers) {
  // With a folder selected, Save is greyed while Rename is on. orderByExtension checks Sort by
  // Type, and the hidden Edit toolbar clears its check.
  app::CommandContext context;
  context.selection = app::SelectedNode::kFolder;
  context.orderByExtension = true;
  context.editToolbarVisible = false;
  frame.bar.Apply(app::ComputeCommandStates(context));
  HWND standard = frame.bar.ToolbarWindow("Standard");
  HWND edit = frame.bar.ToolbarWindow("Edit");
  EXPECT_TRUE(MenuState(Menu(0), "ID_SavePatchSet") & MF_GRAYED);
  EXPECT_FALSE(SendMessageW(standard, TB_ISBUTTONENABLED, Number("ID_SavePatchSet"), 0));
  EXPECT_FALSE(MenuState(Menu(1), "ID_Rename") & MF_GRAYED);
  EXPECT_TRUE(SendMessageW(edit, TB_ISBUTTONENABLED, Number("ID_Rename"), 0));
  EXPECT_TRUE(MenuState(Menu(1), "ID_EditItem") & MF_GRAYED);
  EXPECT_TRUE(MenuState(Menu(2), "ID_SortbyType") & MF_CHECKED);
  EXPECT_FALSE(MenuState(Menu(2), "ID_SortbyName") & MF_CHECKED);
  EXPECT_TRUE(MenuState(Menu(2), "ID_TbrStandard") & MF_CHECKED);
  EXPECT_FALSE(MenuState(Menu(2), "ID_TbrEdit") & MF_CHECKED);
  // The popup menus follow too.
  EXPECT_TRUE(MenuState(frame.bar.PopupMenu("ID_CodeNode"), "ID_EditItem") & MF_GRAYED);
  EXPECT_FALSE(MenuState(frame.bar.PopupMenu("ID_FolderNode"), "ID_Delete") & MF_GRAYED);

  // Opening and changing the set turns Save on, and selecting an item instead of a folder turns
  // Rename off, in menus and buttons alike.
  context.setOpen = context.setChanged = true;
  context.selection = app::SelectedNode::kItem;
  frame.bar.Apply(app::ComputeCommandStates(context));
  EXPECT_FALSE(MenuState(Menu(0), "ID_SavePatchSet") & MF_GRAYED);
  EXPECT_TRUE(SendMessageW(standard, TB_ISBUTTONENABLED, Number("ID_SavePatchSet"), 0));
  EXPECT_TRUE(MenuState(Menu(1), "ID_Rename") & MF_GRAYED);
  EXPECT_FALSE(SendMessageW(edit, TB_ISBUTTONENABLED, Number("ID_Rename"), 0));
  // Shown holds exactly the last states applied.
  EXPECT_EQ(frame.bar.Shown(), app::ComputeCommandStates(context));

  // A menu entry changed behind the bar's back stays as it is when Apply
  // brings nothing new for it.
  EnableMenuItem(Menu(0), Number("ID_Exit"), MF_BYCOMMAND | MF_GRAYED);
  frame.bar.Apply(app::ComputeCommandStates(context));
  EXPECT_TRUE(MenuState(Menu(0), "ID_Exit") & MF_GRAYED);
}

TEST_F(CommandBarMenuTest, BusyStatesLeaveOnlyStopBuild) {
  app::CommandContext context;
  context.setOpen = true;
  context.selection = app::SelectedNode::kItem;
  context.building = context.stopAllowed = true;
  // During a build that may be stopped, Click refuses every other command, Exit included, and only
  // Stop Build reaches the handler.
  frame.bar.Apply(app::ComputeCommandStates(context));
  for (std::string_view id : {"ID_NewPatchSet", "ID_BuildPatcher", "ID_AddItems", "ID_Exit"}) {
    EXPECT_FALSE(frame.bar.Click(id)) << id;
  }
  EXPECT_TRUE(MenuState(Menu(0), "ID_Exit") & MF_GRAYED);
  EXPECT_FALSE(MenuState(Menu(3), "ID_StopBuild") & MF_GRAYED);
  EXPECT_TRUE(frame.bar.Click("ID_StopBuild"));
  // TakeClicks returns the clicks and clears them, so exactly the one Stop Build click is seen.
  EXPECT_EQ(frame.TakeClicks(), std::vector<std::string>{"ID_StopBuild"});
}

TEST_F(CommandBarMenuTest, RecentFilesFillTheSubmenuAndHideItWhenEmpty) {
  // The ampersand in the second path must be doubled in the menu so that it shows as text and not
  // as a mnemonic.
  frame.bar.SetRecentFiles({"C:\\Sets\\one.pts", "D:\\Fish & Chips\\two.pts"});
  std::vector<std::wstring> file = Entries(Menu(0));
  // The File menu keeps 11 entries, with the submenu at position 8 after Patch Set Properties and
  // its separator.
  ASSERT_EQ(file.size(), 11u);
  EXPECT_EQ(file[8], L"Recent &Files");
  HMENU recent = GetSubMenu(Menu(0), 8);
  EXPECT_EQ(Entries(recent),
            (std::vector<std::wstring>{L"&1 C:\\Sets\\one.pts", L"&2 D:\\Fish && Chips\\two.pts"}));
  // Recent entries take numbers upward from kFirstRecentFileNumber, so +1 is the second file. It
  // is reported with its path as the id, category MRU and a 1-based index of 2.
  SendMessageW(frame.Window(), WM_COMMAND, app::kFirstRecentFileNumber + 1, 0);
  ASSERT_EQ(frame.clicks.size(), 1u);
  EXPECT_EQ(frame.clicks[0].id, "D:\\Fish & Chips\\two.pts");
  EXPECT_EQ(frame.clicks[0].category, "MRU");
  EXPECT_EQ(frame.clicks[0].recentIndex, 2);
  frame.clicks.clear();
  // No third entry: nothing to click.
  SendMessageW(frame.Window(), WM_COMMAND, app::kFirstRecentFileNumber + 2, 0);
  EXPECT_TRUE(frame.clicks.empty());

  // With no files, the submenu and one separator go, leaving 9 entries. Recent Files is marked not
  // visible, and even the first recent number does nothing.
  frame.bar.SetRecentFiles({});
  EXPECT_EQ(Entries(Menu(0)),
            (std::vector<std::wstring>{
                L"&New Patch Set\tCtrl+N", L"&Open Patch Set\tCtrl+O", L"-",
                L"&Save Patch Set\tCtrl+S", L"Save Patch Set &As...\tCtrl+Shift+S", L"-",
                L"&Patch Set Properties\tAlt+Enter", L"-", L"E&xit\tAlt+F4"}));
  EXPECT_FALSE(frame.bar.Shown().Visible("ID_RecentFiles"));
  SendMessageW(frame.Window(), WM_COMMAND, app::kFirstRecentFileNumber, 0);
  EXPECT_TRUE(frame.clicks.empty());

  // Entries stay in the menu and states still reach them after it came back.
  frame.bar.SetRecentFiles({"C:\\three.pts"});
  EXPECT_EQ(Entries(Menu(0))[8], L"Recent &Files");
  EXPECT_EQ(Entries(GetSubMenu(Menu(0), 8)), std::vector<std::wstring>{L"&1 C:\\three.pts"});
  // Starting from Shown and changing one state makes Apply change only that entry.
  app::CommandStates states = frame.bar.Shown();
  states.SetEnabled("ID_Exit", false);
  frame.bar.Apply(states);
  EXPECT_TRUE(MenuState(Menu(0), "ID_Exit") & MF_GRAYED);
}

// While Build Patcher is disabled, WM_COMMAND with its number, Click, a mouse click and F7 are all
// refused; Click also refuses an unknown id and a menu caption.
TEST_F(CommandBarMenuTest, DisabledToolsRefuseMenuButtonAndKeyClicks) {
  app::CommandStates states = frame.bar.Shown();
  states.SetEnabled("ID_BuildPatcher", false);
  frame.bar.Apply(states);
  SendMessageW(frame.Window(), WM_COMMAND, Number("ID_BuildPatcher"), 0);
  EXPECT_FALSE(frame.bar.Click("ID_BuildPatcher"));
  EXPECT_FALSE(frame.bar.Click("ID_NoSuchTool"));
  EXPECT_FALSE(frame.bar.Click("ID_File"));

  // A mouse click on the disabled button sends nothing either.
  HWND build = frame.bar.ToolbarWindow("Build");
  RECT rect{};
  // The button's index gives its rectangle, whose centre is a point in the toolbar's client
  // coordinates, as mouse messages expect.
  const LRESULT index = SendMessageW(build, TB_COMMANDTOINDEX, Number("ID_BuildPatcher"), 0);
  ASSERT_GE(index, 0);
  SendMessageW(build, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
  const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  SendMessageW(build, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(build, WM_LBUTTONUP, 0, at);
  // TranslateKey returns true only when the key became a click.
  MSG key{frame.Window(), WM_KEYDOWN, VK_F7, 0, 0, {}};
  EXPECT_FALSE(frame.bar.TranslateKey(&key));
  // None of the four attempts above produced a click.
  EXPECT_TRUE(frame.clicks.empty());

  // Once the command is enabled, the button, WM_COMMAND and F7 each give one click, three in all.
  states.SetEnabled("ID_BuildPatcher", true);
  frame.bar.Apply(states);
  SendMessageW(build, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(build, WM_LBUTTONUP, 0, at);
  SendMessageW(frame.Window(), WM_COMMAND, Number("ID_BuildPatcher"), 0);
  EXPECT_TRUE(frame.bar.TranslateKey(&key));
  EXPECT_EQ(frame.TakeClicks(),
            (std::vector<std::string>{"ID_BuildPatcher", "ID_BuildPatcher", "ID_BuildPatcher"}));
}

TEST_F(CommandBarMenuTest, KeysBecomeClicksOfEnabledCommandsOnly) {
  BYTE keys[256] = {};
  // SetKeyboardState sets this thread's key-state table, so Ctrl and Shift read as down (high bit
  // 0x80) without real keys being pressed.
  auto press = [&](UINT key, bool control, bool shift) {
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{frame.Window(), WM_KEYDOWN, key, 0, 0, {}};
    return frame.bar.TranslateKey(&message);
  };
  app::CommandContext context;
  context.setOpen = context.setChanged = true;
  frame.bar.Apply(app::ComputeCommandStates(context));
  // Ctrl+S, Ctrl+Shift+S, Ctrl+N, F5 and Ins each map to one enabled command; the clicks below are
  // recorded in that order.
  EXPECT_TRUE(press('S', true, false));
  EXPECT_TRUE(press('S', true, true));
  EXPECT_TRUE(press('N', true, false));
  EXPECT_TRUE(press(VK_F5, false, false));
  EXPECT_TRUE(press(VK_INSERT, false, false));
  EXPECT_FALSE(press('S', false, false));  // a plain S is typing
  // Esc belongs to whoever has the focus while Stop Build is off; F2 and Del
  // always stay with the tree.
  EXPECT_FALSE(press(VK_ESCAPE, false, false));
  EXPECT_FALSE(press(VK_F2, false, false));
  EXPECT_FALSE(press(VK_DELETE, false, false));
  EXPECT_EQ(frame.TakeClicks(),
            (std::vector<std::string>{"ID_SavePatchSet", "ID_SavePatchSetAs...", "ID_NewPatchSet",
                                      "ID_RunPatcher", "ID_AddItems"}));
  // During a build, Esc becomes Stop Build, and Ctrl+S is refused because Save is disabled.
  context.building = context.stopAllowed = true;
  frame.bar.Apply(app::ComputeCommandStates(context));
  EXPECT_TRUE(press(VK_ESCAPE, false, false));
  EXPECT_FALSE(press('S', true, false));
  EXPECT_EQ(frame.TakeClicks(), std::vector<std::string>{"ID_StopBuild"});

  // The program's message loop translates them as well.
  context.building = context.stopAllowed = false;
  frame.bar.Apply(app::ComputeCommandStates(context));
  // The last press left Ctrl down; without clearing it, F7 would arrive as Ctrl+F7.
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  // The key is posted rather than passed to TranslateKey, so only the loop in PumpPendingMessages
  // can turn it into a click.
  PostMessageW(frame.Window(), WM_KEYDOWN, VK_F7, 0);
  win::PumpPendingMessages();
  EXPECT_EQ(frame.TakeClicks(), std::vector<std::string>{"ID_BuildPatcher"});
}

TEST_F(CommandBarMenuTest, ChecksTurnOverAndOptionsMoveBeforeTheHandlerRuns) {
  std::vector<bool> seen;
  // The handler records the check state it sees at the moment of each click.
  frame.bar.SetClickHandler([&](const builder::ToolClick& click) {
    if (click.id == "ID_TbrEdit") seen.push_back(frame.bar.Shown().Checked("ID_TbrEdit"));
    if (click.id == "ID_SortbyType") seen.push_back(frame.bar.Shown().Checked("ID_SortbyName"));
  });
  app::CommandStates states = frame.bar.Shown();
  states.SetChecked("ID_TbrEdit", true);
  states.SetChecked("ID_SortbyName", true);
  frame.bar.Apply(states);
  EXPECT_TRUE(frame.bar.Click("ID_TbrEdit"));
  EXPECT_TRUE(frame.bar.Click("ID_SortbyType"));
  // Both values are false: clicking Edit's check turned it off, and choosing Sort by Type cleared
  // Sort by Name, before the handler ran.
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
  EXPECT_FALSE(MenuState(Menu(2), "ID_TbrEdit") & MF_CHECKED);
  EXPECT_TRUE(MenuState(Menu(2), "ID_SortbyType") & MF_CHECKED);
  EXPECT_FALSE(MenuState(Menu(2), "ID_SortbyName") & MF_CHECKED);
}

TEST_F(CommandBarMenuTest, MenuHelpNamesTheHighlightedCommand) {
  // WM_MENUSELECT carries the command number in the low word and the flags in the high word; the
  // help text is the command's description.
  frame.bar.OnMenuSelect(MAKEWPARAM(Number("ID_BuildPatcher"), MF_STRING), 0);
  EXPECT_EQ(frame.help, "Builds the patcher from the patch set.");
  frame.bar.SetRecentFiles({"C:\\one.pts"});
  // The help for a recent-file entry is its full path.
  frame.bar.OnMenuSelect(MAKEWPARAM(app::kFirstRecentFileNumber, MF_STRING), 0);
  EXPECT_EQ(frame.help, "C:\\one.pts");
  // A high word of 0xFFFF with no menu handle means the menu has closed, so the help is cleared.
  frame.bar.OnMenuSelect(MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(frame.help, "");
}

// The popup menu is modal: a helper thread waits for it to show and chooses
// its first entry with the keyboard, as a user would.
TEST_F(CommandBarMenuTest, PopupMenuClicksTheChosenEntry) {
  app::CommandContext context;
  context.setOpen = true;
  context.selection = app::SelectedNode::kFolder;
  // A folder is selected in an open set, so Add Items, the popup's first entry, is enabled.
  frame.bar.Apply(app::ComputeCommandStates(context));
  // shown is atomic because both threads read it; the chooser gives up after 200 tries 50 ms
  // apart, about ten seconds.
  std::atomic<bool> shown{false};
  HWND target = frame.Window();
  std::thread chooser([&] {
    for (int attempt = 0; attempt < 200 && !shown; ++attempt) {
      Sleep(50);
      // #32768 is the system window class of popup menus.
      HWND menu = FindWindowW(L"#32768", nullptr);
      if (!menu || !IsWindowVisible(menu)) continue;
      shown = true;
      // The keys go to the frame's thread, where the menu's modal loop reads them: Down highlights
      // the first entry and Return chooses it.
      PostMessageW(target, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(target, WM_KEYDOWN, VK_RETURN, 0);
    }
  });
  // ShowPopup returns only after the menu closes, so the thread is joined afterwards.
  frame.bar.ShowPopup("ID_FolderNode", POINT{200, 200});
  chooser.join();
  ASSERT_TRUE(shown);
  EXPECT_EQ(frame.TakeClicks(), std::vector<std::string>{"ID_AddItems"});
}

}  // namespace
}  // namespace mw::test
