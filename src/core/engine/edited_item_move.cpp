/*
 * Moves an item changed in place by the edit dialog to the key that matches its new folder and
 * name, and puts it back as `original` when the new place is refused. Each step that builds or
 * sorts tree nodes runs under one ProcedureTrap, so a failure is logged and the next fallback is
 * tried.
 */
#include "core/engine/edited_item_move.h"

#include <memory>

#include "core/common/trap.h"

namespace mw {

EditedItemPlacement PlaceEditedItem(CPatchTree& tree, const std::string& oldKey,
                                    const CPatchItem& original) {
  ProcedureTrap trap("FPatchCreator", "EditSelection");
  CPatchSet& set = tree.PatchSet();
  const std::shared_ptr<CPatchItem> item = set.Items.Item(oldKey);
  if (!item) return {EditedItemOutcome::kLost, nullptr};
  // Same folder and name means the same key, so the existing node is kept and nothing is
  // re-sorted.
  if (item->Path == original.Path && item->Name == original.Name) {
    return {EditedItemOutcome::kStayed, tree.Find(oldKey)};
  }

  // The new node gets this copy, taken before the old key leaves the set and the tree.
  auto moved = std::make_shared<CPatchItem>(*item);
  set.Items.Remove(oldKey);
  tree.RemoveNodeFromTree(oldKey);
  EditedItemPlacement placed{EditedItemOutcome::kMoved, nullptr};
  trap.Step([&] {
    if (TreeNode* folder = tree.FolderNodeForItemPath(moved->Path)) {
      placed.node = tree.AddItemNode(*folder, moved);
    }
  });
  // A null node means no folder exists for the path or the add failed under the trap.
  if (!placed.node) {
    placed.outcome = EditedItemOutcome::kPutBack;
    auto restored = std::make_shared<CPatchItem>(original);
    trap.Step([&] {
      if (TreeNode* folder = tree.FolderNodeForItemPath(original.Path)) {
        placed.node = tree.AddItemNode(*folder, restored);
      }
    });
    if (!placed.node) placed.outcome = EditedItemOutcome::kLost;
  }
  trap.Step([&] { tree.SortChildNodes(tree.Root(), true); });
  // On kLost `placed.node` is null, so the selection ends up empty.
  tree.Select(nullptr);
  tree.Select(placed.node);
  return placed;
}

}  // namespace mw
