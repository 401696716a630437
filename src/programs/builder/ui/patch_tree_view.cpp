// PatchTreeView: the public face and the mirror of the model in the control.
#include "programs/builder/ui/patch_tree_view.h"

#include <algorithm>
#include <vector>

#include "core/engine/patch_tree_outline.h"
#include "programs/builder/ui/drop_target.h"
#include "programs/builder/ui/patch_tree_view_impl.h"
#include "programs/builder/ui/tree_detail_resources.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {

// The outer window's class name, registered in CreateIn.
constexpr wchar_t kClassName[] = L"MwPatchTreeView";

// The model's position of every child of a parent, by serial, for the
// control's sort.
struct ChildOrder {
  // Maps a child's serial to its index in the parent's children, e.g. children with serials 7 and
  // 3 give {7: 0, 3: 1}.
  std::unordered_map<std::uint32_t, std::size_t> position;
};

// With the map {7: 0, 3: 1}, comparing 3 against 7 gives 1, so 7 sorts first. A serial missing
// from the map counts as SIZE_MAX and goes after every known child; two missing serials compare
// equal.
int CALLBACK CompareByModel(LPARAM first, LPARAM second, LPARAM order) {
  const auto& positions = reinterpret_cast<const ChildOrder*>(order)->position;
  const auto a = positions.find(static_cast<std::uint32_t>(first));
  const auto b = positions.find(static_cast<std::uint32_t>(second));
  const std::size_t left = a == positions.end() ? SIZE_MAX : a->second;
  const std::size_t right = b == positions.end() ? SIZE_MAX : b->second;
  return left < right ? -1 : (left > right ? 1 : 0);
}

}  // namespace

// --- PatchTreeView ---------------------------------------------------------

PatchTreeView::PatchTreeView(IPatchTreeViewOwner& owner, platform::IPrompt& prompt)
    : impl_(std::make_unique<Impl>(owner, prompt)) {}
// Defaulted here, where Impl is a complete type, as std::unique_ptr<Impl> requires.
PatchTreeView::~PatchTreeView() = default;

bool PatchTreeView::Create(HWND parent, const RECT& bounds, int id) {
  return impl_->CreateIn(parent, bounds, id);
}
HWND PatchTreeView::Window() const { return impl_->Window(); }
HWND PatchTreeView::TreeWindow() const { return impl_->Tree(); }
void PatchTreeView::Attach(CPatchTree* tree) { impl_->Attach(tree); }
CPatchTree* PatchTreeView::Tree() const { return impl_->Model(); }
bool PatchTreeView::BeginRename() { return impl_->BeginRename(); }
const std::string& PatchTreeView::RenameKey() const { return impl_->RenameKey(); }
DeleteResult PatchTreeView::DeleteSelection() { return impl_->DeleteSelection(); }
void PatchTreeView::ExpandAll() { impl_->ExpandAll(); }
void PatchTreeView::CollapseAll() { impl_->CollapseAll(); }
void PatchTreeView::SelectNode(const TreeNode* node) { impl_->SelectNode(node); }
// tree_ is null before CreateIn and after the hook detaches.
void PatchTreeView::SetFocus() {
  if (impl_->Tree()) ::SetFocus(impl_->Tree());
}
HTREEITEM PatchTreeView::ItemOf(const TreeNode& node) const { return impl_->ItemOf(node); }

// --- Impl: window ----------------------------------------------------------

PatchTreeView::Impl::Impl(IPatchTreeViewOwner& owner, platform::IPrompt& prompt)
    : win::WindowBase("FPatchCreator"), owner_(owner), prompt_(prompt) {}

// Stops the model's observer calls first. Detaching the hook clears tree_ through OnDetached
// before the outer window is destroyed.
PatchTreeView::Impl::~Impl() {
  if (model_) model_->RemoveObserver(this);
  model_ = nullptr;
  treeHook_.Detach();
  if (Window()) ::DestroyWindow(Window());
}

bool PatchTreeView::Impl::CreateIn(HWND parent, const RECT& bounds, int id) {
  if (!RegisterWindowClass(kClassName, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) return false;
  if (!Create(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
              bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)))) {
    return false;
  }
  // The tree-view class must be registered before the control is created.
  INITCOMMONCONTROLSEX common{sizeof common, ICC_TREEVIEW_CLASSES};
  ::InitCommonControlsEx(&common);
  // Label editing only on request (TVN_BEGINLABELEDIT refuses the rest).
  tree_ = ::CreateWindowExW(0, WC_TREEVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS |
                                TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                            0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top, Window(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PATCH_TREE)),
                            ::GetModuleHandleW(nullptr), nullptr);
  if (!tree_) return false;
  ::SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(images_.Nodes()));
  ::SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_STATE,
                 reinterpret_cast<LPARAM>(images_.States()));
  // Hooked before Rebuild, so the hook sees every message the filled control receives.
  treeHook_.Attach(tree_);
  AcceptDroppedFiles(Window());
  AcceptDroppedFiles(tree_);
  // Attach called before CreateIn found no control and stopped early, so a model attached earlier
  // is shown only here.
  Rebuild();
  return true;
}

void PatchTreeView::Impl::Attach(CPatchTree* model) {
  // Re-attaching the same model neither rebuilds nor forgets the rename key.
  if (model_ == model) return;
  if (model_) model_->RemoveObserver(this);
  model_ = model;
  if (model_) model_->AddObserver(this);
  renameKey_.clear();
  Rebuild();
}

// --- Impl: the mirror ------------------------------------------------------

void PatchTreeView::Impl::Rebuild() {
  // With no control there is nothing to mirror; CreateIn rebuilds once the control exists.
  if (!tree_) return;
  UpdateBegin();
  {
    // The deletion notifications the control sends are marked as the view's own, not the user's.
    Mirroring mirroring(mirroring_);
    ::SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    bySerial_.clear();
  }
  if (model_) {
    AddSubtree(*model_->Root());
    // Selection comes after every item exists, since it needs the node's item.
    SelectionChanged(model_->Selected());
  }
  UpdateEnd();
}

void PatchTreeView::Impl::AddSubtree(const TreeNode& node) {
  // A parent is inserted before its children, which need its item; it expands afterwards, because
  // the control cannot expand an item without children.
  NodeAdded(node);
  for (const auto& child : node.children) AddSubtree(*child);
  ApplyExpanded(node);
}

const TreeNode* PatchTreeView::Impl::NodeOfItem(HTREEITEM item) const {
  if (!item || !tree_) return nullptr;
  TVITEMW data{};
  data.mask = TVIF_PARAM | TVIF_HANDLE;
  data.hItem = item;
  if (!::SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return nullptr;
  // The item's lParam holds the node serial; a serial no longer in bySerial_ yields nullptr.
  const auto found = bySerial_.find(static_cast<std::uint32_t>(data.lParam));
  return found == bySerial_.end() ? nullptr : found->second.node;
}

TreeNode* PatchTreeView::Impl::MutableNode(const TreeNode* node) const {
  // The model hands out const nodes to observers; its own lookups give the
  // same node for changing.
  return node && model_ ? model_->Find(node->key) : nullptr;
}

HTREEITEM PatchTreeView::Impl::ItemOf(const TreeNode& node) const {
  const auto found = bySerial_.find(node.serial);
  return found == bySerial_.end() ? nullptr : found->second.item;
}

// Unlike Rebuild, only the root is inserted here; its children are not walked.
void PatchTreeView::Impl::TreeReset(const TreeNode& root) {
  if (!tree_) return;
  Mirroring mirroring(mirroring_);
  ::SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  bySerial_.clear();
  NodeAdded(root);
}

void PatchTreeView::Impl::NodeAdded(const TreeNode& node) {
  // A serial already mirrored is not inserted twice.
  if (!tree_ || bySerial_.count(node.serial)) return;
  HTREEITEM parent = TVI_ROOT;
  HTREEITEM after = TVI_FIRST;
  if (node.parent) {
    parent = ItemOf(*node.parent);
    // A node whose parent has no item is skipped.
    if (!parent) return;
    const auto& siblings = node.parent->children;
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& child) { return child.get() == &node; });
    // Inserted after the previous sibling's item: adding C among A, B, C goes after B. The first
    // child, a node missing from its parent's children, or a previous sibling without an item
    // falls back to TVI_FIRST.
    if (at != siblings.begin() && at != siblings.end()) {
      if (HTREEITEM previous = ItemOf(**(at - 1))) after = previous;
    }
  }
  // Everything in the one insertion: under Wine each message to the control
  // counts when a set of thousands of items is opened.
  std::wstring text;
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  // text must live until the insertion returns, since pszText points into it.
  insert.item = LookOf(node, node.expanded, text);
  insert.item.mask |= TVIF_PARAM;
  // The serial in lParam is what NodeOfItem and CompareByModel read back.
  insert.item.lParam = static_cast<LPARAM>(node.serial);
  HTREEITEM item;
  {
    Mirroring mirroring(mirroring_);
    item = reinterpret_cast<HTREEITEM>(
        ::SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  }
  if (!item) return;
  bySerial_[node.serial] = Entry{item, &node};
  // A parent expands only once it has children to show.
  if (node.parent) ApplyExpanded(*node.parent);
}

// The control deletes descendants along with the item, so the whole subtree's serials leave
// bySerial_. The walk also notes whether the selected node is among them.
void PatchTreeView::Impl::NodeRemoving(const TreeNode& node) {
  HTREEITEM item = ItemOf(node);
  if (!item) return;
  const TreeNode* selected = model_ ? model_->Selected() : nullptr;
  bool selectionGoes = false;
  std::vector<const TreeNode*> pending = {&node};
  while (!pending.empty()) {
    const TreeNode* next = pending.back();
    pending.pop_back();
    if (next == selected) selectionGoes = true;
    bySerial_.erase(next->serial);
    for (const auto& child : next->children) pending.push_back(child.get());
  }
  {
    Mirroring mirroring(mirroring_);
    ::SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
  }
  // The control has moved its selection elsewhere; the model learns it once
  // the change in progress is over, unless the change selects a node itself.
  if (selectionGoes) ::PostMessageW(Window(), kSyncSelection, 0, 0);
}

// IndexOf may append a shell icon, so this is not const.
TVITEMW PatchTreeView::Impl::LookOf(const TreeNode& node, bool open, std::wstring& text) {
  const std::string& imageKey =
      open && !node.expandedImage.empty() ? node.expandedImage : node.image;
  const int image = images_.IndexOf(imageKey);
  text = win::Widen(node.text);
  TVITEMW look{};
  look.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
  look.pszText = const_cast<wchar_t*>(text.c_str());
  look.iImage = image;
  look.iSelectedImage = image;
  look.stateMask = TVIS_STATEIMAGEMASK | TVIS_BOLD;
  // Only items carry a state image; index 0 clears it. Both bits sit in stateMask, so a node
  // losing its action or missing mark is cleared too.
  look.state = INDEXTOSTATEIMAGEMASK(node.IsItem() ? node.stateImage : 0) |
               (node.missingMark ? TVIS_BOLD : 0);
  // A folder opens at once only when it has something to show.
  if (open && !node.children.empty()) {
    look.stateMask |= TVIS_EXPANDED;
    look.state |= TVIS_EXPANDED;
  }
  return look;
}

void PatchTreeView::Impl::ApplyNode(const TreeNode& node) {
  HTREEITEM item = ItemOf(node);
  if (!item) return;
  // The control's current expansion or the model's wish picks the open picture; TVM_SETITEM must
  // not change the expansion itself.
  const UINT expandedNow = static_cast<UINT>(
      ::SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED));
  const bool open = (expandedNow & TVIS_EXPANDED) != 0 || node.expanded;
  std::wstring text;
  TVITEMW data = LookOf(node, open, text);
  // The expanded state changes only through TVM_EXPAND (ApplyExpanded).
  data.stateMask &= ~static_cast<UINT>(TVIS_EXPANDED);
  data.state &= ~static_cast<UINT>(TVIS_EXPANDED);
  data.mask |= TVIF_HANDLE;
  data.hItem = item;
  Mirroring mirroring(mirroring_);
  ::SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
}

void PatchTreeView::Impl::ApplyExpanded(const TreeNode& node) {
  HTREEITEM item = ItemOf(node);
  // The control cannot expand an item without children, and an item already in the model's state
  // is left alone.
  if (!item || node.children.empty()) return;
  const bool open = (::SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                                    TVIS_EXPANDED) &
                     TVIS_EXPANDED) != 0;
  if (open == node.expanded) return;
  {
    Mirroring mirroring(mirroring_);
    ::SendMessageW(tree_, TVM_EXPAND, node.expanded ? TVE_EXPAND : TVE_COLLAPSE,
                   reinterpret_cast<LPARAM>(item));
  }
  // Redrawn so the picture follows the new expansion, e.g. an open folder's expandedImage.
  ApplyNode(node);
}

void PatchTreeView::Impl::NodeChanged(const TreeNode& node) {
  // The look is applied first; the expansion then follows and refreshes the picture again if it
  // changed.
  ApplyNode(node);
  ApplyExpanded(node);
}

void PatchTreeView::Impl::ChildrenReordered(const TreeNode& parent) {
  HTREEITEM item = ItemOf(parent);
  if (!item) return;
  // The map lives on the stack, which holds because TVM_SORTCHILDRENCB calls the comparison before
  // SendMessage returns.
  ChildOrder order;
  for (std::size_t i = 0; i < parent.children.size(); ++i) {
    order.position.emplace(parent.children[i]->serial, i);
  }
  TVSORTCB sort{};
  sort.hParent = item;
  sort.lpfnCompare = &CompareByModel;
  sort.lParam = reinterpret_cast<LPARAM>(&order);
  Mirroring mirroring(mirroring_);
  ::SendMessageW(tree_, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

void PatchTreeView::Impl::SelectionChanged(const TreeNode* node) {
  if (!tree_) return;
  // A null node, or one without an item, sends null, which clears the control's selection.
  HTREEITEM item = node ? ItemOf(*node) : nullptr;
  Mirroring mirroring(mirroring_);
  ::SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

void PatchTreeView::Impl::UpdateBegin() {
  // Only the outermost call turns redrawing off: begin, begin, end leaves it off until the second
  // end.
  if (updateDepth_++ == 0 && tree_) ::SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
}

void PatchTreeView::Impl::UpdateEnd() {
  // Extra ends at depth 0 are ignored; the last one redraws the whole control.
  if (updateDepth_ > 0 && --updateDepth_ == 0 && tree_) {
    ::SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(tree_, nullptr, TRUE);
  }
}

void PatchTreeView::Impl::MakeVisible(const TreeNode& node) {
  if (HTREEITEM item = ItemOf(node)) {
    ::SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  }
}

// --- Impl: operations ------------------------------------------------------

void PatchTreeView::Impl::SelectNode(const TreeNode* node) {
  if (!model_) return;
  // The selection goes to the model as its own node; nullptr clears it and skips scrolling.
  model_->Select(MutableNode(node));
  if (node) MakeVisible(*node);
}

DeleteResult PatchTreeView::Impl::DeleteSelection() {
  if (!model_) return {};
  // The node is scrolled into view before DeleteSelection puts its question through prompt_.
  if (const TreeNode* selected = model_->Selected()) MakeVisible(*selected);
  return mw::DeleteSelection(*model_, prompt_);
}

void PatchTreeView::Impl::ExpandAll() {
  if (!model_ || !model_->Root()) return;
  UpdateBegin();
  // Each expansion of a visible tree lays out and scrolls it again, which
  // for thousands of folders takes minutes under some systems: the control
  // is hidden while it changes and shown once at the end.
  const bool wasVisible = ::IsWindowVisible(tree_) != FALSE;
  // SW_SHOWNA shows it again without activating it.
  if (wasVisible) ::ShowWindow(tree_, SW_HIDE);
  TreeNode* selected = ExpandAllFolders(*model_);
  if (wasVisible) ::ShowWindow(tree_, SW_SHOWNA);
  UpdateEnd();
  // Focus only when visible, since a hidden control cannot take it.
  if (::IsWindowVisible(tree_)) ::SetFocus(tree_);
  SelectNode(selected);
}

void PatchTreeView::Impl::CollapseAll() {
  if (!model_ || !model_->Root()) return;
  UpdateBegin();
  TreeNode* selected = CollapseAllFolders(*model_);
  UpdateEnd();
  if (::IsWindowVisible(tree_)) ::SetFocus(tree_);
  // The node returned by CollapseAllFolders, which header says is the root when an item was
  // selected.
  SelectNode(selected);
}

}  // namespace mw::builder
