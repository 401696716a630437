// The command bar's toolbars in a frame window: showing and hiding bands,
// the layout files saved and read back, damaged files ignored, the
// customisation dialog, tooltips and a picture of the frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "core/app/command_table.h"
#include "core/app/toolbar_layout.h"
#include "gui/png_file.h"
#include "programs/win/message_loop.h"
#include "support/temp_dir.h"
#include "unit/win32/command_bar_frame.h"

namespace mw::test {
namespace {

// This is the same lookup as in the menu test, so the id must be in the command table.
int Number(std::string_view id) { return app::FindCommand(id)->number; }

// Buttons are read in toolbar order. Separators become "-", and every other button's number must
// be in the command table.
std::vector<std::string> Buttons(HWND toolbar) {
  std::vector<std::string> ids;
  const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
    ids.emplace_back(button.fsStyle & BTNS_SEP ? "-"
                                               : app::FindCommandByNumber(button.idCommand)->id);
  }
  return ids;
}

// The layout without band widths, which the rebar is free to adjust.
app::ToolbarLayout WithoutWidths(app::ToolbarLayout layout) {
  // The layout is taken by value, so zeroing the widths leaves the caller's copy unchanged.
  for (auto& band : layout.bands) band.width = 0;
  return layout;
}

// After the swap, Edit in the middle is hidden, Standard starts a new row, and Build keeps only
// three entries, one of them a separator.
app::ToolbarLayout Rearranged() {
  app::ToolbarLayout layout = app::DefaultToolbarLayout();
  std::swap(layout.bands[0], layout.bands[2]);  // Build, Edit, Standard
  layout.bands[1].visible = false;
  layout.bands[2].lineBreak = true;
  layout.bands[0].buttons = {"ID_BuildPatcher", "-", "ID_Configure"};
  return layout;
}

void WriteText(const std::string& path, const std::string& text) {
  // Binary mode writes the text byte for byte, keeping \r\n as given.
  std::ofstream(path, std::ios::binary) << text;
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// Uses MW_ARTEFACTS, or the current folder when it is unset or empty. CreateDirectoryA's result is
// ignored, so an existing folder is fine, and only the last folder level is created.
std::string ArtefactPath(const std::string& name) {
  const char* folder = std::getenv("MW_ARTEFACTS");
  std::string path = folder && *folder ? folder : ".";
  CreateDirectoryA(path.c_str(), nullptr);
  return path + "\\" + name;
}

class CommandBarToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(frame.Open()); }

  // The user's layout folder lies under a second temporary folder, so the two places can be
  // checked apart.
  builder::LayoutLocation Location() const {
    return {programFolder.Path(), userFolder.Path() + "\\Quiverly\\Mendwell 2001"};
  }

  CommandBarFrame frame;
  TempDir programFolder;
  TempDir userFolder;
};

TEST_F(CommandBarToolbarTest, ThreeNamedToolbarsWithTheTablesButtons) {
  // Every toolbar in the table must exist, hold its buttons in table order and be visible; Menu is
  // not a toolbar.
  for (const app::ToolbarDefinition& toolbar : app::Toolbars()) {
    HWND window = frame.bar.ToolbarWindow(toolbar.name);
    ASSERT_NE(window, nullptr) << toolbar.name;
    EXPECT_EQ(Buttons(window),
              std::vector<std::string>(toolbar.buttons.begin(), toolbar.buttons.end()));
    EXPECT_TRUE(frame.bar.IsToolbarVisible(toolbar.name));
  }
  EXPECT_EQ(frame.bar.ToolbarWindow("Menu"), nullptr);
  EXPECT_GT(frame.bar.Height(), 16);
  // A fresh frame starts with the default layout.
  EXPECT_EQ(WithoutWidths(frame.bar.CurrentLayout()), app::DefaultToolbarLayout());
}

TEST_F(CommandBarToolbarTest, HidingEveryToolbarFreesTheRebarsSpace) {
  const int changes = frame.heightChanges;
  for (const app::ToolbarDefinition& toolbar : app::Toolbars()) {
    frame.bar.ShowToolbar(toolbar.name, false);
    EXPECT_FALSE(frame.bar.IsToolbarVisible(toolbar.name));
  }
  EXPECT_EQ(frame.bar.Height(), 0);
  // Hiding the bands fires the height handler at least once, and showing one band again gives the
  // space back.
  EXPECT_GT(frame.heightChanges, changes);
  frame.bar.ShowToolbar("Edit", true);
  EXPECT_TRUE(frame.bar.IsToolbarVisible("Edit"));
  EXPECT_GT(frame.bar.Height(), 16);
}

TEST_F(CommandBarToolbarTest, LayoutIsSavedAndReadBack) {
  frame.bar.ApplyLayout(Rearranged());
  EXPECT_EQ(WithoutWidths(frame.bar.CurrentLayout()), Rearranged());
  EXPECT_FALSE(frame.bar.IsToolbarVisible("Edit"));
  // Three options are saved as well; the third makes the pictures large, which the button-height
  // check below relies on.
  frame.bar.SetOptions({false, false, true});
  ASSERT_TRUE(frame.bar.SaveLayout(Location()));
  EXPECT_TRUE(FileExists(programFolder.File("Layout.atb")));
  EXPECT_TRUE(FileExists(programFolder.File("Layout.cfg")));

  // A second frame starts from the defaults, so what it shows after LoadLayout can only come from
  // the files.
  CommandBarFrame second;
  ASSERT_TRUE(second.Open());
  EXPECT_EQ(WithoutWidths(second.bar.CurrentLayout()), app::DefaultToolbarLayout());
  const builder::LayoutLoadResult read = second.bar.LoadLayout(Location());
  EXPECT_TRUE(read.layoutRead);
  EXPECT_TRUE(read.optionsRead);
  EXPECT_TRUE(read.refused.empty());
  EXPECT_EQ(WithoutWidths(second.bar.CurrentLayout()), Rearranged());
  EXPECT_EQ(second.bar.Options(), (app::ToolbarOptions{false, false, true}));
  EXPECT_EQ(Buttons(second.bar.ToolbarWindow("Build")),
            (std::vector<std::string>{"ID_BuildPatcher", "-", "ID_Configure"}));
  // Large pictures make taller buttons.
  EXPECT_GE(HIWORD(SendMessageW(second.bar.ToolbarWindow("Build"), TB_GETBUTTONSIZE, 0, 0)), 32);
}

TEST_F(CommandBarToolbarTest, DamagedOrMissingFilesLeaveTheDefaults) {
  const app::ToolbarLayout defaults = app::DefaultToolbarLayout();
  builder::LayoutLoadResult read = frame.bar.LoadLayout(Location());
  EXPECT_FALSE(read.layoutRead);
  EXPECT_FALSE(read.optionsRead);
  EXPECT_TRUE(read.refused.empty());

  const std::string whole = app::WriteToolbarLayout(Rearranged());
  // The layout is cut 9 bytes short and the options file holds text the loader refuses. Each
  // refusal is listed, the layout's first, and neither file is applied.
  WriteText(programFolder.File("Layout.atb"), whole.substr(0, whole.size() - 9));
  WriteText(programFolder.File("Layout.cfg"), "tooltips=0\r\n");
  read = frame.bar.LoadLayout(Location());
  EXPECT_FALSE(read.layoutRead);
  EXPECT_FALSE(read.optionsRead);
  ASSERT_EQ(read.refused.size(), 2u);
  EXPECT_NE(read.refused[0].find("Layout.atb"), std::string::npos) << read.refused[0];
  // After the refusals, the layout, Edit's visibility and the options all stay at their defaults.
  EXPECT_EQ(WithoutWidths(frame.bar.CurrentLayout()), defaults);
  EXPECT_TRUE(frame.bar.IsToolbarVisible("Edit"));
  EXPECT_EQ(frame.bar.Options(), app::ToolbarOptions{});
}

TEST_F(CommandBarToolbarTest, UnwritableProgramFolderSendsTheFilesToTheUsersFolder) {
  frame.bar.ApplyLayout(Rearranged());
  builder::LayoutLocation location = Location();
  // A folder that does not exist cannot take the files, so both go to the user's folder instead.
  location.programFolder = programFolder.File("missing");  // cannot be written
  ASSERT_TRUE(frame.bar.SaveLayout(location));
  EXPECT_TRUE(FileExists(location.userFolder + "\\Layout.atb"));
  EXPECT_TRUE(FileExists(location.userFolder + "\\Layout.cfg"));

  // The user's copy is read first...
  WriteText(programFolder.File("Layout.atb"), app::WriteToolbarLayout(app::DefaultToolbarLayout()));
  CommandBarFrame second;
  ASSERT_TRUE(second.Open());
  EXPECT_TRUE(second.bar.LoadLayout(Location()).layoutRead);
  EXPECT_EQ(WithoutWidths(second.bar.CurrentLayout()), Rearranged());
  // ...and goes once the program's folder takes the files again.
  ASSERT_TRUE(second.bar.SaveLayout(Location()));
  EXPECT_FALSE(FileExists(location.userFolder + "\\Layout.atb"));
  EXPECT_TRUE(FileExists(programFolder.File("Layout.atb")));
  // Nothing is left half-written beside the files.
  EXPECT_FALSE(FileExists(programFolder.File("Layout.atb.new")));
}

// The customisation dialog is modal: a helper thread finds it, reads its two
// lists, photographs it and closes it.
TEST_F(CommandBarToolbarTest, CustomizeDialogOpensListsButtonsAndCloses) {
  // These are atomic because the closer thread writes them while the test thread waits in
  // Customize.
  std::atomic<bool> found{false};
  std::atomic<int> lists{0};
  std::atomic<int> available{-1};
  std::atomic<int> current{-1};
  const DWORD process = GetCurrentProcessId();
  std::thread closer([&] {
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
      Sleep(50);
      HWND dialog = nullptr;
      // #32770 is the dialog class; only visible dialogs of this process count.
      while ((dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(dialog, &owner);
        if (owner != process || !IsWindowVisible(dialog)) continue;
        found = true;
        std::vector<int> counts;
        // ListBox children are counted in window order: the first is the available list, the
        // second the current one.
        for (HWND child = GetWindow(dialog, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
          wchar_t name[32] = {};
          GetClassNameW(child, name, 32);
          if (lstrcmpiW(name, L"ListBox") == 0) {
            counts.push_back(static_cast<int>(SendMessageW(child, LB_GETCOUNT, 0, 0)));
          }
        }
        lists = static_cast<int>(counts.size());
        if (counts.size() == 2) {
          available = counts[0];
          current = counts[1];
        }
        // A short wait lets the dialog paint before its picture is saved; Cancel then closes it
        // without changes.
        Sleep(200);
        SaveWindowAsPng(dialog, ArtefactPath("command-bar-customize.png"));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        break;
      }
    }
  });
  frame.bar.Customize("Edit");
  closer.join();
  ASSERT_TRUE(found);
  ASSERT_EQ(lists, 2);
  // Available: every picture-carrying command not on the toolbar, and a separator.
  const int onToolbar = 6;
  // The Edit toolbar holds 6 commands and a separator, so available is the capable commands minus
  // those 6, plus one separator.
  EXPECT_EQ(available, static_cast<int>(app::ToolbarCapableCommands().size()) - onToolbar + 1);
  // Current: the 7 buttons (one a separator) and the end marker.
  EXPECT_EQ(current, 8);
  // Cancel leaves the Edit toolbar as it was.
  EXPECT_EQ(Buttons(frame.bar.ToolbarWindow("Edit")),
            (std::vector<std::string>{"ID_AddItems", "ID_EditItem", "ID_Rename", "ID_Delete", "-",
                                      "ID_ExpandAll", "ID_CollapseAll"}));
}

TEST_F(CommandBarToolbarTest, TooltipsNameTheCommandAndItsKey) {
  NMTTDISPINFOW info{};
  // The notice is built as if from the Build toolbar's own tooltip window, with the command number
  // as the tool id.
  info.hdr.hwndFrom =
      reinterpret_cast<HWND>(SendMessageW(frame.bar.ToolbarWindow("Build"), TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(info.hdr.hwndFrom, nullptr);
  info.hdr.idFrom = Number("ID_BuildPatcher");
  info.hdr.code = TTN_GETDISPINFOW;
  LRESULT result = 0;
  ASSERT_TRUE(frame.bar.OnNotify(&info.hdr, &result));
  EXPECT_STREQ(info.lpszText, L"Build the Update Wizard (F7)");
  // With these options the key is dropped from the tip.
  frame.bar.SetOptions({true, false, false});
  ASSERT_TRUE(frame.bar.OnNotify(&info.hdr, &result));
  EXPECT_STREQ(info.lpszText, L"Build the Update Wizard");
  // Other windows' notices are not the bar's.
  info.hdr.hwndFrom = frame.Window();
  EXPECT_FALSE(frame.bar.OnNotify(&info.hdr, &result));
}

TEST_F(CommandBarToolbarTest, PictureOfTheFrame) {
  app::CommandContext context;
  context.setOpen = true;
  context.selection = app::SelectedNode::kFolder;
  frame.bar.Apply(app::ComputeCommandStates(context));
  frame.bar.SetRecentFiles({"C:\\Sets\\one.pts"});
  // The frame is redrawn at once and pending messages are pumped before the picture, so the
  // applied states and the recent file show in it.
  RedrawWindow(frame.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  win::PumpPendingMessages();
  Sleep(200);
  EXPECT_TRUE(SaveWindowAsPng(frame.Window(), ArtefactPath("command-bar.png")));
  // All three options are turned on, for a picture with large buttons.
  frame.bar.SetOptions({true, true, true});
  RedrawWindow(frame.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  win::PumpPendingMessages();
  Sleep(200);
  EXPECT_TRUE(SaveWindowAsPng(frame.Window(), ArtefactPath("command-bar-large.png")));
}

}  // namespace
}  // namespace mw::test
