// Renaming folders and moving a folder's contents into another folder: the
// keys below a folder hold its name, so both rewrite every key and item below.
#include <string>

#include "core/common/trap.h"
#include "core/engine/patch_tree.h"
#include "core/engine/patch_tree_edits.h"
#include "core/model/folder_tokens.h"
#include "core/model/path_rules.h"

namespace mw {

namespace {

// Length cut from the front of a key to get the path below the root that CreateFolderNode takes
// (see the target folder below).
constexpr std::size_t kRootKeyPrefixLength = 7;  // "{root}" and a backslash
// The error number raised whenever a rewritten key would land on a key another node or item
// already holds; the clash is checked before anything is removed.
constexpr std::int32_t kErrKeyNotUnique = 35602;

// key with its first-level folder oldName (lower case) replaced by newName.
// Only that component: the same text deeper down, in a subfolder or a file
// name ({app}\data\{app}.txt), belongs to another name and stays.
std::string ReplaceFirstLevel(const std::string& key, std::string_view oldName,
                              std::string_view newName) {
  // The comparison is case-sensitive, so callers pass oldName already in lower case, as keys are.
  // With oldName "app" and newName "tools", "{root}\app\x.txt" becomes "{root}\tools\x.txt" and
  // "{root}\app" becomes "{root}\tools", while "{root}\apps\x.txt" stays because the character
  // after the prefix is not a backslash.
  const std::string prefix = std::string(kRootKey) + "\\" + std::string(oldName);
  if (key.compare(0, prefix.size(), prefix) != 0) return key;
  if (key.size() > prefix.size() && key[prefix.size()] != '\\') return key;
  return std::string(kRootKey) + "\\" + std::string(newName) + key.substr(prefix.size());
}

// A copy of the child pointers: the loops below detach and add children of the node they walk.
std::vector<TreeNode*> ChildrenOf(const TreeNode& node) {
  std::vector<TreeNode*> children;
  children.reserve(node.children.size());
  for (const auto& child : node.children) children.push_back(child.get());
  return children;
}

}  // namespace

// Copies the set's item stored under the node's key and gives it the node's current label as its
// Name; callers then set its Path and add it under a new key. CError 5 when the set has no item
// under that key.
std::unique_ptr<CPatchItem> CPatchTree::CopyItemFor(const TreeNode& itemNode) const {
  const auto old = set_.Items.Item(itemNode.key);
  if (!old) throw CError(5, "", "Invalid procedure call or argument");
  auto copy = std::make_unique<CPatchItem>(*old);
  copy->Name = itemNode.text;
  return copy;
}

// After a folder's label changed, rebuilds every key below it from NodePath in lower case and
// re-files each item under its new key with a new Path; a subfolder's contents are rewritten
// before its own key.
void CPatchTree::UpdateChildNodeInfo(TreeNode& folder) {
  ProcedureTrap trap("FPatchCreator", "UpdateChildNodeInfo");
  for (TreeNode* child : ChildrenOf(folder)) {
    if (child->IsFolder()) {
      UpdateChildNodeInfo(*child);
      trap.Step(
          [&] { ChangeKey(*child, ToLower(std::string(kRootKey) + "\\" + NodePath(*child))); });
      continue;
    }
    trap.Step([&] {
      std::shared_ptr<CPatchItem> moved = CopyItemFor(*child);
      moved->Path = NodePath(folder);
      const std::string oldKey = child->key;
      const std::string newKey = ToLower(std::string(kRootKey) + "\\" + NodePath(*child));
      // Checked before anything changes, so that a clash loses no item.
      if (!EqualsNoCase(oldKey, newKey) && set_.Items.Exists(newKey)) {
        throw CError(kErrKeyNotUnique, "", "Key is not unique in collection");
      }
      ChangeKey(*child, newKey);
      // The old entry goes before the new one is added, so a key that changes only in letter case
      // does not meet itself; for the same reason the clash check ignores keys equal without
      // regard to case.
      set_.Items.Remove(oldKey);
      set_.Items.Add(std::move(moved), newKey);
      set_.SetIsDirty(true);
    });
  }
}

// Moves every item below folder to the same place under the first-level folder named newName
// instead of oldName, asking before overwriting an item already there; subfolders emptied this way
// are detached, while items the user keeps stay, which Merge detects afterwards.
void CPatchTree::UpdateChildNodeInfoEx(TreeNode& folder, std::string_view oldName,
                                       std::string_view newName, platform::IPrompt& prompt) {
  ProcedureTrap trap("FPatchCreator", "UpdateChildNodeInfoEx");
  const std::string from = ToLower(oldName);
  const std::string to = ToLower(newName);
  for (TreeNode* child : ChildrenOf(folder)) {
    if (child->IsFolder()) {
      UpdateChildNodeInfoEx(*child, oldName, newName, prompt);
      trap.Step([&] {
        // Detached only while it is still in the tree under its key and has no children left.
        if (Find(child->key) == child && child->children.empty()) DetachNode(*child);
      });
      continue;
    }
    trap.Step([&] {
      const std::string targetKey = ReplaceFirstLevel(child->key, from, to);
      TreeNode* target = Find(targetKey);
      if (target == child) return;  // the names leave the key as it is
      if (target) {
        platform::PromptRequest question;
        question.text =
            "The item " + NodePath(*target) + " already exists. Do you want to overwrite it?";
        question.title = kMessageTitle;
        question.buttons = platform::PromptButtons::YesNo;
        question.icon = platform::PromptIcon::Question;
        if (prompt.Ask(question) == platform::PromptAnswer::No) return;
      }
      // The item's folder with the same first-level replacement, stripped of the root prefix;
      // CreateFolderNode returning null skips the item.
      const std::string folderKey = ReplaceFirstLevel(child->parent->key, from, to);
      TreeNode* targetFolder = CreateFolderNode(folderKey.substr(kRootKeyPrefixLength));
      if (!targetFolder) return;
      std::shared_ptr<CPatchItem> moved = CopyItemFor(*child);
      const std::string movedKey = targetFolder->key + "\\" + ToLower(child->text);
      const TreeNode* holder = Find(movedKey);
      // Refused before anything is removed: a node other than the one being overwritten holds the
      // key, or nothing is overwritten but the set already has an item under it.
      if ((holder && holder != target) || (!target && set_.Items.Exists(movedKey))) {
        throw CError(kErrKeyNotUnique, "", "Key is not unique in collection");
      }
      if (target) {
        set_.Items.Remove(target->key);
        DetachNode(*target);
      }
      // The new node takes the old one's label, images and missing mark, with a state image from
      // the item's action; only then are the old item and node removed.
      TreeNode& node =
          AddNode(*targetFolder, movedKey, child->text, child->image, child->expandedImage);
      SetMissingMark(node, child->missingMark);
      moved->Path = NodePath(*targetFolder);
      SetStateImage(node, moved->PatchAction);
      set_.Items.Remove(child->key);
      DetachNode(*child);
      set_.Items.Add(std::move(moved), node.key);
      set_.SetIsDirty(true);
    });
  }
}

// Refuses the root, non-folders, parentless nodes and a key another node holds; the folder's own
// key passes, so "Data" to "DATA" is allowed. Then descendants are rewritten, the parent re-sorted
// and the set marked changed.
bool CPatchTree::RenameFolderNode(TreeNode& folder, std::string_view newName) {
  ProcedureTrap trap("FPatchCreator", "RenameFolderNode");
  if (&folder == root_.get() || !folder.IsFolder() || !folder.parent) return false;
  const std::string newKey = folder.parent->key + "\\" + ToLower(newName);
  const TreeNode* holder = Find(newKey);
  if (holder && holder != &folder) return false;
  if (!trap.Step([&] {
        ChangeKey(folder, newKey);
        folder.text = newName;
        Tell([&](IPatchTreeObserver& o) { o.NodeChanged(folder); });
      })) {
    return false;
  }
  UpdateChildNodeInfo(folder);
  SortChildNodes(folder.parent, true);
  set_.SetIsDirty(true);
  return true;
}


// --- Label editing of a folder ----------------------------------------------

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Exactly two characters, the first from 'A' to 'z' in ASCII order, then ':' as in "D:"; "D:\"
// fails on its length.
bool IsDriveRoot(std::string_view name) {
  return name.size() == 2 && name[0] >= 'A' && name[0] <= 'z' && name[1] == ':';
}

// withBackslash is true for deeper folders: a first-level name may hold a backslash, so its
// message leaves it out.
std::string InvalidCharactersMessage(bool withBackslash) {
  return std::string("Invalid folder name. A folder name cannot contain any of the following "
                     "characters: ") +
         std::string(kLineBreak) + "\t\t" + (withBackslash ? " \\ / * ? : " : " / * ? : ") +
         "\"" + " < > |";
}

std::string AlreadyExistsMessage(const TreeNode& folder) {
  return "Cannot rename " + folder.text +
         ": A folder with the name you specified already exists in this hierarchy level.";
}

RenameCheck Refuse(std::string message) {
  RenameCheck check;
  check.verdict = RenameVerdict::kRefuse;
  check.message = std::move(message);
  return check;
}

RenameCheck Accept(std::string name) {
  RenameCheck check;
  check.verdict = RenameVerdict::kAccept;
  check.name = std::move(name);
  return check;
}

// A first-level name that may meet another first-level folder.
RenameCheck MergeCheck(const CPatchTree& tree, const TreeNode& folder, std::string name) {
  const TreeNode* existing = tree.IsSpecialFolderPresent(name);
  if (!existing || existing == &folder) return Accept(std::move(name));
  if (folder.children.empty()) return Refuse(AlreadyExistsMessage(folder));
  RenameCheck check;
  check.verdict = RenameVerdict::kMerge;
  check.name = std::move(name);
  check.mergeTarget = existing;
  return check;
}

RenameCheck CheckFirstLevel(const CPatchTree& tree, const TreeNode& folder, std::string_view name) {
  if (name.find(':') != std::string_view::npos) {
    if (!IsDriveRoot(name)) {
      return Refuse(
          "Invalid folder name. Only a root directory of a drive can contain the ':' character.");
    }
    if (EqualsNoCase(name, folder.text)) return {};
    return MergeCheck(tree, folder, std::string(name));
  }
  if (!IsFolderValid(name)) return Refuse(InvalidCharactersMessage(false));
  if (IsSpecialFolder(name)) {
    if (EqualsNoCase(name, folder.text)) return {};
    return MergeCheck(tree, folder, ToLower(name));
  }
  // Any other name: two first-level folders must never share a key, so a
  // name that another one has (without regard to case) is met like a token.
  if (name.find('\\') == std::string_view::npos) return MergeCheck(tree, folder, std::string(name));
  // A name with a backslash would have the key of a deeper folder.
  const TreeNode* holder = tree.Find(ToLower(std::string(kRootKey) + "\\" + std::string(name)));
  if (holder && holder != &folder) return Refuse(AlreadyExistsMessage(folder));
  return Accept(std::string(name));
}

RenameCheck CheckDeeper(const CPatchTree& tree, const TreeNode& folder, std::string_view name) {
  if (name.find('\\') != std::string_view::npos || !IsFolderValid(name)) {
    return Refuse(InvalidCharactersMessage(true));
  }
  if (IsSpecialFolder(name)) {
    return Refuse("The name " + std::string(name) + " can be used only on first level folders.");
  }
  // The sibling key is the parent's key plus the lower-case name, the same form RenameFolderNode
  // builds.
  const TreeNode* sibling = tree.Find(folder.parent->key + "\\" + ToLower(name));
  if (sibling && sibling != &folder) return Refuse(AlreadyExistsMessage(folder));
  return Accept(std::string(name));
}

void Warn(platform::IPrompt& prompt, std::string text) {
  platform::PromptRequest warning;
  warning.text = std::move(text);
  warning.title = kMessageTitle;
  warning.buttons = platform::PromptButtons::Ok;
  warning.icon = platform::PromptIcon::Exclamation;
  prompt.Ask(warning);
}

bool AskMerge(platform::IPrompt& prompt, const std::string& name) {
  platform::PromptRequest question;
  question.text = "The " + name + " folder already exists." + std::string(kLineBreak) +
                  "Do you want to move all the contained items to the existing " + name +
                  " folder?";
  question.title = kMessageTitle;
  question.buttons = platform::PromptButtons::YesNo;
  question.icon = platform::PromptIcon::Question;
  return prompt.Ask(question) == platform::PromptAnswer::Yes;
}

// Moves the folder's contents into the existing first-level folder and sorts it; the edited folder
// is removed only when nothing is left in it, otherwise the user is warned.
RenameOutcome Merge(CPatchTree& tree, TreeNode& folder, const std::string& folderKey,
                    const std::string& existingKey, const std::string& name,
                    platform::IPrompt& prompt) {
  const std::string oldName = folder.text;
  tree.UpdateChildNodeInfoEx(folder, oldName, name, prompt);
  tree.SortChildNodes(tree.Find(existingKey), true);
  // Looked up again by key after the moves; when it is no longer found only the selection is left
  // to do.
  TreeNode* edited = tree.Find(folderKey);
  if (edited && !edited->children.empty()) {
    Warn(prompt, "Unable to move all the items from " + edited->text + " to " + name);
    return RenameOutcome::kMergeIncomplete;
  }
  if (edited) {
    tree.RemoveNodeFromTree(folderKey);
    tree.Root()->sortedChildren = true;
    tree.PatchSet().SetIsDirty(true);
  }
  tree.Select(tree.Find(existingKey));
  return RenameOutcome::kMerged;
}

}  // namespace

RenameCheck CheckFolderRename(const CPatchTree& tree, const TreeNode& folder,
                              std::string_view newName) {
  // Blank (after trimming) names, the root and non-folders get the default check, kCancel, as do
  // the {} returns in CheckFirstLevel.
  if (TrimBlanks(newName).empty() || !folder.parent || !folder.IsFolder()) return {};
  if (folder.parent == tree.Root()) return CheckFirstLevel(tree, folder, newName);
  return CheckDeeper(tree, folder, newName);
}

RenameOutcome RenameFolder(CPatchTree& tree, const std::string& folderKey,
                           std::string_view newName, platform::IPrompt& prompt) {
  TreeNode* folder = tree.Find(folderKey);
  if (!folder || !folder->IsFolder()) return RenameOutcome::kCancelled;
  const RenameCheck check = CheckFolderRename(tree, *folder, newName);
  switch (check.verdict) {
    case RenameVerdict::kCancel:
      return RenameOutcome::kCancelled;
    case RenameVerdict::kRefuse:
      Warn(prompt, check.message);
      return RenameOutcome::kRefused;
    case RenameVerdict::kAccept: {
      // A failure inside RenameFolderNode, such as a key clash or a failed step, ends editing as
      // cancelled rather than refused.
      if (!tree.RenameFolderNode(*folder, check.name)) return RenameOutcome::kCancelled;
      tree.Select(folder);
      return RenameOutcome::kAccepted;
    }
    case RenameVerdict::kMerge: {
      // Taken before the question and the merge, which change the tree; Merge looks the folder up
      // by this key.
      const std::string existingKey = check.mergeTarget->key;
      if (!AskMerge(prompt, check.name)) return RenameOutcome::kRefused;
      return Merge(tree, *folder, folderKey, existingKey, check.name, prompt);
    }
  }
  return RenameOutcome::kCancelled;
}

}  // namespace mw
