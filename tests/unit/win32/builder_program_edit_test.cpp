// MwBuilder.exe worked from outside as a person works it: folders renamed
// with F2 (accepted, refused with the message, merged), Sort by Type,
// Collapse All and Expand All, a folder deleted, a set reopened from the
// recent-files menu (and one that is gone taken off it), the window's
// placement kept from one run to the next, and files dropped on the window.
// Each step is read back from what the window shows.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>

#include "core/app/command_table.h"
#include "unit/win32/builder_fixture.h"

namespace mw::test {
namespace {

using gui::Command;
using gui::State;
using gui::WaitUntil;

constexpr int kEnabled = 1;
constexpr int kChecked = 2;
constexpr char kPlacement[] = "Windows settings\\FPatchCreator\\";

HTREEITEM Next(HWND tree, UINT relation, HTREEITEM from) {
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

// The items in the order gui::ReadTree lists them (each one, then its children).
void Collect(HWND tree, HTREEITEM item, std::vector<HTREEITEM>& items) {
  for (; item; item = Next(tree, TVGN_NEXT, item)) {
    items.push_back(item);
    Collect(tree, Next(tree, TVGN_CHILD, item), items);
  }
}

// "text@depth" for every item, as the tree shows them.
std::vector<std::string> Outline(HWND tree) {
  std::vector<std::string> lines;
  for (const gui::TreeItemView& item : gui::ReadTree(tree)) {
    lines.push_back(item.text + "@" + std::to_string(item.depth));
  }
  return lines;
}

bool Shows(HWND tree, const std::string& text, int depth) {
  for (const std::string& line : Outline(tree)) {
    if (line == text + "@" + std::to_string(depth)) return true;
  }
  return false;
}

// Selects the item with this text at this depth, as a click would.
bool Select(HWND tree, const std::string& text, int depth) {
  std::vector<HTREEITEM> handles;
  Collect(tree, Next(tree, TVGN_ROOT, nullptr), handles);
  const std::vector<gui::TreeItemView> items = gui::ReadTree(tree);
  if (items.size() != handles.size()) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].text == text && items[i].depth == depth) {
      SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(handles[i]));
      return true;
    }
  }
  return false;
}

// F2 on the selected folder, the new name typed, Enter.
// Under Wine a label that has just opened is now and then closed again by a
// focus change from the window system (seen right after a message box went);
// a person presses F2 once more, and so does the test.
bool Rename(HWND tree, const std::wstring& name) {
  HWND edit = nullptr;
  for (int attempt = 0; attempt < 3 && !edit; ++attempt) {
    PostMessageW(tree, WM_KEYDOWN, VK_F2, 0);
    edit = gui::WaitFor(
        [&] { return reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0)); },
        3000);
  }
  if (!edit) return false;
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
  PostMessageW(tree, TVM_ENDEDITLABELNOW, FALSE, 0);
  return true;
}

// Files dropped on a window of the builder: a DROPFILES block (wide names,
// each ending with a NUL, the list with another) placed in the builder's
// memory, as the shell places it, and handed over with WM_DROPFILES.
bool Drop(HWND target, const std::vector<std::string>& paths) {
  std::wstring names;
  for (const std::string& path : paths) {
    names += std::wstring(path.begin(), path.end());
    names += L'\0';
  }
  names += L'\0';
  std::string block(sizeof(DROPFILES) + names.size() * sizeof(wchar_t), '\0');
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  std::memcpy(block.data(), &header, sizeof header);
  std::memcpy(block.data() + sizeof header, names.data(), names.size() * sizeof(wchar_t));

  DWORD processId = 0;
  GetWindowThreadProcessId(target, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  if (!process) return false;
  // Left to the builder, which releases the drop when it has read it.
  void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT, PAGE_READWRITE);
  const bool written =
      remote && WriteProcessMemory(process, remote, block.data(), block.size(), nullptr);
  CloseHandle(process);
  return written && PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

std::string Stored(const std::string& name) {
  const auto values = BuilderSettings();
  const auto found = values.find(name);
  if (found == values.end()) return "<none>";
  std::string data = found->second.substr(found->second.find(':') + 1);
  return data.substr(0, data.find('\0'));
}

class BuilderEditTest : public BuilderTest {
 protected:
  // The sample set with a second first-level folder and items whose order
  // by type differs from their order by name.
  void SetUp() override {
    BuilderTest::SetUp();
    const struct {
      const char* path;
      const char* name;
    } extra[] = {{"{app}", "zeta.dll"}, {"{app}", "alpha.txt"}, {"{win}", "setup.ini"}};
    for (const auto& e : extra) {
      auto item = std::make_shared<CPatchItem>();
      item->PatchAction = kActionAdd;
      item->Path = e.path;
      item->Name = e.name;
      item->NewFileName = dir_.File("readme.txt");
      ASSERT_TRUE(set_.Items.Add(item, ItemKey(item->Path, item->Name)));
    }
    ASSERT_TRUE(set_.SaveToFile());
  }

  // The builder started on the set, with its tree shown.
  void Open(const std::string& arguments = {}) {
    builder_ = Start("\"" + set_.PathFileName + "\" " + arguments);
    main_ = builder_->MainWindow(kMainClass);
    ASSERT_NE(main_, nullptr);
    tree_ = Tree(main_);
    ASSERT_NE(tree_, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Shows(tree_, "notes.txt", 3); })) << Outline(tree_).size();
    ASSERT_TRUE(WaitUntil([&] { return (State(main_, "ID_BuildPatcher") & kEnabled) != 0; }));
  }

  // Closes the window, discarding changes when asked.
  void Close() {
    PostMessageW(main_, WM_CLOSE, 0, 0);
    gui::AnswerBox(builder_->Id(), main_, "Save changes", IDNO, 3000);
    EXPECT_EQ(builder_->Wait().value_or(12345), 0u);
  }

  std::unique_ptr<gui::Launch> builder_;
  HWND main_ = nullptr;
  HWND tree_ = nullptr;
};

TEST_F(BuilderEditTest, F2RenamesAFolderRefusesABadNameAndMergesIntoAnExistingOne) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Accepted: the folder and what is below it carry the new name.
  ASSERT_TRUE(Select(tree_, "bin", 2));
  ASSERT_TRUE(Rename(tree_, L"lib"));
  ASSERT_TRUE(WaitUntil([&] { return Shows(tree_, "lib", 2); })) << Outline(tree_).size();
  EXPECT_FALSE(Shows(tree_, "bin", 2));
  EXPECT_TRUE(Shows(tree_, "core.dll", 3));
  EXPECT_TRUE(WaitUntil([&] { return (State(main_, "ID_SavePatchSet") & kEnabled) != 0; }));

  // Refused: the message, then the label opens again for a correction.
  ASSERT_TRUE(Rename(tree_, L"{sys}"));
  HWND box = gui::WaitFor([&] { return gui::FindDialog(builder_->Id(), main_); });
  ASSERT_NE(box, nullptr) << "no refusal message";
  EXPECT_EQ(gui::WindowText(GetDlgItem(box, 0xFFFF)),
            "The name {sys} can be used only on first level folders.");
  EXPECT_TRUE(gui::Photograph(box, "builder-rename-refused"));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0) != 0; }))
      << "the label did not open again";
  PostMessageW(tree_, TVM_ENDEDITLABELNOW, TRUE, 0);  // Esc
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0) == 0; }));
  EXPECT_TRUE(Shows(tree_, "lib", 2));

  // Merged: {app} renamed to the existing {win} moves its items there.
  ASSERT_TRUE(Select(tree_, "{app}", 1));
  ASSERT_TRUE(Rename(tree_, L"{WIN}"));
  const auto question = gui::AnswerBox(builder_->Id(), main_, "folder already exists", IDYES);
  ASSERT_TRUE(question.has_value()) << "no merge question";
  EXPECT_EQ(*question,
            "The {win} folder already exists.\r\nDo you want to move all the contained items to "
            "the existing {win} folder?");
  ASSERT_TRUE(WaitUntil([&] { return !Shows(tree_, "{app}", 1); })) << "{app} is still there";
  EXPECT_TRUE(Shows(tree_, "{win}", 1));
  EXPECT_TRUE(Shows(tree_, "setup.ini", 2));
  EXPECT_TRUE(Shows(tree_, "app.exe", 2));
  EXPECT_TRUE(Shows(tree_, "core.dll", 3));
  EXPECT_TRUE(gui::Photograph(main_, "builder-after-merge"));
  Close();
}

TEST_F(BuilderEditTest, SortExpandCollapseAndDeleteChangeWhatTheTreeShows) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const auto appChildren = [&] {
    std::vector<std::string> names;
    bool inApp = false;
    for (const gui::TreeItemView& item : gui::ReadTree(tree_)) {
      if (item.depth == 1) inApp = item.text == "{app}";
      if (inApp && item.depth == 2) names.push_back(item.text);
    }
    return names;
  };
  const std::vector<std::string> byName = {"bin",   "docs",       "alpha.txt",
                                           "app.exe", "legacy.txt", "zeta.dll"};
  const std::vector<std::string> byType = {"bin",     "docs",      "zeta.dll",
                                           "app.exe", "alpha.txt", "legacy.txt"};
  EXPECT_EQ(appChildren(), byName);
  Command(main_, "ID_SortbyType");
  EXPECT_TRUE(WaitUntil([&] { return appChildren() == byType; })) << appChildren().size();
  EXPECT_TRUE(WaitUntil([&] { return (State(main_, "ID_SortbyType") & kChecked) != 0; }));
  EXPECT_EQ(State(main_, "ID_SortbyName") & kChecked, 0);
  Command(main_, "ID_SortbyName");
  EXPECT_TRUE(WaitUntil([&] { return appChildren() == byName; }));

  // Open folders below the root (which the two commands leave as it is).
  const auto openFolders = [&] {
    int open = 0;
    for (const gui::TreeItemView& item : gui::ReadTree(tree_)) {
      if (item.depth > 0 && item.expanded) ++open;
    }
    return open;
  };
  Command(main_, "ID_CollapseAll");
  EXPECT_TRUE(WaitUntil([&] { return openFolders() == 0; })) << openFolders();
  EXPECT_TRUE(gui::Photograph(main_, "builder-collapsed"));
  Command(main_, "ID_ExpandAll");
  // {app}, bin, docs and {win}: every folder with children.
  EXPECT_TRUE(WaitUntil([&] { return openFolders() == 4; })) << openFolders();
  EXPECT_TRUE(gui::ReadTree(tree_).front().expanded);
  EXPECT_TRUE(IsWindowVisible(tree_));
  EXPECT_TRUE(gui::Photograph(main_, "builder-expanded"));

  ASSERT_TRUE(Select(tree_, "docs", 2));
  Command(main_, "ID_Delete");
  const auto question = gui::AnswerBox(builder_->Id(), main_, "delete this folder", IDYES);
  ASSERT_TRUE(question.has_value());
  EXPECT_EQ(*question, "Do you want to delete this folder?\r\nAll the contained items will be lost.");
  EXPECT_TRUE(WaitUntil([&] { return !Shows(tree_, "docs", 2); }));
  EXPECT_FALSE(Shows(tree_, "notes.txt", 3));
  EXPECT_TRUE(WaitUntil([&] { return StatusBarText(main_) == "Folder removed from patch set."; }))
      << StatusBarText(main_);
  Close();
}

TEST_F(BuilderEditTest, ASetIsReopenedFromTheRecentFilesMenuAndAMissingOneLeavesIt) {
  CPatchSet other;
  other.PathFileName = dir_.File("other.pts");
  other.ApplicationName = "Other";
  ASSERT_TRUE(other.SaveToFile());
  ASSERT_NO_FATAL_FAILURE(Open());
  // Opening another set puts the replaced one on the list.
  ASSERT_TRUE(Drop(tree_, {other.PathFileName}));
  ASSERT_TRUE(WaitUntil([&] { return gui::WindowText(main_) == "Quiverly Mendwell 2001 - [other.pts]"; }))
      << gui::WindowText(main_);
  EXPECT_EQ(Stored("MRU Files\\Count"), "1");
  EXPECT_EQ(Stored("MRU Files\\File001"), set_.PathFileName);
  EXPECT_TRUE(WaitUntil([&] { return (State(main_, "ID_RecentFiles") & 4) != 0; }));

  // Entry 1 of the menu reopens it; the set it replaced takes its place.
  PostMessageW(main_, WM_COMMAND, MAKEWPARAM(app::kFirstRecentFileNumber, 0), 0);
  ASSERT_TRUE(WaitUntil([&] { return gui::WindowText(main_) == "Quiverly Mendwell 2001 - [sample.pts]"; }))
      << gui::WindowText(main_);
  EXPECT_TRUE(WaitUntil([&] { return Shows(tree_, "notes.txt", 3); }));
  EXPECT_EQ(StatusBarText(main_), "Patch set '" + set_.PathFileName + "' loaded.");
  EXPECT_EQ(Stored("MRU Files\\File001"), other.PathFileName);

  // Gone from the disk: the message, and the entry leaves the list.
  ASSERT_TRUE(platform::RemoveFile(other.PathFileName));
  PostMessageW(main_, WM_COMMAND, MAKEWPARAM(app::kFirstRecentFileNumber, 0), 0);
  const auto warning = gui::AnswerBox(builder_->Id(), main_, "could not be found", IDOK);
  ASSERT_TRUE(warning.has_value());
  EXPECT_EQ(*warning, "'" + other.PathFileName +
                          "' could not be found. Check the spelling of the file name, and verify "
                          "that the file location is correct.\r\n\r\nIf you are tying to open the "
                          "file from your list of most recently used files on the File menu, make "
                          "sure that the file has not been renamed, moved or deleted.");
  EXPECT_TRUE(WaitUntil([&] { return Stored("MRU Files\\Count") == "0"; }));
  EXPECT_TRUE(WaitUntil([&] { return (State(main_, "ID_RecentFiles") & 4) == 0; }));
  EXPECT_EQ(gui::WindowText(main_), "Quiverly Mendwell 2001 - [sample.pts]");
  Close();
}

TEST_F(BuilderEditTest, ThePlacementIsKeptFromOneRunToTheNext) {
  ASSERT_NO_FATAL_FAILURE(Open());
  SetWindowPos(main_, nullptr, 60, 40, 700, 560, SWP_NOZORDER);
  // Not smaller than the minimum size.
  SetWindowPos(main_, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(WaitUntil([&] {
    const RECT r = WindowRect(main_);
    return r.right - r.left == 640 && r.bottom - r.top == 526;
  }));
  SetWindowPos(main_, nullptr, 60, 40, 700, 560, SWP_NOZORDER);
  Close();
  EXPECT_EQ(Stored(std::string(kPlacement) + "WindowState"), "1");

  ASSERT_NO_FATAL_FAILURE(Open());
  RECT rect = WindowRect(main_);
  EXPECT_EQ(rect.left, 60);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right - rect.left, 700);
  EXPECT_EQ(rect.bottom - rect.top, 560);
  EXPECT_TRUE(gui::Photograph(main_, "builder-placement-restored"));
  ShowWindow(main_, SW_MAXIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(main_) != FALSE; }));
  Close();
  EXPECT_EQ(Stored(std::string(kPlacement) + "WindowState"), "3");

  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(IsZoomed(main_));
  ShowWindow(main_, SW_RESTORE);
  EXPECT_TRUE(WaitUntil([&] { return WindowRect(main_).left == 60; }));
  ShowWindow(main_, SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(main_) != FALSE; }));
  Close();
  EXPECT_EQ(Stored(std::string(kPlacement) + "WindowState"), "2");

  // Closed minimised, it opens minimised, its restored place kept.
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(IsIconic(main_));
  ShowWindow(main_, SW_RESTORE);
  EXPECT_TRUE(WaitUntil([&] { return WindowRect(main_).left == 60 && WindowRect(main_).top == 40; }));
  Close();
}

TEST_F(BuilderEditTest, ADroppedPatchSetOpensAndOtherDroppedFilesAreIgnored) {
  CPatchSet dropped;
  dropped.PathFileName = dir_.File("dropped.pts");
  dropped.ApplicationName = "Dropped";
  auto item = std::make_shared<CPatchItem>();
  item->PatchAction = kActionAdd;
  item->Path = "{app}";
  item->Name = "extra.txt";
  item->NewFileName = dir_.File("readme.txt");
  ASSERT_TRUE(dropped.Items.Add(item, ItemKey(item->Path, item->Name)));
  ASSERT_TRUE(dropped.SaveToFile());
  ASSERT_TRUE(platform::CreateFolders(dir_.File("folder.pts")));
  ASSERT_NO_FATAL_FAILURE(Open());

  // A text file dropped on the tree: nothing happens.
  ASSERT_TRUE(Drop(tree_, {dir_.File("readme.txt")}));
  gui::Settle(main_);
  EXPECT_EQ(gui::WindowText(main_), "Quiverly Mendwell 2001 - [sample.pts]");
  EXPECT_EQ(gui::FindDialog(builder_->Id(), main_), nullptr);

  // Dropped on the status bar (which leaves drops to the window): a folder
  // named like a set is passed over; the set after it opens, its item in
  // the tree.
  ASSERT_TRUE(Drop(main_, {dir_.File("folder.pts"), dir_.File("readme.txt"),
                                      dropped.PathFileName}));
  ASSERT_TRUE(WaitUntil([&] { return Shows(tree_, "extra.txt", 2); })) << Outline(tree_).size();
  EXPECT_EQ(gui::WindowText(main_), "Quiverly Mendwell 2001 - [dropped.pts]");
  EXPECT_FALSE(Shows(tree_, "notes.txt", 3));
  EXPECT_EQ(StatusBarText(main_), "Patch set '" + dropped.PathFileName + "' loaded.");
  EXPECT_TRUE(gui::Photograph(main_, "builder-dropped-set"));
  Close();
}

}  // namespace
}  // namespace mw::test
