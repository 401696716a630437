// DetailView (ctlView): the builder's details pane. A child window with the
// title band and five property panes (child dialogs), of which at most one
// is visible: the patch set (root), a folder, an add, an update or a remove
// item. The panes' action links raise requests that the owner (the main
// window) decides on; the view itself never changes the patch set.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/detail_model.h"
#include "core/engine/patch_tree.h"

namespace mw::builder {

// The events of ctlView, in its declaration order. The main window ignores
// every one while it is busy.
class IDetailViewOwner {
 public:
  virtual ~IDetailViewOwner() = default;
  virtual void AddItemInFolderReq() = 0;      // " Add items here ": ID_AddItems
  virtual void DeleteFolderReq() = 0;         // " Delete this folder ": delete the selection
  virtual void EditItemReq() = 0;             // " Edit this item ": ID_EditItem
  virtual void DeleteItemReq() = 0;           // " Delete this item ": delete the selection
  virtual void BuildPatcher() = 0;            // " Build patcher ": ID_BuildPatcher
  virtual void EditPatchSetProperties() = 0;  // " Edit patch set properties ": ID_PatcherOptions
  virtual void SavePatchSet() = 0;            // the (hidden) save link: save when enabled
  // Files dropped on the view, a pane or the title band (OLEDragDrop).
  virtual void OLEDragDrop(const std::vector<std::string>& paths) = 0;
};

class DetailView {
 public:
  explicit DetailView(IDetailViewOwner& owner);
  ~DetailView();
  DetailView(const DetailView&) = delete;
  DetailView& operator=(const DetailView&) = delete;

  // Creates the view's window as a visible child of parent at the given
  // client rectangle (pixels) with the control id, with its title band and
  // panes. Registers the window classes (and the builder's link label)
  // once per process. False when a window cannot be created.
  bool Create(HWND parent, const RECT& bounds, int id);
  // Place it with MoveWindow/SetWindowPos: the view lays its title and pane
  // out on WM_SIZE. It accepts dropped files.
  HWND Window() const;

  // The tree whose nodes are shown and whose patch set fills the panes
  // (nullptr: blank). Must outlive the attachment.
  void Attach(CPatchTree* tree);

  // Shows node: nullptr blanks the view; the node shown already is not
  // refilled unless force is set; otherwise its style's pane is filled and
  // shown (SimulateNodeClick(force) passes the tree's selected node).
  void OnShowStyle(const TreeNode* node, bool force);
  // Makes the style's pane visible and fills it from the node shown.
  void SetViewStyle(ViewStyle style);
  ViewStyle Style() const;
  // Refills the patch set pane from the open set (after properties changed).
  void UpdatePatchSetProperties();
  // Refills the pane of an item action (1, 2, 3) for the tree's selected
  // node without changing which pane is visible (after an edit).
  void UpdatePatchItemProperties(std::int16_t action);
  // The normal or the disabled look of the patch set pane's save link.
  void EnableSaveLabel(bool enabled);

  // For tests: the title band's text ("" when hidden), the window of a
  // style's pane, and the value texts of the visible pane from top to bottom.
  std::string TitleText() const;
  bool TitleVisible() const;
  HWND PaneWindow(ViewStyle style) const;
  std::vector<std::string> VisibleValues() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace mw::builder
