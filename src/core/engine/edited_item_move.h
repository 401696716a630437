// Where an item goes after the Edit Patch Item dialog changed it: the model
// edit that follows the dialog, apart from the window that shows it.
#pragma once

#include <string>

#include "core/engine/patch_tree.h"

namespace mw {

enum class EditedItemOutcome {
  kStayed,   // same folder and name: the item keeps its node
  kMoved,    // a new node under the new key; the old one went
  kPutBack,  // the new place was refused: the item is back as it was
  kLost,     // neither place took it (its old folder cannot be made either)
};

struct EditedItemPlacement {
  EditedItemOutcome outcome = EditedItemOutcome::kStayed;
  TreeNode* node = nullptr;  // the node that shows the item now
};

// The set's item under oldKey has been changed in place by the dialog;
// `original` is the item as it was before. When its folder or name changed,
// it moves to its new key: a new node under its folder (made when missing),
// the old node gone with the folders it leaves empty. When that place is
// refused (no folder for a blank path, or a key the tree or set refuses: the
// failure goes to the error log), the item must not vanish: it goes back
// under its old folder as `original`. After a move or a put-back the whole
// tree is re-sorted (by extension when the tree says so) and the node
// selected. The set is marked changed by the caller (the dialog was
// confirmed).
EditedItemPlacement PlaceEditedItem(CPatchTree& tree, const std::string& oldKey,
                                    const CPatchItem& original);

}  // namespace mw
