// Renaming folders and moving a folder's contents into another folder: the
// keys below a folder hold its name, so both rewrite every key and item below.
#include <string>

#include "core/common/trap.h"
#include "core/engine/patch_tree.h"
#include "core/model/path_rules.h"

namespace mw {

namespace {

constexpr std::size_t kRootKeyPrefixLength = 7;  // "{root}" and a backslash
constexpr std::int32_t kErrKeyNotUnique = 35602;

std::string ReplaceAll(std::string text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return text;
  for (std::size_t at = text.find(find); at != std::string::npos;
       at = text.find(find, at + replacement.size())) {
    text.replace(at, find.size(), replacement);
  }
  return text;
}

std::vector<TreeNode*> ChildrenOf(const TreeNode& node) {
  std::vector<TreeNode*> children;
  children.reserve(node.children.size());
  for (const auto& child : node.children) children.push_back(child.get());
  return children;
}

}  // namespace

std::unique_ptr<CPatchItem> CPatchTree::CopyItemFor(const TreeNode& itemNode) const {
  const auto old = set_.Items.Item(itemNode.key);
  if (!old) throw CError(5, "", "Invalid procedure call or argument");
  auto copy = std::make_unique<CPatchItem>(*old);
  copy->Name = itemNode.text;
  return copy;
}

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
      set_.Items.Remove(oldKey);
      set_.Items.Add(std::move(moved), newKey);
      set_.SetIsDirty(true);
    });
  }
}

void CPatchTree::UpdateChildNodeInfoEx(TreeNode& folder, std::string_view oldName,
                                       std::string_view newName, platform::IPrompt& prompt) {
  ProcedureTrap trap("FPatchCreator", "UpdateChildNodeInfoEx");
  const std::string from = ToLower(oldName);
  const std::string to = ToLower(newName);
  for (TreeNode* child : ChildrenOf(folder)) {
    if (child->IsFolder()) {
      UpdateChildNodeInfoEx(*child, oldName, newName, prompt);
      trap.Step([&] {
        if (Find(child->key) == child && child->children.empty()) DetachNode(*child);
      });
      continue;
    }
    trap.Step([&] {
      const std::string targetKey = ReplaceAll(child->key, from, to);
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
      const std::string folderKey = ReplaceAll(child->parent->key, from, to);
      TreeNode* targetFolder = CreateFolderNode(folderKey.substr(kRootKeyPrefixLength));
      if (!targetFolder) return;
      std::shared_ptr<CPatchItem> moved = CopyItemFor(*child);
      const std::string movedKey = targetFolder->key + "\\" + ToLower(child->text);
      const TreeNode* holder = Find(movedKey);
      if ((holder && holder != target) || (!target && set_.Items.Exists(movedKey))) {
        throw CError(kErrKeyNotUnique, "", "Key is not unique in collection");
      }
      if (target) {
        set_.Items.Remove(target->key);
        DetachNode(*target);
      }
      TreeNode& node =
          AddNode(*targetFolder, movedKey, child->text, child->image, child->expandedImage);
      node.missingMark = child->missingMark;
      moved->Path = NodePath(*targetFolder);
      node.stateImage = moved->PatchAction;
      set_.Items.Remove(child->key);
      DetachNode(*child);
      set_.Items.Add(std::move(moved), node.key);
      set_.SetIsDirty(true);
    });
  }
}

bool CPatchTree::RenameFolderNode(TreeNode& folder, std::string_view newName) {
  ProcedureTrap trap("FPatchCreator", "RenameFolderNode");
  if (&folder == root_.get() || !folder.IsFolder() || !folder.parent) return false;
  const std::string newKey = folder.parent->key + "\\" + ToLower(newName);
  const TreeNode* holder = Find(newKey);
  if (holder && holder != &folder) return false;
  if (!trap.Step([&] {
        ChangeKey(folder, newKey);
        folder.text = newName;
      })) {
    return false;
  }
  UpdateChildNodeInfo(folder);
  SortChildNodes(folder.parent, true, OrderByExtension);
  set_.SetIsDirty(true);
  return true;
}

}  // namespace mw
