// What the builder's detail view shows for the node selected in the patch
// tree: which of its five panes (the view style), the title, and each pane's
// sections, captions, values and action links, top to bottom. The panes'
// windows only copy these texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/patch_tree.h"

namespace mw {

enum class ViewStyle : std::int16_t {
  kBlank = 0,       // nothing selected, or an item whose item is gone: no title, no pane
  kPatchSet = 1,    // the root: the patch set's properties
  kFolder = 2,      // a folder node
  kAddItem = 3,     // an item with PatchAction 1
  kUpdateItem = 4,  // an item with PatchAction 3
  kRemoveItem = 5,  // an item with PatchAction 2
};

// The style for node: folder 2; item by its PatchAction (another action or
// no item in the set: 0); the root 1; nullptr 0.
ViewStyle StyleForNode(const CPatchTree& tree, const TreeNode* node);

// The pane of an item action: 1 add -> kAddItem, 3 update -> kUpdateItem,
// 2 remove -> kRemoveItem; nullopt for any other number.
std::optional<ViewStyle> StyleForAction(std::int16_t action);

inline constexpr std::string_view kFileNotFound = "<File not found>";
inline constexpr std::string_view kNoVersion = "N/A";

// The version and size shown for a source file: the version resource's file
// version ("N/A" when it has none or cannot be read) and FormatSize of its
// length; both "<File not found>" when the file does not exist.
struct SourceFileFacts {
  std::string version;
  std::string size;
};
SourceFileFacts ReadSourceFileFacts(const std::string& path);

struct DetailField {
  std::string caption;
  std::string value;
};

struct DetailSection {
  std::string heading;
  std::vector<DetailField> fields;
};

// The action links of the panes, in the order the panes show them.
enum class DetailLink {
  kEditPatchSet,  // " Edit patch set properties "  -> EditPatchSetProperties
  kBuildPatcher,  // " Build patcher "              -> BuildPatcher
  kSavePatchSet,  // " Save patch set " (hidden)    -> SavePatchSet
  kAddItems,      // " Add items here "             -> AddItemInFolderReq
  kDeleteFolder,  // " Delete this folder "         -> DeleteFolderReq
  kEditItem,      // " Edit this item "             -> EditItemReq
  kDeleteItem,    // " Delete this item " (the remove pane's caption ends in two blanks)
};

struct DetailLinkRow {
  DetailLink link;
  std::string caption;
  bool visible = true;
};

// An update item's old file in one old version of the set.
struct OldVersionRow {
  std::string version;  // the version's name
  std::string file;     // "" where that version lacks the file
  SourceFileFacts facts;
};

struct DetailPaneModel {
  ViewStyle style = ViewStyle::kBlank;
  std::string title;  // the title band's text; the view is blank for kBlank
  std::vector<DetailSection> sections;  // the last one, "Actions", holds no fields
  std::vector<DetailLinkRow> links;
  // An update item of a set of several old versions: each version's old
  // file (the fields above show the first version's); empty otherwise.
  std::vector<OldVersionRow> oldVersions;
};

// The old-version list's columns and a row's texts in them.
std::vector<std::string> OldVersionColumns();
std::vector<std::string> OldVersionCells(const OldVersionRow& row);

// The pane of a style filled for node (the root for kPatchSet: the set's
// values). nullopt when an item pane's item cannot be found (the pane then
// stays as it was). Source files are looked at on every call.
std::optional<DetailPaneModel> DescribePane(ViewStyle style, const CPatchTree& tree,
                                            const TreeNode* node);

// The captions and links of a style's pane without values: the fixed layout.
DetailPaneModel PaneLayout(ViewStyle style);

// The view's memory of the node it shows (OnShowStyle).
class DetailSelection {
 public:
  // The style to set for node, or nullopt when the view is current (the
  // same key is shown and force is clear). nullptr forgets the node: style 0.
  std::optional<ViewStyle> Show(const CPatchTree& tree, const TreeNode* node, bool force);
  const std::string& ShownKey() const { return shownKey_; }
  void Forget() { shownKey_.clear(); }

 private:
  std::string shownKey_;
};

}  // namespace mw
