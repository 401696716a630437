/*
 * Compares each old version's folder with the new one, merges the results into one item list and
 * adds the items not already in the tree. Each comparison runs through CSearchItems on a scratch
 * set of its own, sharing the caller's comparer. Its status lines pass through ComparisonLines,
 * which holds back each comparison's finish so the caller hears FinishedChecking once, at the end.
 * The set's version names change only when items were added, the folder count differs from the
 * set's, and no update item was present before.
 */
#include "core/engine/old_version_search.h"

#include <memory>

#include "core/common/strings.h"
#include "core/engine/old_version_merge.h"

namespace mw {
namespace {

bool HasUpdateItems(const CPatchSet& set) {
  for (const CPatchItems::ItemPtr& item : set.Items) {
    if (item->PatchAction == kActionUpdate) return true;
  }
  return false;
}

std::string Versions(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " old version" : " old versions");
}

// Passes one comparison's lines on; its end is told once for all of them.
class ComparisonLines final : public ISearchItemsEvents {
 public:
  explicit ComparisonLines(ISearchItemsEvents& events) : events_(events) {}
  void AddStatusLine(const std::string& text) override { events_.AddStatusLine(text); }
  void StatusClear() override {}
  void StatusChanged(const std::string& text) override { events_.StatusChanged(text); }
  // Keeps only whether any comparison skipped identical files; each comparison's added-items flag
  // is ignored.
  void FinishedChecking(bool&, bool& identicalSkipped) override {
    identicalSkipped_ = identicalSkipped_ || identicalSkipped;
  }
  bool IdenticalSkipped() const { return identicalSkipped_; }

 private:
  ISearchItemsEvents& events_;
  bool identicalSkipped_ = false;
};

}  // namespace

std::string WithoutTrailingBackslash(std::string folder) {
  // Drops trailing backslashes but keeps one after a drive colon: "D:\old\\" becomes "D:\old",
  // while "C:\" stays as it is.
  while (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') {
    folder.pop_back();
  }
  return folder;
}

std::string FolderLastPart(const std::string& folder) {
  const std::size_t slash = folder.rfind('\\');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

std::vector<std::string> OldVersionNames(const std::vector<std::string>& oldFolders) {
  std::vector<std::string> names;
  for (const std::string& folder : oldFolders) {
    std::string name = FolderLastPart(WithoutTrailingBackslash(folder));
    for (const std::string& earlier : names) {
      // A repeated name, ignoring case, is cleared, which sends the loop into the fallback below.
      if (EqualsNoCase(name, earlier)) name.clear();
    }
    // A repeated name or a drive root makes every name generic. For example, folders "C:\" (empty
    // last part) and "D:\x" give "Old version 1" and "Old version 2".
    if (name.empty() || name.back() == ':') {
      names.clear();
      for (std::size_t i = 1; i <= oldFolders.size(); ++i) {
        names.push_back("Old version " + std::to_string(i));
      }
      return names;
    }
    names.push_back(name);
  }
  return names;
}

std::optional<std::string> ComparisonVersionsRefusal(const CPatchSet& set,
                                                     std::size_t oldFolderCount) {
  // Refuses only when the counts differ and the set already has update items, whose old files are
  // tied to its current version count.
  if (oldFolderCount == set.OldVersionCount() || !HasUpdateItems(set)) return std::nullopt;
  return "This patch set brings " + Versions(set.OldVersionCount()) +
         " to the new one, and the comparison names " + Versions(oldFolderCount) +
         ". Please give one low version folder for each old version of the set, oldest first.";
}

OldVersionSearchResult SearchOldVersions(CPatchTree& tree, IFileComparer& comparer,
                                         ISearchItemsEvents& events,
                                         const OldVersionSearch& search) {
  OldVersionSearchResult result;
  events.StatusClear();
  const std::string newFolder = WithoutTrailingBackslash(search.newFolder);
  std::vector<std::string> oldFolders;
  for (const std::string& folder : search.oldFolders) {
    oldFolders.push_back(WithoutTrailingBackslash(folder));
  }

  // Each comparison into a set of its own, as if it were the only version.
  std::vector<CPatchSet> found(oldFolders.size());
  ComparisonLines lines(events);
  for (std::size_t v = 0; v < oldFolders.size(); ++v) {
    events.AddStatusLine("Comparing '" + oldFolders[v] + "' with '" + newFolder + "':");
    // found is sized once before the loop, so the &found[v].Items pointers taken below stay valid
    // through MergeOldVersions.
    CPatchTree scratch(found[v]);
    CSearchItems comparison(scratch, comparer, lines);
    comparison.OldFolder = oldFolders[v];
    comparison.NewFolder = newFolder;
    comparison.UseSubFolders = search.useSubFolders;
    comparison.StartPath = search.startPath;
    comparison.SetWildCards(search.wildCards);
    comparison.SearchItems();
    // Keeps the largest filtered-out count of any single comparison, with that comparison's
    // samples, not a sum.
    if (comparison.FilteredOutCount() > result.filteredOutCount) {
      result.filteredOutCount = comparison.FilteredOutCount();
      result.filteredOutSamples = comparison.FilteredOutSamples();
    }
  }
  std::vector<OldVersionComparison> versions;
  for (std::size_t v = 0; v < oldFolders.size(); ++v) {
    versions.push_back({oldFolders[v], &found[v].Items});
  }
  const CPatchItems merged = MergeOldVersions(versions, newFolder);

  CPatchSet& set = tree.PatchSet();
  // Taken before anything is added, so items added by this search do not count as tying the set to
  // its versions.
  const bool versionsFree = !HasUpdateItems(set);
  for (const CPatchItems::ItemPtr& item : merged) {
    // An item whose key is already in the tree is left alone; AddItemNode may refuse too, and only
    // accepted items are counted.
    if (tree.Find(ItemKey(item->Path, item->Name))) continue;
    TreeNode* folder = tree.FolderNodeForItemPath(item->Path);
    if (folder && tree.AddItemNode(*folder, std::make_shared<CPatchItem>(*item))) {
      ++result.itemsAdded;
    }
  }
  // The set takes the comparison's versions when its items do not tie it to others.
  if (versionsFree && result.itemsAdded > 0 && set.OldVersionCount() != oldFolders.size()) {
    const std::vector<std::string> names = OldVersionNames(oldFolders);
    // With one folder the set's first name is kept and only the extras are reset, to none.
    if (oldFolders.size() > 1) {
      set.OldVersionName = names.front();
      set.NewVersionName = FolderLastPart(newFolder);
    }
    set.ExtraOldVersionNames.assign(names.begin() + 1, names.end());
  }
  result.identicalSkipped = lines.IdenticalSkipped();
  events.AddStatusLine("The comparisons of " + Versions(oldFolders.size()) + " gave " +
                       std::to_string(result.itemsAdded) +
                       (result.itemsAdded == 1 ? " new patch item." : " new patch items."));
  // These are copies because FinishedChecking takes its flags by reference.
  bool itemsAdded = result.itemsAdded > 0;
  bool identicalSkipped = result.identicalSkipped;
  events.FinishedChecking(itemsAdded, identicalSkipped);
  return result;
}

}  // namespace mw
