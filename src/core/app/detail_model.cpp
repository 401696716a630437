/*
 * Turns the selection in the patch tree into the text of the detail view. StyleForNode picks a
 * pane from the node's kind and, for items, from the item's patch action. Layout gives that pane's
 * fixed sections, captions and links with empty values, and DescribePane fills those values by
 * fixed section and field positions from the patch set, the node and the source files on disk.
 * DetailSelection sits in front of this, remembering the key of the node last shown so that
 * selecting the same node again can be skipped unless forced.
 */
#include "core/app/detail_model.h"

#include <limits>

#include "core/common/file_version.h"
#include "core/common/trap.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"

namespace mw {

namespace {

// The default empty field list gives the "Actions" section that closes every pane but the blank
// one.
DetailSection Section(std::string heading, std::vector<DetailField> fields = {}) {
  return DetailSection{std::move(heading), std::move(fields)};
}

// Joins folder and name with a backslash: Path "{app}\bin" and Name "a.dll" give
// "{app}\bin\a.dll".
std::string DestinationOf(const CPatchItem& item) { return item.Path + "\\" + item.Name; }

std::vector<DetailLinkRow> ItemLinks(ViewStyle style) {
  // The remove pane's delete caption has always ended in two blanks.
  return {{DetailLink::kEditItem, " Edit this item "},
          {DetailLink::kDeleteItem,
           style == ViewStyle::kRemoveItem ? " Delete this item  " : " Delete this item "}};
}

// Captions and fixed values of each pane; the values a node supplies are
// left empty here and filled by DescribePane in the same order.
DetailPaneModel Layout(ViewStyle style) {
  DetailPaneModel pane;
  pane.style = style;
  // kBlank keeps no sections and no links, so the view has nothing to show.
  switch (style) {
    case ViewStyle::kBlank:
      break;
    case ViewStyle::kPatchSet:
      // The field order here is the index pair DescribePane writes to; for example, section 2
      // field 1 is "Partial update allowed:".
      pane.sections = {
          Section("General Information",
                  {{"Application name:", ""}, {"Default {app} folder:", ""}}),
          Section("Version Names", {{"Old version name:", ""}, {"New version name:", ""}}),
          Section("Other Settings", {{"Description file:", ""},
                                     {"Partial update allowed:", ""},
                                     {"Output file:", ""}}),
          Section("Actions")};
      // The save link carries visible false, so it stays in the list but is marked hidden.
      pane.links = {{DetailLink::kEditPatchSet, " Edit patch set properties "},
                    {DetailLink::kBuildPatcher, " Build patcher "},
                    {DetailLink::kSavePatchSet, " Save patch set ", false}};
      break;
    case ViewStyle::kFolder:
      pane.sections = {Section("General Information", {{"Folder name:", ""}}), Section("Actions")};
      pane.links = {{DetailLink::kAddItems, " Add items here "},
                    {DetailLink::kDeleteFolder, " Delete this folder "}};
      break;
    case ViewStyle::kAddItem:
      // The "Mendwell Action:" value is fixed text, so DescribePane never writes field 1 of
      // section 0.
      pane.sections = {
          Section("General Information",
                  {{"File path and name:", ""},
                   {"Mendwell Action:", "Add this file to the destination computer"}}),
          Section("Source File", {{"File path and name:", ""}}),
          Section("Source File Properties", {{"File version:", ""}, {"File size:", ""}}),
          Section("Actions")};
      pane.links = ItemLinks(style);
      break;
    case ViewStyle::kUpdateItem:
      pane.sections = {
          Section("General Information",
                  {{"File path and name:", ""},
                   {"Mendwell Action:", "Update this file on the destination computer"}}),
          Section("Patch Source Files", {{"Old file location:", ""}, {"New file location:", ""}}),
          Section("Source File Properties", {{"Old file version:", ""},
                                             {"Old file size:", ""},
                                             {"New file version:", ""},
                                             {"New file size:", ""}}),
          Section("Actions")};
      pane.links = ItemLinks(style);
      break;
    case ViewStyle::kRemoveItem:
      // DescribePane fills sections 1 and 2 only for add and update items, so this pane gets only
      // the destination.
      pane.sections = {
          Section("General Information",
                  {{"File path and name:", ""},
                   {"Mendwell Action:", "Remove this file from destination computer"}}),
          Section("Actions")};
      pane.links = ItemLinks(style);
      break;
  }
  return pane;
}

// at() throws std::out_of_range for an index outside the layout, so a mismatch between Layout and
// DescribePane raises an error instead of writing past the vectors.
void SetValue(DetailPaneModel& pane, std::size_t section, std::size_t field, std::string value) {
  pane.sections.at(section).fields.at(field).value = std::move(value);
}

}  // namespace

// The root is found by elimination as a non-null node that is neither folder nor item; an item
// whose key is missing from the set, or whose action is unknown, falls back to kBlank.
ViewStyle StyleForNode(const CPatchTree& tree, const TreeNode* node) {
  if (!node) return ViewStyle::kBlank;
  if (node->IsFolder()) return ViewStyle::kFolder;
  if (node->IsItem()) {
    const auto item = tree.PatchSet().Items.Item(node->key);
    if (!item) return ViewStyle::kBlank;
    return StyleForAction(item->PatchAction).value_or(ViewStyle::kBlank);
  }
  return ViewStyle::kPatchSet;
}

std::optional<ViewStyle> StyleForAction(std::int16_t action) {
  switch (action) {
    case kActionAdd:
      return ViewStyle::kAddItem;
    case kActionUpdate:
      return ViewStyle::kUpdateItem;
    case kActionRemove:
      return ViewStyle::kRemoveItem;
    default:
      return std::nullopt;
  }
}

// Both texts start as "<File not found>", which stays when the path is empty or missing. For an
// existing file the version becomes "N/A" before it is read, and the size is cleared before it is
// read. A file without version information therefore shows "N/A", and a size that cannot be read
// leaves the text empty.
SourceFileFacts ReadSourceFileFacts(const std::string& path) {
  SourceFileFacts facts{std::string(kFileNotFound), std::string(kFileNotFound)};
  if (path.empty() || !platform::FileExists(path)) return facts;
  ProcedureTrap trap("ctlProperties", "UpdateInfo");
  facts.version = kNoVersion;
  trap.Step([&] {
    CFileVersion version;
    version.Init(path);
    if (version.HasVersionInfo()) facts.version = version.FileVersion();
  });
  facts.size.clear();
  trap.Step([&] {
    const std::optional<std::uint64_t> size = platform::FileSize(path);
    if (!size) return;
    // The size text counts in 32 bits; larger files show the largest count.
    constexpr std::uint64_t kMost = std::numeric_limits<std::int32_t>::max();
    facts.size = FormatSize(static_cast<std::int32_t>(*size < kMost ? *size : kMost));
  });
  return facts;
}

// Values stay empty; DescribePane starts from this same layout.
DetailPaneModel PaneLayout(ViewStyle style) { return Layout(style); }

std::optional<DetailPaneModel> DescribePane(ViewStyle style, const CPatchTree& tree,
                                            const TreeNode* node) {
  // Starting from the empty layout means only the node's values need writing, at positions that
  // must match Layout.
  DetailPaneModel pane = Layout(style);
  const CPatchSet& set = tree.PatchSet();
  switch (style) {
    case ViewStyle::kBlank:
      return pane;
    // The root pane reads only the set, so node is not looked at and may be null.
    case ViewStyle::kPatchSet:
      pane.title = set.FileName();
      SetValue(pane, 0, 0, set.ApplicationName);
      SetValue(pane, 0, 1, set.DefaultAppPath);
      SetValue(pane, 1, 0, set.OldVersionName);
      SetValue(pane, 1, 1, set.NewVersionName);
      SetValue(pane, 2, 0, set.ReadmeFile);
      // Only the value 1 reads "Yes"; any other number, including 0, shows "No".
      SetValue(pane, 2, 1, set.PartialUpdateAllowed == 1 ? "Yes" : "No");
      SetValue(pane, 2, 2, set.OutputFile);
      return pane;
    case ViewStyle::kFolder:
      // A folder pane without a node gives nullopt instead of a half-filled pane.
      if (!node) return std::nullopt;
      pane.title = node->text;
      SetValue(pane, 0, 0, node->text);
      return pane;
    default:
      break;
  }
  // For item styles the node's key must still name an item in the set.
  if (!node) return std::nullopt;
  const auto item = set.Items.Item(node->key);
  if (!item) return std::nullopt;
  pane.title = node->text;
  SetValue(pane, 0, 0, DestinationOf(*item));
  if (style == ViewStyle::kAddItem) {
    SetValue(pane, 1, 0, item->NewFileName);
    const SourceFileFacts facts = ReadSourceFileFacts(item->NewFileName);
    SetValue(pane, 2, 0, facts.version);
    SetValue(pane, 2, 1, facts.size);
  } else if (style == ViewStyle::kUpdateItem) {
    SetValue(pane, 1, 0, item->OldFilename);
    SetValue(pane, 1, 1, item->NewFileName);
    const SourceFileFacts oldFacts = ReadSourceFileFacts(item->OldFilename);
    const SourceFileFacts newFacts = ReadSourceFileFacts(item->NewFileName);
    SetValue(pane, 2, 0, oldFacts.version);
    SetValue(pane, 2, 1, oldFacts.size);
    SetValue(pane, 2, 2, newFacts.version);
    SetValue(pane, 2, 3, newFacts.size);
    // The list is built only when the set has more than one old version; with one or none the
    // condition fails at once and oldVersions stays empty. Version 0 reuses the facts already read
    // for OldFilename, and a version that lacks the file keeps empty facts.
    for (std::size_t v = 0; set.OldVersionCount() > 1 && v < set.OldVersionCount(); ++v) {
      const std::string file = item->OldFileOfVersion(v);
      OldVersionRow row{set.OldVersionNameOf(v), file, {}};
      if (!file.empty()) row.facts = v == 0 ? oldFacts : ReadSourceFileFacts(file);
      pane.oldVersions.push_back(std::move(row));
    }
  }
  return pane;
}

std::vector<std::string> OldVersionColumns() {
  return {"Old version", "Old file location", "File version", "File size"};
}

std::vector<std::string> OldVersionCells(const OldVersionRow& row) {
  // A version without the file gets a fixed explanation and blank version and size cells, so every
  // row still has the four cells of OldVersionColumns.
  if (row.file.empty()) return {row.version, "(not in this version: the file is added)", "", ""};
  return {row.version, row.file, row.facts.version, row.facts.size};
}

// A null node clears the remembered key and gives kBlank every time. The same key gives nullopt
// unless force is set, and an empty remembered key never matches, so the first node selected is
// always shown.
std::optional<ViewStyle> DetailSelection::Show(const CPatchTree& tree, const TreeNode* node,
                                               bool force) {
  if (!node) {
    shownKey_.clear();
    return ViewStyle::kBlank;
  }
  if (!shownKey_.empty() && shownKey_ == node->key && !force) return std::nullopt;
  // The key is stored before the style is worked out, so a node whose item is gone still counts as
  // shown and is skipped on the next unforced call.
  shownKey_ = node->key;
  return StyleForNode(tree, node);
}

}  // namespace mw
