// The old files of the update items of a set that brings several old versions
// to the new one: what the build makes of them and what it refuses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/patch_set.h"

namespace mw {

// The differences an update item needs: one per distinct old file, shared by
// every version whose old file has the same contents.
struct VersionDifferencePlan {
  // The old file of each difference, in the order of the versions that first
  // need it; "" is an empty file (a version that lacks the file).
  std::vector<std::string> oldFiles;
  // For each old version of the set, the index of its difference in oldFiles,
  // or -1 where that version's old file is the new file already.
  std::vector<std::int32_t> versionDifference;
};

// Reads the item's new file and each version's old file (versions: the set's
// OldVersionCount()) to tell them apart by size and hash. Raises the diff
// engine's kReadFailed when a file cannot be read.
VersionDifferencePlan PlanVersionDifferences(const CPatchItem& item, std::size_t versions);

// What stops a set of several old versions from being built, one line each
// for the user; empty when nothing does (and always for one old version):
// - two old versions with the same name;
// - an update item that names old files for another number of versions;
// - an old file that does not exist;
// - an update item whose old file is the new one in every version.
// Files that are missing or unreadable are reported, never raised.
std::vector<std::string> OldVersionProblems(const CPatchSet& set);

}  // namespace mw
