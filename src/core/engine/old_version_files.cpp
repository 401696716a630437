/*
 * These functions work out, for one update item across several old versions, which old files need
 * a difference of their own, and list what stops a multi-version set from being built. Files are
 * told apart by size and hash from the diff engine's IdentifySource. PlanVersionDifferences lets
 * read errors out. OldVersionProblems checks that each file exists first and treats an unreadable
 * one as different.
 */
#include "core/engine/old_version_files.h"

#include <optional>

#include "core/common/strings.h"
#include "core/delta/common/delta_format.h"
#include "core/engine/patch_engine.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace mw {

namespace {

bool SameIdentity(const delta::SourceIdentity& a, const delta::SourceIdentity& b) {
  return a.size == b.size && a.hash == b.hash;
}

// An empty name stands for a version that lacks the file and is identified as an empty source, so
// it matches other lacking versions and an empty new file.
delta::SourceIdentity IdentityOf(const std::string& file) {
  if (file.empty()) {
    delta::MemorySource empty("");
    return delta::IdentifySource(empty);
  }
  auto source = platform::FileSource::Open(file);
  return delta::IdentifySource(*source);
}

// Whether two files have the same contents; nullopt when one cannot be read.
// Sizes first, so that files of other sizes are not read.
std::optional<bool> SameContents(const std::string& a, const std::string& b) {
  const auto sizeA = platform::FileSize(a);
  const auto sizeB = platform::FileSize(b);
  if (!sizeA || !sizeB) return std::nullopt;
  if (*sizeA != *sizeB) return false;
  try {
    // The sizes are equal here, so only the hash decides.
    return SameIdentity(IdentityOf(a), IdentityOf(b));
  } catch (...) {
    return std::nullopt;
  }
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

VersionDifferencePlan PlanVersionDifferences(const CPatchItem& item, std::size_t versions) {
  VersionDifferencePlan plan;
  // The new file's identity is the reference: a version whose old file matches it needs no
  // difference.
  const delta::SourceIdentity target = IdentityOf(item.NewFileName);
  std::vector<delta::SourceIdentity> distinct;
  for (std::size_t version = 0; version < versions; ++version) {
    const std::string old = item.OldFileOfVersion(version);
    const delta::SourceIdentity identity = IdentityOf(old);
    if (SameIdentity(identity, target)) {
      plan.versionDifference.push_back(-1);
      continue;
    }
    // Linear search over the distinct identities seen so far. Example: old files A, B, A with new
    // file C give oldFiles [A, B] and versionDifference [0, 1, 0]; if B were C instead, the result
    // is [0, -1, 0].
    std::int32_t index = 0;
    while (std::size_t(index) < distinct.size() && !SameIdentity(distinct[index], identity)) {
      ++index;
    }
    if (std::size_t(index) == distinct.size()) {
      distinct.push_back(identity);
      plan.oldFiles.push_back(old);
    }
    plan.versionDifference.push_back(index);
  }
  return plan;
}

std::vector<std::string> OldVersionProblems(const CPatchSet& set) {
  std::vector<std::string> problems;
  const std::size_t versions = set.OldVersionCount();
  // With one old version there is nothing to compare between versions, so the list stays empty.
  if (versions < 2) return problems;
  // Lines up with the version indices: entry 0 is OldVersionName, then the extras in order,
  // compared trimmed and without regard to case.
  std::vector<std::string> names{set.OldVersionName};
  names.insert(names.end(), set.ExtraOldVersionNames.begin(), set.ExtraOldVersionNames.end());
  for (std::size_t a = 0; a < versions; ++a) {
    for (std::size_t b = a + 1; b < versions; ++b) {
      if (EqualsAsciiNoCase(TrimBlanks(names[a]), TrimBlanks(names[b]))) {
        problems.push_back("the old versions " + std::to_string(a + 1) + " and " +
                           std::to_string(b + 1) + " have the same name " + Quoted(names[a]) +
                           "; the patcher could not tell which one it found.");
      }
    }
  }
  for (const auto& item : set.Items) {
    if (item->PatchAction != kActionUpdate) continue;
    const std::string shown = Quoted(ItemDisplayName(*item));
    // An item must name one extra old file per extra version; on a mismatch its other checks are
    // skipped, since the versions' indices would not line up.
    if (item->ExtraOldFilenames.size() != versions - 1) {
      problems.push_back("the patch item " + shown + " names old files for " +
                         std::to_string(item->ExtraOldFilenames.size() + 1) +
                         " old versions; the patch set has " + std::to_string(versions) + ".");
      continue;
    }
    bool sameEverywhere = true;
    for (std::size_t version = 0; version < versions; ++version) {
      const std::string old = item->OldFileOfVersion(version);
      if (old.empty()) {
        sameEverywhere = false;  // that version gets the file
        continue;
      }
      if (!platform::FileExists(old)) {
        problems.push_back("the old file " + Quoted(old) + " of version " + Quoted(names[version]) +
                           " for patch item " + shown + " does not exist.");
        sameEverywhere = false;
        continue;
      }
      // Once one version differs, later versions skip the read. "!= true" counts an unreadable
      // file (nullopt) as different.
      if (sameEverywhere && SameContents(old, item->NewFileName) != true) sameEverywhere = false;
    }
    // Reported only when every version has an existing old file equal to the new one.
    if (sameEverywhere) {
      problems.push_back("the patch item " + shown +
                         " has the new file already in every old version: there is nothing to "
                         "update. Remove the item.");
    }
  }
  return problems;
}

}  // namespace mw
