// The builder's patch tree view in a test frame: what the control shows for
// the model, and what keys, mouse, label editing and drops do.
#include "unit/win32/builder_tree_fixture.h"

#include "platform/win32/prompt_win32.h"

#include <shellapi.h>
#include <shlobj.h>

namespace mw::test {
namespace {

using platform::PromptAnswer;

// Each level lists the model's order, folders before files here. Each item's action is its state
// image: 0 for folders and the root, 1 for add, 2 for remove, 3 for update.
TEST_F(BuilderTreeTest, ShowsTheSetInTheModelsOrderWithActionsAsStateImages) {
  HTREEITEM root = Next(nullptr, TVGN_ROOT);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Text(root), "Destination Computer");
  EXPECT_EQ(Children(root), (std::vector<std::string>{"{app}", "{win}"}));
  EXPECT_EQ(Children(Item("{root}\\{app}")),
            (std::vector<std::string>{"bin", "docs", "app.exe", "legacy.txt"}));
  struct Case {
    const char* key;
    int stateImage;
  };
  const Case cases[] = {
      {"{root}", 0},
      {"{root}\\{app}", 0},
      {"{root}\\{app}\\bin", 0},
      {"{root}\\{app}\\app.exe", 3},
      {"{root}\\{app}\\legacy.txt", 2},
      {"{root}\\{app}\\docs\\notes.txt", 1},
      {"{root}\\{app}\\bin\\core.dll", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(StateImage(Item(c.key)), c.stateImage) << c.key;
  // AutoExpand opened the first-level folders that hold items themselves.
  EXPECT_TRUE(Expanded(Item("{root}")));
  EXPECT_TRUE(Expanded(Item("{root}\\{app}")));
  EXPECT_FALSE(Expanded(Item("{root}\\{app}\\bin")));
}

// The bold look follows SetMissingMark. Set from the item's source check, system.ini turns bold;
// cleared, it is plain again. The other items and folders stay plain throughout.
TEST_F(BuilderTreeTest, AMissingSourceFileIsBoldAndTheOthersAreNot) {
  TreeNode* ini = tree.Find("{root}\\{win}\\system.ini");
  tree.SetMissingMark(*ini, ItemSourceMissing(*set.Items.Item(ini->key)));
  Pump();
  EXPECT_TRUE(Bold(Item("{root}\\{win}\\system.ini")));
  EXPECT_FALSE(Bold(Item("{root}\\{app}\\app.exe")));
  EXPECT_FALSE(Bold(Item("{root}\\{app}")));
  // Read straight after, with no pump: clearing the mark reaches the control at once.
  tree.SetMissingMark(*ini, false);
  EXPECT_FALSE(Bold(Item("{root}\\{win}\\system.ini")));
}

// The model's Select moves the caret without any owner call. A selection made in the control
// updates the model and is reported as a click.
TEST_F(BuilderTreeTest, SelectionFollowsTheModelAndTheUser) {
  tree.Select(tree.Find("{root}\\{app}\\bin\\core.dll"));
  EXPECT_EQ(Caret(), Item("{root}\\{app}\\bin\\core.dll"));
  EXPECT_TRUE(owner.calls.empty()) << "the model's own selection is no click";

  UserSelects("{root}\\{app}\\legacy.txt");
  EXPECT_EQ(tree.Selected(), tree.Find("{root}\\{app}\\legacy.txt"));
  ASSERT_FALSE(owner.calls.empty());
  EXPECT_EQ(owner.calls.back(), "clicked {root}\\{app}\\legacy.txt");
}

TEST_F(BuilderTreeTest, NodesAddedAndRemovedByTheModelAppearInPlace) {
  auto item = std::make_shared<CPatchItem>();
  item->PatchAction = kActionRemove;
  item->Path = "{app}";
  item->Name = "b.txt";
  // Inserting b.txt with true places it between app.exe and legacy.txt and selects it. Removing
  // notes.txt by key also takes away its emptied docs folder.
  ASSERT_NE(tree.InsertItem(item, true), nullptr);
  EXPECT_EQ(Children(Item("{root}\\{app}")),
            (std::vector<std::string>{"bin", "docs", "app.exe", "b.txt", "legacy.txt"}));
  EXPECT_EQ(Caret(), Item("{root}\\{app}\\b.txt"));
  tree.RemoveNodeFromTree("{root}\\{app}\\docs\\notes.txt");
  EXPECT_EQ(Children(Item("{root}\\{app}")),
            (std::vector<std::string>{"bin", "app.exe", "b.txt", "legacy.txt"}));
}

TEST_F(BuilderTreeTest, SortByTypeAndByNameReorderTheControl) {
  // Four remove items are inserted into a new {sys} folder. By extension the expected order is
  // a.dll, c.dll, Makefile, b.txt. By name it is a.dll, b.txt, c.dll, Makefile, so Makefile sorts
  // after c.dll regardless of case.
  for (const char* name : {"b.txt", "a.dll", "c.dll", "Makefile"}) {
    auto item = std::make_shared<CPatchItem>();
    item->PatchAction = kActionRemove;
    item->Path = "{sys}";
    item->Name = name;
    tree.InsertItem(item, false);
  }
  // The view follows the model's order.
  tree.SetOrderByExtension(true);
  EXPECT_EQ(Children(Item("{root}\\{sys}")),
            (std::vector<std::string>{"a.dll", "c.dll", "Makefile", "b.txt"}));
  tree.SetOrderByExtension(false);
  EXPECT_EQ(Children(Item("{root}\\{sys}")),
            (std::vector<std::string>{"a.dll", "b.txt", "c.dll", "Makefile"}));
  EXPECT_FALSE(tree.OrderByExtension());
}

TEST_F(BuilderTreeTest, ExpandAllAndCollapseAll) {
  // core.dll is selected before collapsing, so the test can see the selection leave the hidden
  // item.
  tree.Select(tree.Find("{root}\\{app}\\bin\\core.dll"));
  // CollapseAll closes every folder in both the control and the model. ExpandAll then opens every
  // folder, docs included.
  view.CollapseAll();
  for (const char* key : {"{root}\\{app}", "{root}\\{win}", "{root}\\{app}\\bin"}) {
    EXPECT_FALSE(Expanded(Item(key))) << key;
    EXPECT_FALSE(tree.Find(key)->expanded) << key;
  }
  EXPECT_EQ(tree.Selected(), tree.Root()) << "a hidden item is not kept selected";
  view.ExpandAll();
  for (const char* key : {"{root}\\{app}", "{root}\\{win}", "{root}\\{app}\\bin",
                          "{root}\\{app}\\docs"}) {
    EXPECT_TRUE(Expanded(Item(key))) << key;
    EXPECT_TRUE(tree.Find(key)->expanded) << key;
  }
}

TEST_F(BuilderTreeTest, TheUsersCollapseIsReportedAndKeptInTheModel) {
  ::SendMessageW(Tree(), TVM_EXPAND, TVE_COLLAPSE,
                 reinterpret_cast<LPARAM>(Item("{root}\\{app}")));
  Pump();
  // Win32 sends no notification for TVM_EXPAND; a user's collapse does.
  NMTREEVIEWW change{};
  change.hdr.hwndFrom = Tree();
  change.hdr.idFrom = ::GetDlgCtrlID(Tree());
  change.hdr.code = TVN_ITEMEXPANDEDW;
  change.action = TVE_COLLAPSE;
  change.itemNew.hItem = Item("{root}\\{app}");
  change.itemNew.state = 0;
  std::wstring text;
  // The view maps the notice to its node through lParam, so the item's real lParam is read from
  // the control.
  change.itemNew.lParam = Read(Item("{root}\\{app}"), text).lParam;
  ::SendMessageW(view.Window(), WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
  EXPECT_FALSE(tree.Find("{root}\\{app}")->expanded);
  ASSERT_FALSE(owner.calls.empty());
  EXPECT_EQ(owner.calls.back(), "collapsed {root}\\{app}");
}

TEST_F(BuilderTreeTest, DeletingAnItemAndAFolder) {
  // Scripts a Yes for each confirmation. Deleting notes.txt takes its emptied docs folder and
  // selects {app}. Deleting {app} then removes it with all its items, leaving only system.ini in
  // the set.
  prompt.Script({PromptAnswer::Yes, PromptAnswer::Yes});
  tree.Select(tree.Find("{root}\\{app}\\docs\\notes.txt"));
  const DeleteResult item = view.DeleteSelection();
  EXPECT_EQ(item.outcome, DeleteOutcome::kItemRemoved);
  EXPECT_EQ(item.statusText, "Item removed from patch set.");
  EXPECT_EQ(Children(Item("{root}\\{app}")),
            (std::vector<std::string>{"bin", "app.exe", "legacy.txt"}));
  EXPECT_EQ(Caret(), Item("{root}\\{app}"));

  tree.Select(tree.Find("{root}\\{app}"));
  const DeleteResult folderResult = view.DeleteSelection();
  EXPECT_EQ(folderResult.outcome, DeleteOutcome::kFolderRemoved);
  EXPECT_EQ(prompt.Asked().back().text,
            "Do you want to delete this folder?\r\nAll the contained items will be lost.");
  EXPECT_EQ(Children(Next(nullptr, TVGN_ROOT)), (std::vector<std::string>{"{win}"}));
  EXPECT_EQ(Caret(), Next(nullptr, TVGN_ROOT));
  EXPECT_EQ(set.Items.Count(), 1);
}

TEST_F(BuilderTreeTest, KeysBecomeRequestsAndPopups) {
  // With app.exe selected, F2, Enter, Delete and the menu key give rename, edit, delete and the
  // code-node popup, in that order. The Delete key-up adds nothing.
  tree.Select(tree.Find("{root}\\{app}\\app.exe"));
  owner.calls.clear();
  ::SendMessageW(Tree(), WM_KEYDOWN, VK_F2, 0);
  ::SendMessageW(Tree(), WM_KEYDOWN, VK_RETURN, 0);
  ::SendMessageW(Tree(), WM_KEYDOWN, VK_DELETE, 0);
  ::SendMessageW(Tree(), WM_KEYUP, VK_DELETE, 0);
  ::SendMessageW(Tree(), WM_KEYDOWN, VK_APPS, 0);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"request rename", "request edit",
                                                   "request delete", "popup CodeNode"}));
  EXPECT_EQ(owner.popupNode, tree.Find("{root}\\{app}\\app.exe"));
}

TEST_F(BuilderTreeTest, TheRightButtonSelectsAndOpensThePopupOfTheNode) {
  // A right-button press on a folder selects it and reports the click before the folder popup. A
  // release over a file offers the code-node popup. A release over empty space clears the
  // selection and offers the folder popup with no node.
  const POINT folderPoint = CentreOf(Item("{root}\\{app}\\bin"));
  // The control may select a node of its own as it takes the focus.
  ::SetFocus(Tree());
  Pump();
  // Drops whatever the focus change reported, so the list holds only the right button's effects.
  owner.calls.clear();
  ::SendMessageW(Tree(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(folderPoint.x, folderPoint.y));
  ::SendMessageW(Tree(), WM_RBUTTONUP, 0, MAKELPARAM(folderPoint.x, folderPoint.y));
  EXPECT_EQ(tree.Selected(), tree.Find("{root}\\{app}\\bin"));
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"clicked {root}\\{app}\\bin",
                                                   "popup FolderNode"}));
  const POINT itemPoint = CentreOf(Item("{root}\\{app}\\app.exe"));
  ::SendMessageW(Tree(), WM_RBUTTONUP, 0, MAKELPARAM(itemPoint.x, itemPoint.y));
  EXPECT_EQ(owner.calls.back(), "popup CodeNode");
  // Empty space clears the selection and offers the folder popup.
  RECT client{};
  ::GetClientRect(Tree(), &client);
  ::SendMessageW(Tree(), WM_RBUTTONUP, 0, MAKELPARAM(client.right - 5, client.bottom - 5));
  EXPECT_EQ(owner.calls.back(), "popup FolderNode");
  EXPECT_EQ(owner.popupNode, nullptr);
  EXPECT_EQ(tree.Selected(), nullptr);
}

TEST_F(BuilderTreeTest, ADoubleClickOnTheClickedNodeEdits) {
  const POINT at = CentreOf(Item("{root}\\{app}\\legacy.txt"));
  // Posted: the control follows a pressed button in a loop of its own that
  // reads the queue.
  ::PostMessageW(Tree(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::PostMessageW(Tree(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ::PostMessageW(Tree(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::PostMessageW(Tree(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  // Waits up to ten seconds for the edit request while the control works through the posted
  // clicks.
  ASSERT_TRUE(PumpUntil([&] { return !owner.calls.empty() && owner.calls.back() == "request edit"; }));
  EXPECT_EQ(tree.Selected(), tree.Find("{root}\\{app}\\legacy.txt"));
}

TEST_F(BuilderTreeTest, RenamingAFolderThroughItsLabel) {
  // BeginRename opens the selected folder's label and records its key. Ending with a new name
  // renames the folder and its items' keys, selects the renamed node, clears the key and reports
  // the rename, which refills the detail title.
  tree.Select(tree.Find("{root}\\{app}\\bin"));
  EXPECT_FALSE(view.RenameKey().size());
  ASSERT_TRUE(view.BeginRename());
  EXPECT_EQ(view.RenameKey(), "{root}\\{app}\\bin");
  HWND edit = reinterpret_cast<HWND>(::SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  ::SetWindowTextW(edit, L"lib");
  ::SendMessageW(Tree(), TVM_ENDEDITLABELNOW, FALSE, 0);
  // The rename is applied after the control's message returns, so the test pumps until the new key
  // exists.
  ASSERT_TRUE(PumpUntil([&] { return tree.Find("{root}\\{app}\\lib") != nullptr; }));
  EXPECT_EQ(Text(Item("{root}\\{app}\\lib")), "lib");
  EXPECT_EQ(Caret(), Item("{root}\\{app}\\lib"));
  EXPECT_TRUE(set.Items.Exists("{root}\\{app}\\lib\\core.dll"));
  EXPECT_EQ(view.RenameKey(), "");
  ASSERT_FALSE(owner.calls.empty());
  EXPECT_EQ(owner.calls.back(), "renamed {root}\\{app}\\lib");
  EXPECT_EQ(detail.TitleText(), "lib");
}

TEST_F(BuilderTreeTest, LabelsOpenOnlyForFoldersOnRequest) {
  // BeginRename refuses a file and the root. A TVM_EDITLABELW sent straight to the control for a
  // folder opens no edit box either.
  tree.Select(tree.Find("{root}\\{app}\\app.exe"));
  EXPECT_FALSE(view.BeginRename());
  tree.Select(tree.Root());
  EXPECT_FALSE(view.BeginRename());
  // The control's own attempts are refused.
  ::SendMessageW(Tree(), TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(Item("{root}\\{app}")));
  EXPECT_EQ(::SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0), 0);
}

TEST_F(BuilderTreeTest, ARefusedNameReopensTheLabel) {
  // {sys} is refused as a second-level name, with a message, and the label keeps "bin". The label
  // then reopens for the same folder, and cancelling it leaves the set clean.
  tree.Select(tree.Find("{root}\\{app}\\bin"));
  ASSERT_TRUE(view.BeginRename());
  HWND edit = reinterpret_cast<HWND>(::SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  ::SetWindowTextW(edit, L"{sys}");
  ::SendMessageW(Tree(), TVM_ENDEDITLABELNOW, FALSE, 0);
  ASSERT_TRUE(PumpUntil([&] { return !prompt.Asked().empty(); }));
  EXPECT_EQ(prompt.Asked()[0].text, "The name {sys} can be used only on first level folders.");
  EXPECT_EQ(Text(Item("{root}\\{app}\\bin")), "bin");
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0) != 0; }));
  EXPECT_EQ(view.RenameKey(), "{root}\\{app}\\bin");
  EXPECT_EQ(Caret(), Item("{root}\\{app}\\bin"));
  ::SendMessageW(Tree(), TVM_ENDEDITLABELNOW, TRUE, 0);
  Pump();
  EXPECT_FALSE(set.IsDirty());
}

// The end of one edit is applied after the control's message; a rename begun
// on another folder before that must keep its own label and name.
TEST_F(BuilderTreeTest, AnEndedEditAppliesToItsOwnFolderWhenAnotherRenameHasBegun) {
  // The first edit ends with "lib", and a second rename on {app} begins before that edit is
  // applied. bin must become lib with no prompt, while {app} keeps its name and its open label.
  tree.Select(tree.Find("{root}\\{app}\\bin"));
  ASSERT_TRUE(view.BeginRename());
  HWND edit = reinterpret_cast<HWND>(::SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  ::SetWindowTextW(edit, L"lib");
  ::SendMessageW(Tree(), TVM_ENDEDITLABELNOW, FALSE, 0);
  tree.Select(tree.Find("{root}\\{app}"));
  ASSERT_TRUE(view.BeginRename());
  Pump();
  EXPECT_NE(tree.Find("{root}\\{app}\\lib"), nullptr);
  EXPECT_NE(tree.Find("{root}\\{app}"), nullptr);
  EXPECT_TRUE(prompt.Asked().empty());
  EXPECT_EQ(view.RenameKey(), "{root}\\{app}");
  EXPECT_NE(::SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0), 0) << "the second label closed";
  ::SendMessageW(Tree(), TVM_ENDEDITLABELNOW, TRUE, 0);
  Pump();
}

TEST_F(BuilderTreeTest, RenamingAFirstLevelFolderOntoAnotherMergesThem) {
  // {APP} matches {app} regardless of case. After the scripted Yes, {win}'s item moves into {app},
  // {win} disappears, and {app} is selected and reported as renamed.
  prompt.Script({PromptAnswer::Yes});
  tree.Select(tree.Find("{root}\\{win}"));
  ASSERT_TRUE(view.BeginRename());
  HWND edit = reinterpret_cast<HWND>(::SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  ::SetWindowTextW(edit, L"{APP}");
  ::SendMessageW(Tree(), TVM_ENDEDITLABELNOW, FALSE, 0);
  ASSERT_TRUE(PumpUntil([&] { return tree.Find("{root}\\{win}") == nullptr; }));
  EXPECT_EQ(Children(Next(nullptr, TVGN_ROOT)), (std::vector<std::string>{"{app}"}));
  EXPECT_EQ(Children(Item("{root}\\{app}")),
            (std::vector<std::string>{"bin", "docs", "app.exe", "legacy.txt", "system.ini"}));
  EXPECT_EQ(Caret(), Item("{root}\\{app}"));
  EXPECT_TRUE(set.Items.Exists("{root}\\{app}\\system.ini"));
  EXPECT_EQ(owner.calls.back(), "renamed {root}\\{app}");
}

// While the refusal's message box is open: photograph the desktop with the
// frame and the box, then press OK.
std::string g_refusalShot;
// Timer callback. It waits for a dialog-class window with the prompt's title, then stops the
// timer, repaints the box, saves the whole desktop and posts OK to close the box.
void CALLBACK PhotographBoxAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = ::FindWindowW(L"#32770", L"Quiverly Mendwell 2001");
  // The box may not be open yet. Returning leaves the timer to fire again 300 ms later.
  if (!box) return;
  ::KillTimer(nullptr, timer);
  ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_TRUE(SaveWindowAsPng(::GetDesktopWindow(), g_refusalShot));
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST_F(BuilderTreeTest, ARefusalIsAWarningBoxOverTheTree) {
  // Real message boxes owned by the frame. The refusal of "a/b" must open one, which the timer
  // photographs and closes. The label then reopens with "bin" kept.
  platform::Win32Prompt boxes(frame);
  prompt.boxes = &boxes;
  g_refusalShot = ArtefactFolder() + "\\tree-rename-refused.png";
  tree.Select(tree.Find("{root}\\{app}\\bin"));
  ASSERT_TRUE(view.BeginRename());
  HWND edit = reinterpret_cast<HWND>(::SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  ::SetWindowTextW(edit, L"a/b");
  ::SendMessageW(Tree(), TVM_ENDEDITLABELNOW, FALSE, 0);
  // With no window, the timer's messages go to this thread's queue and are dispatched by whichever
  // loop runs them, the message box's own loop included.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 300, &PhotographBoxAndClose);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0) != 0; }));
  ::KillTimer(nullptr, timer);
  // Unhooks the real boxes before they are destroyed at the end of the test.
  prompt.boxes = nullptr;
  EXPECT_EQ(Text(Item("{root}\\{app}\\bin")), "bin");
  ::SendMessageW(Tree(), TVM_ENDEDITLABELNOW, TRUE, 0);
  Pump();
}

// A DROPFILES block as the shell gives it (wide names).
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  // Starts at 1 for the extra null that ends the list, and each path adds its length plus its own
  // null. For example, two 12-character paths need 27 characters.
  std::size_t chars = 1;
  for (const auto& path : paths) chars += path.size() + 1;
  // The zeroed block already holds every terminating null, so only the characters are copied in.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                                 sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
  // pFiles is the names' offset from the start of the block, right after the header.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(drop + 1);
  for (const auto& path : paths) {
    std::copy(path.begin(), path.end(), names);
    names += path.size() + 1;
  }
  ::GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// A drop on the tree reaches TreeFilesDropped with the names in block order. A drop on a detail
// pane goes to OLEDragDrop instead and replaces the stored paths.
TEST_F(BuilderTreeTest, DroppedFilesReachTheOwnerInOrder) {
  ::SendMessageW(Tree(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({L"C:\\a\\old.pts", L"C:\\b\\new.pts"})), 0);
  EXPECT_EQ(owner.dropped, (std::vector<std::string>{"C:\\a\\old.pts", "C:\\b\\new.pts"}));
  ::SendMessageW(detail.PaneWindow(ViewStyle::kPatchSet), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({L"C:\\c\\x.txt"})), 0);
  EXPECT_EQ(owner.calls.back(), "dropped on view");
  EXPECT_EQ(owner.dropped, (std::vector<std::string>{"C:\\c\\x.txt"}));
}

}  // namespace
}  // namespace mw::test
