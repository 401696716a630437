// Expand All and Collapse All of the patch tree: which folders open or
// close, in which order, and which node is selected afterwards. The view
// mirrors the SetExpanded notices (hidden meanwhile, for speed) and selects
// the node returned.
#pragma once

#include "core/engine/patch_tree.h"

namespace mw {

// Opens every folder that has children, the deepest first (a folder opened
// inside a closed one changes nothing shown, so a view lays its rows out
// once, when the first level opens at the end). The node to select: the
// selection as it was, or the root.
TreeNode* ExpandAllFolders(CPatchTree& tree);

// Closes every folder. The node to select: the selected folder, or the root
// when an item (now hidden) or nothing was selected.
TreeNode* CollapseAllFolders(CPatchTree& tree);

}  // namespace mw
