// A test frame that hosts the builder's patch tree view and detail view side
// by side, as the main window does, over the sample patch set and a few more
// items; an owner that records every request and forwards node clicks to
// the detail view; helpers that read the tree control back.
#pragma once

#include <windows.h>

#include <cstring>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine/patch_tree.h"
#include "gui/png_file.h"
#include "platform/file_system.h"
#include "programs/builder/ui/detail_view.h"
#include "programs/builder/ui/patch_tree_view.h"
#include "programs/win/text.h"
#include "support/sample_patch_set.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw::test {

// The owner of both views. Every callback appends one line to calls, so tests can compare the
// exact sequence. Clicks and folder renames are also passed to the detail view once detail is set.
struct TreeOwnerLog : builder::IPatchTreeViewOwner, builder::IDetailViewOwner {
  builder::DetailView* detail = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> dropped;
  const TreeNode* popupNode = nullptr;

  void TreeNodeClicked(const TreeNode& node) override {
    calls.push_back("clicked " + node.key);
    // A click shows the node without forcing, so clicking the node already shown does not refill
    // its pane.
    if (detail) detail->OnShowStyle(&node, false);
  }
  void TreeNodeCollapsed(const TreeNode& node) override { calls.push_back("collapsed " + node.key); }
  void TreeRequested(builder::TreeRequest request) override {
    // The request's numeric value indexes this table, so it is taken to be 0, 1 or 2 for rename,
    // edit and delete.
    static const char* const names[] = {"rename", "edit", "delete"};
    calls.push_back(std::string("request ") + names[static_cast<int>(request)]);
  }
  // Keeps the node, which is null for empty space, so a test can check which node the popup was
  // for.
  void TreePopupRequested(builder::TreePopup popup, const TreeNode* node, POINT) override {
    popupNode = node;
    calls.push_back(popup == builder::TreePopup::kCodeNode ? "popup CodeNode" : "popup FolderNode");
  }
  // Keeps only the latest drop's paths.
  void TreeFilesDropped(const std::vector<std::string>& paths) override {
    dropped = paths;
    calls.push_back("dropped on tree");
  }
  void TreeFolderRenamed(const TreeNode& selected) override {
    calls.push_back("renamed " + selected.key);
    // Forces the refill, because the node shown may be the same node under a new name.
    if (detail) detail->OnShowStyle(&selected, true);
  }
  void AddItemInFolderReq() override { calls.push_back("AddItemInFolderReq"); }
  void DeleteFolderReq() override { calls.push_back("DeleteFolderReq"); }
  void EditItemReq() override { calls.push_back("EditItemReq"); }
  void DeleteItemReq() override { calls.push_back("DeleteItemReq"); }
  void BuildPatcher() override { calls.push_back("BuildPatcher"); }
  void EditPatchSetProperties() override { calls.push_back("EditPatchSetProperties"); }
  void SavePatchSet() override { calls.push_back("SavePatchSet"); }
  void OLEDragDrop(const std::vector<std::string>& paths) override {
    dropped = paths;
    calls.push_back("dropped on view");
  }
};

// Builds the sample set plus one extra add item, its tree, and a frame holding both views wired to
// the logging owner. Tests drive the views, then read the tree control back through the helpers
// below.
class BuilderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSampleSet(folder.Path(), set);
    // A first-level folder to merge into, and an add item whose file is gone.
    auto ini = std::make_shared<CPatchItem>();
    // Puts system.ini under {win} and points it at a file that is never written. This gives an
    // item with a missing source and a second first-level folder.
    ini->PatchAction = kActionAdd;
    ini->Path = "{win}";
    ini->Name = "system.ini";
    ini->NewFileName = folder.File("missing.ini");
    set.Items.Add(ini, ItemKey(ini->Path, ini->Name));
    tree.BuildPatchTree(true);
    // Clears the dirty flag, so a test can tell whether its own steps set it.
    set.SetIsDirty(false);

    // RegisterClassExW returns 0 once the class exists from an earlier test. The result is
    // ignored, and the frame is created from the class already registered.
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof frameClass;
    frameClass.lpfnWndProc = &::DefWindowProcW;
    frameClass.hInstance = ::GetModuleHandleW(nullptr);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frameClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    frameClass.lpszClassName = L"MwTreeTestFrame";
    ::RegisterClassExW(&frameClass);
    frame = ::CreateWindowExW(0, L"MwTreeTestFrame", L"Patch tree", WS_OVERLAPPEDWINDOW | WS_VISIBLE |
                              WS_CLIPCHILDREN, 20, 20, 780, 440, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    RECT client{};
    ::GetClientRect(frame, &client);
    // Places the tree in the left 250 pixels and the detail view from x 258 to the right edge,
    // both inset 4 pixels from the frame's client area.
    ASSERT_TRUE(view.Create(frame, RECT{4, 4, 254, client.bottom - 4}, 1001));
    ASSERT_TRUE(detail.Create(frame, RECT{258, 4, client.right - 4, client.bottom - 4}, 1002));
    owner.detail = &detail;
    view.Attach(&tree);
    detail.Attach(&tree);
    Pump();
  }

  void TearDown() override {
    // Detaches the model from both views before the frame and its child windows are destroyed.
    view.Attach(nullptr);
    detail.Attach(nullptr);
    if (frame) ::DestroyWindow(frame);
  }

  // Lets the windows handle what is waiting (and what they post).
  static void Pump() {
    MSG message;
    // Three rounds of emptying the queue, each followed by a 10 ms sleep. Messages posted while
    // handling earlier ones, and timers due soon, are handled too.
    for (int round = 0; round < 3; ++round) {
      while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
      }
      ::Sleep(10);
    }
  }
  // Pumps until done() or, at the latest, after ten seconds.
  static bool PumpUntil(const std::function<bool()>& done) {
    // The unsigned DWORD subtraction gives the elapsed time correctly even when GetTickCount wraps
    // around.
    const DWORD start = ::GetTickCount();
    while (!done()) {
      if (::GetTickCount() - start > 10000) return false;
      Pump();
    }
    return true;
  }

  HWND Tree() const { return view.TreeWindow(); }
  // Null when the key names no node in the model.
  HTREEITEM Item(const char* key) {
    const TreeNode* node = tree.Find(key);
    return node ? view.ItemOf(*node) : nullptr;
  }
  HTREEITEM Next(HTREEITEM item, UINT relation) const {
    return reinterpret_cast<HTREEITEM>(
        ::SendMessageW(Tree(), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }
  // Reads an item's text, state, image and lParam with one TVM_GETITEMW. The text is trimmed at
  // its first null, so it holds at most 259 characters.
  TVITEMW Read(HTREEITEM item, std::wstring& text) const {
    text.assign(260, L'\0');
    TVITEMW data{};
    data.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_PARAM;
    data.hItem = item;
    data.pszText = text.data();
    data.cchTextMax = 260;
    // Asks for all the low state bits, including the state-image index held in 0xF000.
    data.stateMask = 0xFFFF;
    ::SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    text.resize(::wcslen(text.c_str()));
    return data;
  }
  std::string Text(HTREEITEM item) const {
    std::wstring text;
    Read(item, text);
    return win::Narrow(text);
  }
  UINT State(HTREEITEM item) const {
    std::wstring text;
    return Read(item, text).state;
  }
  // The state-image index sits in bits 12 to 15. For example, a state of 0x3000 gives image 3.
  int StateImage(HTREEITEM item) const { return static_cast<int>((State(item) & 0xF000) >> 12); }
  bool Bold(HTREEITEM item) const { return (State(item) & TVIS_BOLD) != 0; }
  bool Expanded(HTREEITEM item) const { return (State(item) & TVIS_EXPANDED) != 0; }
  // The texts of an item's children as the control orders them.
  std::vector<std::string> Children(HTREEITEM parent) const {
    std::vector<std::string> texts;
    for (HTREEITEM child = Next(parent, TVGN_CHILD); child; child = Next(child, TVGN_NEXT)) {
      texts.push_back(Text(child));
    }
    return texts;
  }
  // TVGN_CARET ignores the item passed, so null is enough to get the selected item.
  HTREEITEM Caret() const { return Next(nullptr, TVGN_CARET); }
  POINT CentreOf(HTREEITEM item) const {
    RECT rect{};
    // TVM_GETITEMRECT takes the item handle in the RECT's first bytes and overwrites them with the
    // rectangle. TRUE limits it to the label's text area.
    std::memcpy(&rect, &item, sizeof item);
    ::SendMessageW(Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  // The user clicks an item (the control's own selection, then the click).
  void UserSelects(const char* key) {
    ::SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Item(key)));
    // Pumps so the control's selection notice reaches the view and becomes a click reported to the
    // owner.
    Pump();
  }

  // Uses MW_ARTEFACTS when it is set and not empty, otherwise the artefacts folder under the
  // program's folder. The folder is created on each call.
  static std::string ArtefactFolder() {
    const char* folder = std::getenv("MW_ARTEFACTS");
    const std::string path =
        folder && *folder ? folder : platform::ProgramFolder() + "\\artefacts";
    platform::CreateFolders(path);
    return path;
  }
  void Photograph(const std::string& name) {
    ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Pumps after the forced repaint, so work posted while drawing is done before the window is
    // captured.
    Pump();
    EXPECT_TRUE(SaveWindowAsPng(frame, ArtefactFolder() + "\\" + name + ".png")) << name;
  }

  // Members are built in declaration order: the set before the tree that takes it, and the owner
  // and prompt before the views that take them. They are destroyed in reverse, after TearDown.
  TempDir folder;
  CPatchSet set;
  CPatchTree tree{set};
  ScriptedPrompt prompt;
  TreeOwnerLog owner;
  builder::PatchTreeView view{owner, prompt};
  builder::DetailView detail{owner};
  HWND frame = nullptr;
};

}  // namespace mw::test
