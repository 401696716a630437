/*
 * Walks the whole patch tree from the root with an explicit stack, opening or closing folders
 * through the tree's SetExpanded, and returns the node the view should select afterwards; both
 * functions return null only when the tree has no root.
 */
#include "core/engine/patch_tree_outline.h"

#include <vector>

namespace mw {

TreeNode* ExpandAllFolders(CPatchTree& tree) {
  if (!tree.Root()) return nullptr;
  TreeNode* remembered = tree.Selected();
  std::vector<TreeNode*> folders;
  std::vector<TreeNode*> pending = {tree.Root()};
  while (!pending.empty()) {
    TreeNode* node = pending.back();
    pending.pop_back();
    // Folders without children are left as they are, since opening them would show nothing new.
    if (node->IsFolder() && !node->children.empty()) folders.push_back(node);
    for (const auto& child : node->children) pending.push_back(child.get());
  }
  // Parents were found before their children: the reverse is deepest first.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    tree.SetExpanded(**folder, true);
  }
  return remembered ? remembered : tree.Root();
}

TreeNode* CollapseAllFolders(CPatchTree& tree) {
  if (!tree.Root()) return nullptr;
  TreeNode* remembered = tree.Selected();
  // An item is hidden once its folders close, so it is dropped and the root is returned instead.
  if (remembered && remembered->IsItem()) remembered = nullptr;
  std::vector<TreeNode*> pending = {tree.Root()};
  while (!pending.empty()) {
    TreeNode* node = pending.back();
    pending.pop_back();
    if (node->IsFolder()) tree.SetExpanded(*node, false);
    for (const auto& child : node->children) pending.push_back(child.get());
  }
  return remembered ? remembered : tree.Root();
}

}  // namespace mw
