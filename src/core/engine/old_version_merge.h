// One patch set for several old versions: the comparisons of each old
// version's folder with the new one, made into the items that bring every
// old version to the new one.
#pragma once

#include <string>
#include <vector>

#include "core/model/patch_items.h"

namespace mw {

// What the comparison of one old version's folder with the new one found.
struct OldVersionComparison {
  std::string oldFolder;  // the old version's folder, as the comparison named it
  const CPatchItems* items = nullptr;
};

// The items of a set whose old versions are `versions`, in that order:
// - a file of the new version that every old version lacks is added;
// - one that an old version has but the new one lacks is removed (when the
//   patcher finds it);
// - any other file of the new version that some old version lacks or has
//   otherwise is updated, naming each version's old file: the changed one,
//   the identical one (nothing to do for that version), or none ("") where
//   the version lacks it.
// A file that every old version has as the new one has it is no item.
// Items come in the order in which the versions' comparisons first name them.
// newFolder: the new version's folder, as the comparisons named it.
CPatchItems MergeOldVersions(const std::vector<OldVersionComparison>& versions,
                             const std::string& newFolder);

}  // namespace mw
