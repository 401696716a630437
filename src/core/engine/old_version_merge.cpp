#include "core/engine/old_version_merge.h"

#include <memory>

namespace mw {

namespace {

// What one old version has of a file, by what its comparison found.
enum class Found { kNothing, kChanged, kMissing, kOnlyOld };

Found FoundIn(const CPatchItems::ItemPtr& item) {
  if (!item) return Found::kNothing;
  switch (item->PatchAction) {
    case kActionUpdate:
      return Found::kChanged;
    case kActionAdd:
      return Found::kMissing;
    default:
      return Found::kOnlyOld;
  }
}

// The file of an old version's folder at the place of a new file.
std::string OldFileFor(const std::string& newFile, const std::string& newFolder,
                       const std::string& oldFolder) {
  return oldFolder + newFile.substr(newFolder.size());
}

std::string ItemKeyOf(const CPatchItem& item) { return ItemKey(item.Path, item.Name); }

}  // namespace

CPatchItems MergeOldVersions(const std::vector<OldVersionComparison>& versions,
                             const std::string& newFolder) {
  CPatchItems merged;
  for (const OldVersionComparison& first : versions) {
    for (const CPatchItems::ItemPtr& seen : *first.items) {
      const std::string key = ItemKeyOf(*seen);
      if (merged.Exists(key)) continue;
      std::vector<CPatchItems::ItemPtr> found;
      bool removed = false;
      bool everyVersionMisses = true;
      for (const OldVersionComparison& version : versions) {
        found.push_back(version.items->Item(key));
        const Found what = FoundIn(found.back());
        removed = removed || what == Found::kOnlyOld;
        everyVersionMisses = everyVersionMisses && what == Found::kMissing;
      }
      auto item = std::make_shared<CPatchItem>(*seen);
      if (removed) {
        // Gone from the new version: removed from whichever version has it.
        item->PatchAction = kActionRemove;
        item->OldFilename.clear();
        item->NewFileName.clear();
      } else if (!everyVersionMisses) {
        item->PatchAction = kActionUpdate;
        std::vector<std::string> oldFiles;
        for (std::size_t v = 0; v < versions.size(); ++v) {
          switch (FoundIn(found[v])) {
            case Found::kChanged:
              oldFiles.push_back(found[v]->OldFilename);
              break;
            case Found::kMissing:
              oldFiles.emplace_back();
              break;
            default:  // the comparison left it out: the same as the new file
              oldFiles.push_back(OldFileFor(item->NewFileName, newFolder, versions[v].oldFolder));
              break;
          }
        }
        item->OldFilename = oldFiles.front();
        item->ExtraOldFilenames.assign(oldFiles.begin() + 1, oldFiles.end());
        item->Force = 0;
      }
      merged.Add(std::move(item), key);
    }
  }
  return merged;
}

}  // namespace mw
