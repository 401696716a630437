// The builder's direct edits of the patch tree: renaming a folder by editing
// its label (with the merge of two first-level folders), deleting the
// selected folder or item, and choosing which dropped file to open.
//
// The rules and their messages live here; the tree view only mirrors the
// result. Questions and warnings go through the prompt with the builder's
// title ("Quiverly Mendwell 2001").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/patch_tree.h"
#include "platform/prompt.h"

namespace mw {

// --- Renaming a folder ---------------------------------------------------

enum class RenameVerdict {
  kCancel,  // the old name stays and nothing is said (blank, or the same token or drive)
  kRefuse,  // the warning in `message` is shown, the old name stays, editing starts again
  kAccept,  // the folder takes `name`
  kMerge,   // a first-level folder with children meets an existing one: ask to merge
};

struct RenameCheck {
  RenameVerdict verdict = RenameVerdict::kCancel;
  std::string name;                  // kAccept, kMerge: the name to give (a token in lower case)
  std::string message;               // kRefuse: the warning's text
  const TreeNode* mergeTarget = nullptr;  // kMerge: the existing first-level folder
};

// The rename rules for giving `folder` (a folder node of tree) the label
// `newName`; changes nothing and asks nothing.
//   First level: a name with ":" must be a drive root ("D:"); other names
//   must be valid folder names; a folder token or drive root equal to the
//   current name cancels; a token is taken in lower case; a name (token,
//   drive or other) equal to another first-level folder's without regard to
//   case is a merge when the folder has children and refused otherwise.
//   Deeper: no backslash, a valid folder name, no folder token, no sibling
//   with the same key (a change of letter case is accepted).
RenameCheck CheckFolderRename(const CPatchTree& tree, const TreeNode& folder,
                              std::string_view newName);

enum class RenameOutcome {
  kCancelled,        // nothing changed; editing ends
  kRefused,          // a warning was shown (or the merge declined); editing starts again
  kAccepted,         // the folder has its new name and is selected; the set is changed
  kMerged,           // the contents moved into the existing folder, which is selected
  kMergeIncomplete,  // the user kept some items ("Unable to move all the items ..."); editing ends
};

// Carries out the rename of the folder with key folderKey: CheckFolderRename,
// then the warning, or the merge question and the merge, or the new name
// (keys and items below rewritten, parent re-sorted, node selected, set
// changed). An unknown key or a node that is no folder is kCancelled.
RenameOutcome RenameFolder(CPatchTree& tree, const std::string& folderKey,
                           std::string_view newName, platform::IPrompt& prompt);

// --- Deleting the selection ------------------------------------------------

enum class DeleteOutcome {
  kNothing,        // no selection, or the root
  kDeclined,       // the user answered No
  kFolderRemoved,  // the folder and every item below it are gone
  kItemRemoved,    // the item is gone, with the folders it left empty
};

struct DeleteResult {
  DeleteOutcome outcome = DeleteOutcome::kNothing;
  std::string statusText;  // for the status bar; "" unless something was removed
};

// Deletes the tree's selected node after asking ("Do you want to delete this
// folder?" with "All the contained items will be lost." when it has children;
// "Do you want to delete the '<text>' item?"). Afterwards the nearest
// remaining ancestor is selected and the set is marked changed.
DeleteResult DeleteSelection(CPatchTree& tree, platform::IPrompt& prompt);

// --- Dropped files --------------------------------------------------------

// The attributes of a path, or nullopt when nothing is there.
using AttributeReader = std::function<std::optional<std::uint32_t>(const std::string&)>;

// The dropped file to open: the first path whose last four characters are
// ".pts" (any case) and that is not a folder; "" when there is none. Only
// one file is ever opened; dropping never creates items.
std::string ChooseDroppedPatchSet(const std::vector<std::string>& paths,
                                  const AttributeReader& attributes);
// The same with the file system's attributes.
std::string ChooseDroppedPatchSet(const std::vector<std::string>& paths);

}  // namespace mw
