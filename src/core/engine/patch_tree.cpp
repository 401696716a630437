/*
 * Maintains the patch tree model: a root with folder and item nodes, indexed by key in byKey_,
 * which ignores case and which every add, detach and key change keeps in step with the nodes.
 * Observers are told of each change through Tell right after it is made, except a removal, which
 * they hear of before the nodes are freed. Folder nodes are made on demand from an item's Path,
 * ancestors first, by recursion. BuildPatchTree rebuilds everything from the set, InsertItem and
 * RemoveNodeFromTree change one item and the set with it, and SortChildNodes restores the
 * folders-then-items order.
 */
#include "core/engine/patch_tree.h"

#include <algorithm>

#include "core/common/trap.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"

namespace mw {

namespace {

// The tree control's error for a key that is taken.
constexpr std::int32_t kErrKeyNotUnique = 35602;

// The first seven characters, enough to tell "<folder" and "<destin" keys apart; a shorter image
// comes back whole.
std::string_view ImagePrefix(std::string_view image) { return image.substr(0, 7); }

bool LessNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) < 0; }

bool IsAllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsFolderImage(std::string_view image) { return EqualsNoCase(ImagePrefix(image), "<folder"); }

// The root's "<Destination Computer>" image is neither folder nor item; any other image, such as
// an extension key or "SimpleCode", counts as an item.
bool IsItemImage(std::string_view image) {
  const auto prefix = ImagePrefix(image);
  return !EqualsNoCase(prefix, "<folder") && !EqualsNoCase(prefix, "<destin");
}

// Checks the disk on each call; remove items and any other action never count as missing.
bool ItemSourceMissing(const CPatchItem& item) {
  switch (item.PatchAction) {
    case kActionAdd:
      return !platform::FileExists(item.NewFileName);
    case kActionUpdate:
      return !platform::FileExists(item.OldFilename) || !platform::FileExists(item.NewFileName);
    default:
      return false;
  }
}

CPatchTree::CPatchTree(CPatchSet& set) : set_(set) { PrepareNewSet(); }

// An empty key never matches, so an empty selectedKey_ means no selection.
TreeNode* CPatchTree::Find(std::string_view key) const {
  if (key.empty()) return nullptr;
  const auto found = byKey_.find(std::string(key));
  return found == byKey_.end() ? nullptr : found->second;
}

// Collects texts from the node up to, but not including, the root, then joins them top-down.
// Example: {app} > bin > x.dll gives "{app}\bin\x.dll".
std::string CPatchTree::NodePath(const TreeNode& node) {
  std::vector<const std::string*> texts;
  for (const TreeNode* at = &node; at && at->parent; at = at->parent) texts.push_back(&at->text);
  std::string path;
  for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
    if (text != texts.rbegin()) path += '\\';
    path += **text;
  }
  return path;
}

TreeNode& CPatchTree::AddNode(TreeNode& parent, std::string key, std::string text,
                              std::string_view image, std::string_view expandedImage) {
  // The duplicate check comes before any change, so a taken key leaves the tree untouched.
  if (Find(key)) throw CError(kErrKeyNotUnique, "", "Key is not unique in collection");
  auto node = std::make_unique<TreeNode>();
  node->key = std::move(key);
  node->text = std::move(text);
  node->image = image;
  node->expandedImage = expandedImage;
  node->parent = &parent;
  node->serial = nextSerial_++;
  TreeNode& added = *node;
  auto at = parent.children.end();
  // upper_bound places the node after every sibling whose text compares equal ignoring case: "b"
  // goes after "A" and "B" but before "c". An unsorted parent takes it last.
  if (parent.sortedChildren) {
    at = std::upper_bound(parent.children.begin(), parent.children.end(), added.text,
                          [](const std::string& text, const std::unique_ptr<TreeNode>& child) {
                            return LessNoCase(text, child->text);
                          });
  }
  parent.children.insert(at, std::move(node));
  // The map keeps a raw pointer; it stays valid because only the unique_ptr moved, not the node.
  byKey_.emplace(added.key, &added);
  Tell([&](IPatchTreeObserver& o) { o.NodeAdded(added); });
  return added;
}

void CPatchTree::AddObserver(IPatchTreeObserver* observer) {
  // Null and repeated observers are ignored, so each observer hears each change once.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void CPatchTree::RemoveObserver(IPatchTreeObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CPatchTree::SetExpanded(TreeNode& node, bool expanded) {
  // Each setter tells the observers only when the value really changes.
  if (node.expanded == expanded) return;
  node.expanded = expanded;
  Tell([&](IPatchTreeObserver& o) { o.NodeChanged(node); });
}

void CPatchTree::SetMissingMark(TreeNode& node, bool missing) {
  if (node.missingMark == missing) return;
  node.missingMark = missing;
  Tell([&](IPatchTreeObserver& o) { o.NodeChanged(node); });
}

void CPatchTree::SetStateImage(TreeNode& node, std::int16_t stateImage) {
  if (node.stateImage == stateImage) return;
  node.stateImage = stateImage;
  Tell([&](IPatchTreeObserver& o) { o.NodeChanged(node); });
}

// The selection is kept as a key, so detaching the node cannot leave a dangling pointer;
// Selected() then finds nothing.
void CPatchTree::Select(TreeNode* node) {
  std::string key = node ? node->key : std::string();
  if (key == selectedKey_) return;
  selectedKey_ = std::move(key);
  Tell([&](IPatchTreeObserver& o) { o.SelectionChanged(node); });
}

// Observers are told while the subtree is intact; then every key below is erased from byKey_
// through an explicit stack, and erasing the owning unique_ptr frees the whole subtree.
void CPatchTree::DetachNode(TreeNode& node) {
  if (&node == root_.get()) return;
  Tell([&](IPatchTreeObserver& o) { o.NodeRemoving(node); });
  std::vector<TreeNode*> pending = {&node};
  while (!pending.empty()) {
    TreeNode* next = pending.back();
    pending.pop_back();
    byKey_.erase(next->key);
    for (auto& child : next->children) pending.push_back(child.get());
  }
  auto& siblings = node.parent->children;
  siblings.erase(
      std::find_if(siblings.begin(), siblings.end(),
                   [&](const std::unique_ptr<TreeNode>& c) { return c.get() == &node; }));
}

// Taking the node's own key, in any case, is allowed. The old entry is erased before the new one
// is added, since emplace would otherwise find it and keep the old key.
void CPatchTree::ChangeKey(TreeNode& node, std::string newKey) {
  TreeNode* holder = Find(newKey);
  if (holder && holder != &node) {
    throw CError(kErrKeyNotUnique, "", "Key is not unique in collection");
  }
  byKey_.erase(node.key);
  node.key = std::move(newKey);
  byKey_.emplace(node.key, &node);
  Tell([&](IPatchTreeObserver& o) { o.NodeChanged(node); });
}

void CPatchTree::ResetToRoot() {
  byKey_.clear();
  selectedKey_.clear();
  root_ = std::make_unique<TreeNode>();
  root_->key = kRootKey;
  root_->text = kRootText;
  root_->image = kImageRoot;
  root_->expanded = true;
  // Serials carry on across resets, so a view cannot mistake a new node for an old one.
  root_->serial = nextSerial_++;
  byKey_.emplace(root_->key, root_.get());
  Tell([&](IPatchTreeObserver& o) { o.TreeReset(*root_); });
}

void CPatchTree::PrepareNewSet() {
  ResetToRoot();
  // This key is not lower-cased; byKey_ ignores case, so later lower-case lookups still find it.
  AddNode(*root_, std::string(kRootKey) + "\\{app}", "{app}", kImageTopFolder, kImageTopFolderOpen);
}

// Nodes come from AddNode, not AddItemNode, so the set is not added to again. A failing item is
// logged by the trap and skipped, and the whole tree is sorted once at the end.
void CPatchTree::BuildPatchTree(bool autoExpand) {
  ProcedureTrap trap("FPatchCreator", "BuildPatchTree");
  Tell([](IPatchTreeObserver& o) { o.UpdateBegin(); });
  ResetToRoot();
  for (const auto& item : set_.Items) {
    TreeNode* folder = nullptr;
    trap.Step([&] { folder = FolderNodeForItemPath(item->Path); });
    if (!folder) continue;
    trap.Step([&] {
      const std::string key = folder->key + "\\" + ToLower(item->Name);
      if (Find(key)) return;
      TreeNode& node = AddNode(*folder, key, item->Name, ItemImageKey(item->Name), "");
      SetStateImage(node, item->PatchAction);
    });
    // A folder whose parent is the root is top-level; folders deeper down stay collapsed.
    if (autoExpand && folder->parent == root_.get()) SetExpanded(*folder, true);
  }
  trap.Step([&] { SortChildNodes(root_.get(), true); });
  Tell([](IPatchTreeObserver& o) { o.UpdateEnd(); });
}

TreeNode* CPatchTree::FolderNodeForItemPath(std::string_view path) {
  // Example: "\\server\share" yields folder server with child share, keyed "{root}\server\share".
  if (path.substr(0, 2) == "\\\\") return CreateFolderNode(path.substr(2), true);
  return CreateFolderNode(path, false);
}

TreeNode* CPatchTree::CreateFolderNode(std::string_view path, bool network) {
  ProcedureTrap trap("MMain", "CreateFolderNode");
  TreeNode* node = nullptr;
  trap.Step([&] { node = CreateFolderNodeUnder(path, network); });
  return node;
}

TreeNode* CPatchTree::CreateFolderNodeUnder(std::string_view path, bool network) {
  if (TrimBlanks(path).empty() || !root_) return nullptr;
  std::string key = ToLower(std::string(kRootKey) + "\\" + std::string(path));
  // An existing node is returned first, which also ends the recursion at the first ancestor
  // already present.
  if (TreeNode* existing = Find(key)) return existing;
  const auto slash = path.rfind('\\');
  // A path without a backslash becomes a top-level folder, and the root switches to sorted
  // insertion for later children.
  if (slash == std::string_view::npos) {
    TreeNode& added =
        AddNode(*root_, std::move(key), std::string(path), kImageTopFolder, kImageTopFolderOpen);
    root_->sortedChildren = true;
    return &added;
  }
  // The ancestors come first: for "{app}\bin\x86", "{app}\bin" is found or made, then x86 is added
  // below it and that parent re-sorted, not recursively.
  TreeNode* parent = CreateFolderNodeUnder(path.substr(0, slash), network);
  if (!parent) return nullptr;
  TreeNode& added = AddNode(*parent, std::move(key), std::string(path.substr(slash + 1)),
                            kImageFolder, kImageFolderOpen);
  SortChildNodes(parent, false);
  return &added;
}

// The node goes in first so that its key exists for the set; if the set refuses, the node is
// detached again and the set stays unmarked. A taken key throws from AddNode before either
// changes.
TreeNode* CPatchTree::AddItemNode(TreeNode& folder, std::shared_ptr<CPatchItem> item) {
  const std::string image = ItemImageKey(item->Name);
  TreeNode& node = AddNode(folder, folder.key + "\\" + ToLower(item->Name), item->Name, image, "");
  SetStateImage(node, item->PatchAction);
  if (!set_.Items.Add(item, node.key)) {
    DetachNode(node);
    return nullptr;
  }
  set_.SetIsDirty(true);
  return &node;
}

TreeNode* CPatchTree::InsertItem(std::shared_ptr<CPatchItem> item, bool autoExpand) {
  ProcedureTrap trap("FPatchCreator", "InsertItem");
  // Outside this trap: CreateFolderNode's own trap logs a failure and gives nullptr.
  TreeNode* folder = FolderNodeForItemPath(item->Path);
  if (!folder) return nullptr;
  TreeNode* node = nullptr;
  trap.Step([&] { node = AddItemNode(*folder, item); });
  if (!node) return nullptr;
  // Re-sorting the folder's parent puts a newly made folder in its place among its siblings.
  SortChildNodes(folder->parent, true);
  if (autoExpand) ExpandFirstLevelNodes();
  trap.Step([&] { SetMissingMark(*node, ItemSourceMissing(*item)); });
  Select(node);
  return node;
}

void CPatchTree::RemoveNodeFromTree(std::string_view key) {
  ProcedureTrap trap("MMain", "RemoveNodeFromTree");
  TreeNode* node = Find(key);
  if (!node || node == root_.get()) return;
  if (node->IsItem()) {
    TreeNode* parent = node->parent;
    trap.Step([&] { DetachNode(*node); });
    // The parent pointer is read before each detach, since DetachNode frees the node.
    while (parent && parent != root_.get() && parent->children.empty()) {
      TreeNode* above = parent->parent;
      trap.Step([&] { DetachNode(*parent); });
      parent = above;
    }
    return;
  }
  // The children are copied first, because the recursive calls detach entries from node->children
  // while the loop runs. Item children leave the set by key; their nodes go with the final detach.
  std::vector<TreeNode*> children;
  for (const auto& child : node->children) children.push_back(child.get());
  for (TreeNode* child : children) {
    if (child->IsFolder()) {
      RemoveNodeFromTree(child->key);
    } else {
      trap.Step([&] {
        set_.Items.Remove(child->key);
        set_.SetIsDirty(true);
      });
    }
  }
  trap.Step([&] { DetachNode(*node); });
}

void CPatchTree::SetOrderByExtension(bool byExtension) {
  // Only a real change re-sorts, and then the whole tree from the root.
  if (byExtension == orderByExtension_) return;
  orderByExtension_ = byExtension;
  SortChildNodes(root_.get(), true);
}

void CPatchTree::SortChildNodes(TreeNode* node, bool recursive) {
  if (!node || node->children.empty()) return;
  // Cleared so that nodes added later go to the end until a later sort or a new top-level folder
  // sets it again.
  node->sortedChildren = false;
  // The order the tree control gives texts prefixed so that folders ("_qa")
  // come before items ("_qb") and, by extension, items group by the text
  // ahead of "<".
  std::vector<std::pair<std::string, std::unique_ptr<TreeNode>>> ordered;
  ordered.reserve(node->children.size());
  for (auto& child : node->children) {
    std::string sortText;
    if (child->IsFolder()) {
      if (recursive) SortChildNodes(child.get(), true);
      // Example, without extension order: folder "Bin" sorts as "_qaBin" and item "a.dll" as
      // "_qba.dll", so the folder comes first whatever the names.
      sortText = "_qa" + child->text;
    } else {
      sortText = "_qb";
      if (orderByExtension_) sortText += GetExtension(child->text) + "<";
      sortText += child->text;
    }
    ordered.emplace_back(std::move(sortText), std::move(child));
  }
  // stable_sort keeps children whose keys compare equal in their present order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });
  // The children go back into the same positions, so the vector's size never changes.
  for (std::size_t i = 0; i < ordered.size(); ++i) node->children[i] = std::move(ordered[i].second);
  Tell([&](IPatchTreeObserver& o) { o.ChildrenReordered(*node); });
}

TreeNode* CPatchTree::IsSpecialFolderPresent(std::string_view name) const {
  if (name.empty() || !root_) return nullptr;
  // Only the root's direct children are searched.
  for (const auto& child : root_->children) {
    if (EqualsNoCase(child->text, name)) return child.get();
  }
  return nullptr;
}

void CPatchTree::ExpandFirstLevelNodes() {
  if (!root_) return;
  for (const auto& child : root_->children) SetExpanded(*child, true);
}

std::string CPatchTree::GetSelectedPath() const {
  const TreeNode* node = Selected();
  if (!node || node == root_.get()) return "{app}";
  // An item gives its folder's path.
  return NodePath(node->IsItem() ? *node->parent : *node);
}

std::string CPatchTree::ItemImageKey(std::string_view name) {
  const std::string extension = GetExtension(name);
  // A name with no extension gets the generic image, without registering anything.
  return extension.empty() ? std::string(kImageGenericFile) : InsureIconExists(extension);
}

std::string CPatchTree::InsureIconExists(std::string_view extension) {
  if (extension.empty()) return {};
  std::string key =
      IsAllDigits(extension) ? "N_Fake" + std::string(extension) : std::string(extension);
  // knownExtensionKeys_ ignores case, so "DLL" after "dll" is not registered again; the key
  // returned is still spelled as this call's extension.
  if (knownExtensionKeys_.insert(key).second) extensionKeys_.push_back(key);
  return key;
}

}  // namespace mw
