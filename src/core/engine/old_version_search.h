// The folder comparison for a set of several old versions: each old
// version's folder compared with the new one, the results merged into the
// items that bring every old version to the new one, and the set's old
// versions kept in step with the folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/search_items.h"
#include "core/model/patch_set.h"

namespace mw {

// A folder's text without trailing backslashes ("C:\" stays a drive's root).
std::string WithoutTrailingBackslash(std::string folder);
// The last part of a folder's name ("2.1" for C:\Releases\2.1).
std::string FolderLastPart(const std::string& folder);
// Names for the old versions of a set: their folders' names when they tell
// the versions apart, else "Old version 1", "Old version 2", ...
std::vector<std::string> OldVersionNames(const std::vector<std::string>& oldFolders);

// Why a comparison of `oldFolderCount` old folders cannot add to set, or
// nullopt when it can: a set that has update items already keeps its number
// of old versions, and each comparison must give one folder for each.
std::optional<std::string> ComparisonVersionsRefusal(const CPatchSet& set,
                                                     std::size_t oldFolderCount);

// What the comparison is asked to do.
struct OldVersionSearch {
  std::vector<std::string> oldFolders;  // oldest first
  std::string newFolder;
  bool useSubFolders = true;
  std::string startPath;  // destination of the items: {app}, {app}\bin
  std::string wildCards;
};

// What it did, for the window's messages.
struct OldVersionSearchResult {
  std::int32_t itemsAdded = 0;
  bool identicalSkipped = false;  // a comparison skipped a file its old version has unchanged
  // The files that the filter kept out of the comparison that left out the
  // most, and the first few of them.
  std::int32_t filteredOutCount = 0;
  std::vector<std::string> filteredOutSamples;
};

// Compares every old folder with the new one (each comparison's lines go to
// events), merges the results and adds each merged item the tree lacks.
// When the set has no update items yet and the comparison adds items, its
// old versions become those of the folders, and versions and the new one are
// named after their folders; call ComparisonVersionsRefusal first.
// Raises FinishedChecking once, at the end.
OldVersionSearchResult SearchOldVersions(CPatchTree& tree, IFileComparer& comparer,
                                         ISearchItemsEvents& events,
                                         const OldVersionSearch& search);

}  // namespace mw
