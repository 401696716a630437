// Deleting the selected node and choosing a dropped patch set file; the
// rename rules are with the rest of renaming in patch_tree_rename.cpp.
#include "core/engine/patch_tree_edits.h"

#include "core/common/strings.h"
#include "core/common/trap.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"

namespace mw {

namespace {

bool AskYesNo(platform::IPrompt& prompt, std::string text) {
  platform::PromptRequest question;
  question.text = std::move(text);
  question.title = kMessageTitle;
  question.buttons = platform::PromptButtons::YesNo;
  question.icon = platform::PromptIcon::Question;
  return prompt.Ask(question) == platform::PromptAnswer::Yes;
}

// The keys of node's ancestors, nearest first (the root last).
std::vector<std::string> AncestorKeys(const TreeNode& node) {
  std::vector<std::string> keys;
  for (const TreeNode* at = node.parent; at; at = at->parent) keys.push_back(at->key);
  return keys;
}

}  // namespace

DeleteResult DeleteSelection(CPatchTree& tree, platform::IPrompt& prompt) {
  ProcedureTrap trap("FPatchCreator", "DeleteSelection");
  DeleteResult result;
  TreeNode* node = tree.Selected();
  if (!node || node == tree.Root()) return result;
  const std::string key = node->key;
  const std::vector<std::string> ancestors = AncestorKeys(*node);
  if (node->IsFolder()) {
    std::string question = "Do you want to delete this folder?";
    if (!node->children.empty()) question += "\r\nAll the contained items will be lost.";
    if (!AskYesNo(prompt, std::move(question))) {
      result.outcome = DeleteOutcome::kDeclined;
      return result;
    }
    tree.RemoveNodeFromTree(key);
    result.outcome = DeleteOutcome::kFolderRemoved;
    result.statusText = "Folder removed from patch set.";
  } else {
    if (!AskYesNo(prompt, "Do you want to delete the '" + node->text + "' item?")) {
      result.outcome = DeleteOutcome::kDeclined;
      return result;
    }
    trap.Step([&] { tree.PatchSet().Items.Remove(key); });
    tree.RemoveNodeFromTree(key);
    result.outcome = DeleteOutcome::kItemRemoved;
    result.statusText = "Item removed from patch set.";
  }
  trap.Step([&] { tree.PatchSet().SetIsDirty(true); });
  for (const std::string& above : ancestors) {
    if (TreeNode* remaining = tree.Find(above)) {
      tree.Select(remaining);
      break;
    }
  }
  return result;
}

std::string ChooseDroppedPatchSet(const std::vector<std::string>& paths,
                                  const AttributeReader& attributes) {
  for (const std::string& path : paths) {
    if (path.size() < 4 || !EqualsNoCase(std::string_view(path).substr(path.size() - 4), ".pts")) {
      continue;
    }
    // A folder is never opened, whatever other attributes it has; a path
    // that is gone is taken, so that loading it says it could not be found.
    const std::optional<std::uint32_t> found = attributes(path);
    if (found && (*found & platform::kAttrDirectory) != 0) continue;
    return path;
  }
  return {};
}

std::string ChooseDroppedPatchSet(const std::vector<std::string>& paths) {
  return ChooseDroppedPatchSet(paths, [](const std::string& path) {
    return platform::FileAttributes(path);
  });
}

}  // namespace mw
