// What the window does with the requests of its tree view and detail view.
// Every request is ignored while the window is busy (the tree is disabled
// then too, but links and dropped files arrive regardless).
#include "core/engine/patch_tree_edits.h"
#include "programs/builder/ui/main_window.h"
#include "programs/builder/ui/main_window_ids.h"

namespace mw::builder {

// A click selects the node in the tree, whose notice updates the window
// (OnTreeNotice); so does a collapse that hides the selected node.
void MainWindow::TreeNodeClicked(const TreeNode&) {}

void MainWindow::TreeNodeCollapsed(const TreeNode&) {}

void MainWindow::TreeFollower::NodeChanged(const TreeNode& node) {
  if (window_.tree_ && &node == window_.tree_->Selected()) Post(true);
}

void MainWindow::TreeFollower::Post(bool refill) {
  refill_ = refill_ || refill;
  if (posted_) return;
  posted_ = ::PostMessageW(window_.Window(), kTreeNoticeMessage, 0, 0) != 0;
}

bool MainWindow::TreeFollower::Take() {
  const bool refill = refill_;
  posted_ = refill_ = false;
  return refill;
}

// The detail view shows the selected node and the commands follow the
// selection; while the window is busy the tree's changes are its own work,
// which shows nothing.
void MainWindow::OnTreeNotice() {
  const bool refill = treeFollower_.Take();
  if (busy_.Any()) return;
  SimulateNodeClick(refill);
  UpdateCommandStates();
}

void MainWindow::TreeRequested(TreeRequest request) {
  if (busy_.Any()) return;
  switch (request) {
    case TreeRequest::kRename:
      ToolClick("ID_Rename");
      break;
    case TreeRequest::kEditItem:
      ToolClick("ID_EditItem");
      break;
    case TreeRequest::kDelete:
      ToolClick("ID_Delete");
      break;
  }
}

void MainWindow::TreePopupRequested(TreePopup popup, const TreeNode*, POINT screen) {
  if (busy_.Any()) return;
  UpdateCommandStates();
  commandBar_.ShowPopup(popup == TreePopup::kCodeNode ? "ID_CodeNode" : "ID_FolderNode", screen);
}

void MainWindow::TreeFilesDropped(const std::vector<std::string>& paths) { OLEDragDrop(paths); }

// The renamed folder's notices (its new name, its selection) show it.
void MainWindow::TreeFolderRenamed(const TreeNode&) {}

void MainWindow::AddItemInFolderReq() {
  if (!busy_.Any()) ToolClick("ID_AddItems");
}

void MainWindow::DeleteFolderReq() {
  if (!busy_.Any()) DeleteSelection();
}

void MainWindow::EditItemReq() {
  if (!busy_.Any()) ToolClick("ID_EditItem");
}

void MainWindow::DeleteItemReq() {
  if (!busy_.Any()) DeleteSelection();
}

void MainWindow::BuildPatcher() {
  if (!busy_.Any()) ToolClick("ID_BuildPatcher");
}

void MainWindow::EditPatchSetProperties() {
  if (!busy_.Any()) ToolClick("ID_PatcherOptions");
}

void MainWindow::SavePatchSet() {
  if (busy_.Any() || !set_ || !set_->IsDirty()) return;
  bool saveAs = false;
  SavePatchSetEx(saveAs);
}

void MainWindow::OLEDragDrop(const std::vector<std::string>& paths) {
  if (busy_.Any()) return;
  const std::string chosen = ChooseDroppedPatchSet(paths);
  if (chosen.empty()) return;
  LoadPatchSet(chosen, false, false);
  if (detailView_) detailView_->UpdatePatchSetProperties();
  SimulateNodeClick(true);
}

}  // namespace mw::builder
