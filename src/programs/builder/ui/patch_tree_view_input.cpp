// PatchTreeView: the control's notifications, keys and mouse, label editing
// with its rename rules, and dropped files.
#include <windowsx.h>

#include <cstring>

#include "programs/builder/ui/drop_target.h"
#include "programs/builder/ui/patch_tree_view_impl.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {

constexpr UINT_PTR kValidateTimer = 1;
// A refused name: the label opens again this long after the warning.
constexpr UINT kValidateDelayMs = 150;

bool ShiftDown() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace

LRESULT PatchTreeView::Impl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (tree_) ::MoveWindow(tree_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (tree_) ::SetFocus(tree_);
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header && header->hwndFrom == tree_) return OnNotify(*header);
      break;
    }
    case WM_DROPFILES:
      FilesDropped(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kValidateTimer) {
        ::KillTimer(Window(), kValidateTimer);
        RestartRename();
        return 0;
      }
      break;
    case kSyncSelection:
      SyncSelectionFromControl();
      return 0;
    case kApplyRename:
      ApplyPendingRename();
      return 0;
  }
  return Default(message, wParam, lParam);
}

LRESULT PatchTreeView::Impl::OnNotify(NMHDR& header) {
  switch (header.code) {
    case NM_CUSTOMDRAW:
      return OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW&>(header));
    case TVN_SELCHANGEDW:
      OnSelectionChanged(reinterpret_cast<NMTREEVIEWW&>(header));
      return 0;
    case TVN_ITEMEXPANDEDW:
      OnExpanded(reinterpret_cast<NMTREEVIEWW&>(header));
      return 0;
    case TVN_BEGINLABELEDITW:
      // TRUE refuses: labels open only through BeginRename.
      return editAllowed_ ? FALSE : TRUE;
    case TVN_ENDLABELEDITW:
      return OnEndLabelEdit(reinterpret_cast<NMTVDISPINFOW&>(header)) ? TRUE : FALSE;
  }
  return 0;
}

LRESULT PatchTreeView::Impl::OnCustomDraw(NMTVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const auto found = bySerial_.find(static_cast<std::uint32_t>(draw.nmcd.lItemlParam));
      const bool selected = (draw.nmcd.uItemState & CDIS_SELECTED) != 0;
      // A missing source file: red (bold comes from TVIS_BOLD). A selected
      // node keeps the highlight colours so that it stays readable.
      if (found != bySerial_.end() && found->second.node->missingMark && !selected) {
        draw.clrText = RGB(255, 0, 0);
      }
      return CDRF_DODEFAULT;
    }
  }
  return CDRF_DODEFAULT;
}

void PatchTreeView::Impl::OnSelectionChanged(NMTREEVIEWW& change) {
  if (mirroring_ || !model_) return;
  const TreeNode* node = NodeOfItem(change.itemNew.hItem);
  {
    Mirroring guard(mirroring_);
    model_->Select(MutableNode(node));
  }
  if (node) owner_.TreeNodeClicked(*node);
}

void PatchTreeView::Impl::OnExpanded(NMTREEVIEWW& change) {
  const TreeNode* node = NodeOfItem(change.itemNew.hItem);
  TreeNode* changing = MutableNode(node);
  if (!changing) return;
  const bool open = (change.itemNew.state & TVIS_EXPANDED) != 0;
  // The control also opens parents by itself (to show a selected node): the
  // model follows whatever the control shows.
  {
    Mirroring guard(mirroring_);
    model_->SetExpanded(*changing, open);
  }
  ApplyNode(*changing);
  if (!mirroring_ && change.action == TVE_COLLAPSE) owner_.TreeNodeCollapsed(*changing);
}

void PatchTreeView::Impl::SyncSelectionFromControl() {
  if (!model_ || model_->Selected()) return;
  HTREEITEM caret = reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (const TreeNode* node = NodeOfItem(caret)) model_->Select(MutableNode(node));
}

// --- Label editing ---------------------------------------------------------

bool PatchTreeView::Impl::BeginRename() {
  if (!model_) return false;
  TreeNode* node = model_->Selected();
  if (!node || node == model_->Root() || !node->IsFolder()) return false;
  HTREEITEM item = ItemOf(*node);
  if (!item) return false;
  renameKey_ = node->key;
  MakeVisible(*node);
  ::SetFocus(tree_);
  editAllowed_ = true;
  HWND edit = reinterpret_cast<HWND>(
      ::SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)));
  editAllowed_ = false;
  return edit != nullptr;
}

bool PatchTreeView::Impl::OnEndLabelEdit(NMTVDISPINFOW& info) {
  // No text: the user pressed Esc; the rename key stays for a later try.
  if (!info.item.pszText || renameKey_.empty()) return false;
  // The control must not change the label itself: the model decides, after
  // the edit box is gone (a merge removes the very node being edited).
  pendingName_ = info.item.pszText;
  pendingKey_ = renameKey_;
  renamePending_ = true;
  ::PostMessageW(Window(), kApplyRename, 0, 0);
  return false;
}

void PatchTreeView::Impl::ApplyPendingRename() {
  if (!renamePending_ || !model_) return;
  renamePending_ = false;
  // The folder whose edit ended. Some systems report an end twice, the second
  // time as the edit box goes (also after Esc); by then another rename may
  // have begun, which the late report must leave alone.
  const std::string key = pendingKey_;
  const bool current = key == renameKey_;
  const std::string name = win::Narrow(pendingName_);
  // A label left as it was is no rename (the control also reports the text
  // when the edit is cancelled).
  if (const TreeNode* folder = model_->Find(key); folder && folder->text == name) return;
  const RenameOutcome outcome = RenameFolder(*model_, key, name, prompt_);
  switch (outcome) {
    case RenameOutcome::kAccepted:
    case RenameOutcome::kMerged:
      if (current) renameKey_.clear();
      if (const TreeNode* selected = model_->Selected()) {
        MakeVisible(*selected);
        owner_.TreeFolderRenamed(*selected);
      }
      break;
    case RenameOutcome::kRefused:
      if (current) ::SetTimer(Window(), kValidateTimer, kValidateDelayMs, nullptr);
      break;
    case RenameOutcome::kCancelled:
    case RenameOutcome::kMergeIncomplete:
      break;
  }
}

void PatchTreeView::Impl::RestartRename() {
  if (!model_) return;
  TreeNode* node = model_->Find(renameKey_);
  if (!node) {
    renameKey_.clear();
    return;
  }
  ::SetFocus(tree_);
  SelectNode(node);
  BeginRename();
}

// --- Keys and mouse ----------------------------------------------------------

const TreeNode* PatchTreeView::Impl::NodeAt(POINT client) const {
  TVHITTESTINFO hit{};
  hit.pt = client;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(
      ::SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (!item || !(hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT |
                              TVHT_ONITEMBUTTON))) {
    return nullptr;
  }
  return NodeOfItem(item);
}

void PatchTreeView::Impl::OpenPopup(const TreeNode* node, POINT screen) {
  const TreePopup popup = node && node->IsItem() ? TreePopup::kCodeNode : TreePopup::kFolderNode;
  owner_.TreePopupRequested(popup, node, screen);
}

void PatchTreeView::Impl::PopupAtSelection() {
  const TreeNode* node = model_ ? model_->Selected() : nullptr;
  POINT at{0, 0};
  if (node) {
    MakeVisible(*node);
    RECT rect{};
    const HTREEITEM item = ItemOf(*node);
    std::memcpy(&rect, &item, sizeof item);
    if (::SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) {
      at = {rect.left, rect.bottom};
    }
  }
  ::ClientToScreen(tree_, &at);
  OpenPopup(node, at);
}

LRESULT PatchTreeView::Impl::OnTreeMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                           bool& handled) {
  handled = true;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_F2 && message == WM_KEYDOWN) {
        owner_.TreeRequested(TreeRequest::kRename);
        return 0;
      }
      if (wParam == VK_RETURN && message == WM_KEYDOWN) {
        owner_.TreeRequested(TreeRequest::kEditItem);
        return 0;
      }
      if (wParam == VK_APPS || (wParam == VK_F10 && ShiftDown())) {
        PopupAtSelection();
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_DELETE) {
        owner_.TreeRequested(TreeRequest::kDelete);
        return 0;
      }
      break;
    case WM_CHAR:
      // Enter has done its work on the way down; the control would beep.
      if (wParam == VK_RETURN) return 0;
      break;
    case WM_CONTEXTMENU:
      if (lParam == -1) {
        PopupAtSelection();
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: {
      const TreeNode* node = NodeAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      clickedSerial_ = node ? node->serial : 0;
      break;
    }
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // Any button selects the node under the pointer; the right button's
      // popup follows on its release.
      ::SetFocus(tree_);
      if (const TreeNode* node = NodeAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        clickedSerial_ = node->serial;
        if (model_ && model_->Selected() != node) {
          SelectNode(node);
          owner_.TreeNodeClicked(*node);
        }
      }
      return 0;
    }
    case WM_RBUTTONUP: {
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const TreeNode* node = NodeAt(at);
      if (model_) SelectNode(node);
      ::ClientToScreen(tree_, &at);
      OpenPopup(node, at);
      return 0;
    }
    case WM_MBUTTONUP:
      return 0;
    case WM_LBUTTONDBLCLK: {
      const TreeNode* node = NodeAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      const bool sameNode = node && node->serial == clickedSerial_;
      handled = false;
      const LRESULT result = CallTree(message, wParam, lParam);
      handled = true;
      if (sameNode) owner_.TreeRequested(TreeRequest::kEditItem);
      return result;
    }
    case WM_DROPFILES:
      FilesDropped(reinterpret_cast<HDROP>(wParam));
      return 0;
  }
  handled = false;
  return 0;
}

void PatchTreeView::Impl::FilesDropped(HDROP drop) {
  std::vector<std::string> paths = TakeDroppedFiles(drop);
  if (!paths.empty()) owner_.TreeFilesDropped(paths);
}

}  // namespace mw::builder
