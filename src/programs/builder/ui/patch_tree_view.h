// PatchTreeView: the builder's patch tree on screen. A child window holding a
// SysTreeView32 that mirrors a CPatchTree (the model stays the truth: the
// view follows its observer calls and turns the control's notifications back
// into model calls and owner requests).
//
// The view shows node pictures (folders, the destination computer, one shell
// icon per item extension), the item's action as state image (1 add,
// 2 remove, 3 update), the missing-file mark in bold red, and keeps the
// model's order and expanded states. It handles the keys F2 (rename), Enter
// (edit), Delete (delete), Shift+F10 and Apps (popup), the mouse (any button
// selects the node under the pointer, right button up opens its popup,
// double click edits), folder label editing with its rename rules, and
// dropped files. Everything that is the main window's decision goes to the
// owner.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "core/engine/patch_tree.h"
#include "core/engine/patch_tree_edits.h"
#include "platform/prompt.h"

namespace mw::builder {

// Requests the tree raises for the main window's command table.
enum class TreeRequest {
  kRename,    // F2: ID_Rename
  kEditItem,  // Enter, or a double click on the clicked node: ID_EditItem
  kDelete,    // Delete released: ID_Delete
};

// Which popup menu a node opens.
enum class TreePopup {
  kFolderNode,  // "FolderNode": a folder, the root or empty space
  kCodeNode,    // "CodeNode": an item
};

// Implemented by the window that hosts the view. Calls arrive from the view's
// message handling on the user-interface thread.
class IPatchTreeViewOwner {
 public:
  virtual ~IPatchTreeViewOwner() = default;
  // The user clicked or moved to a node: show it in the detail view without
  // forcing; enable ID_Rename for a folder, disable it for the root or an item.
  virtual void TreeNodeClicked(const TreeNode& node) = 0;
  // A node was collapsed: show the selected node in the detail view, forced.
  virtual void TreeNodeCollapsed(const TreeNode& node) = 0;
  virtual void TreeRequested(TreeRequest request) = 0;
  // Open the popup at the screen point; node is the selected node (nullptr
  // after a right click on empty space, which clears the selection).
  virtual void TreePopupRequested(TreePopup popup, const TreeNode* node, POINT screen) = 0;
  // Files dropped on the tree (full paths, in the order given). The owner
  // ignores them while busy, else opens ChooseDroppedPatchSet's choice and
  // shows the selected node afresh.
  virtual void TreeFilesDropped(const std::vector<std::string>& paths) = 0;
  // A folder rename ended with a change (accepted or merged): the set is
  // changed; show the selected node in the detail view, forced.
  virtual void TreeFolderRenamed(const TreeNode& selected) = 0;
};

class PatchTreeView {
 public:
  // prompt: asks the rename and delete questions (message boxes owned by the
  // main window). Both must outlive the view.
  PatchTreeView(IPatchTreeViewOwner& owner, platform::IPrompt& prompt);
  ~PatchTreeView();
  PatchTreeView(const PatchTreeView&) = delete;
  PatchTreeView& operator=(const PatchTreeView&) = delete;

  // Creates the view's window as a visible child of parent at the given
  // client rectangle (pixels) with the control id. False when the window
  // cannot be created. Registers the window class once per process.
  bool Create(HWND parent, const RECT& bounds, int id);
  // The view's window: place, show and enable it (a disabled view takes no
  // input, as while the main window is busy). It accepts dropped files.
  HWND Window() const;
  // The SysTreeView32 inside (for focus and tests).
  HWND TreeWindow() const;

  // Mirrors tree from now on (nullptr: shows nothing). The control is rebuilt
  // from the model with redrawing off; later changes follow as they happen.
  // The tree must outlive the attachment.
  void Attach(CPatchTree* tree);
  CPatchTree* Tree() const;

  // ID_Rename: starts label editing on the selected node when it is a folder
  // (not the root) and remembers its key as the rename key. False otherwise.
  bool BeginRename();
  // The key of the folder being renamed; "" when none.
  const std::string& RenameKey() const;

  // ID_Delete and the detail view's delete links: makes the selected node
  // visible, then DeleteSelection over the model. The owner sets the status
  // bar to the result's text and shows the selected node without forcing.
  DeleteResult DeleteSelection();

  // Expand All / Collapse All (every folder with children; Collapse All
  // forgets a selected item and selects the root instead). Redrawing is off
  // meanwhile; the selection is made visible afterwards.
  void ExpandAll();
  void CollapseAll();
  // Selects node in the model and the control and scrolls it into view.
  void SelectNode(const TreeNode* node);
  void SetFocus();

  // For tests and the main window's custom drawing checks: the control's
  // item of a node (nullptr when not shown).
  HTREEITEM ItemOf(const TreeNode& node) const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace mw::builder
