// One item of a patch set: one file in one destination folder and what the
// patcher does with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

enum PatchAction : std::int16_t { kActionAdd = 1, kActionRemove = 2, kActionUpdate = 3 };

enum RegisterServerCode : std::int16_t {
  kRegisterNone = 0,
  kRegisterAfterCopy = 1,
  kUnregisterBeforeRemove = 2,
  kReregister = 3,  // unregister the previous version, then register the new one
};

struct CPatchItem {
  std::string NewFileName;  // full path of the new file on the developer's computer
  std::string OldFilename;  // full path of the old file (updates)
  std::string Path;         // destination folder: {app}, {app}\bin, C:\Tools
  std::string Name;         // file name on the destination computer
  std::int16_t PatchAction = 0;
  std::int16_t RegisterServer = kRegisterNone;
  std::int16_t Force = 0;  // add items: 1 overwrites without asking
  // Update items of a set with several old versions: the old file of each
  // version after the first, in the set's order ("" where that version has
  // none). OldFilename is the first version's.
  std::vector<std::string> ExtraOldFilenames;

  // The old file of version `version` of the set (0 is the first): "" where
  // that version has none or the item names none for it.
  std::string OldFileOfVersion(std::size_t version) const {
    if (version == 0) return OldFilename;
    return version <= ExtraOldFilenames.size() ? ExtraOldFilenames[version - 1] : std::string();
  }
};

// "{root}\<path>\<name>" in lower case: the item's key in the set and in the tree.
std::string ItemKey(std::string_view path, std::string_view name);

}  // namespace mw
