/*
 * Builds patch items by comparing two folders. SearchItems clears all state and scans the old
 * folder with a CFileFinder that reports to this object. Finished then scans the new folder, and
 * the second Finished runs CompareLists. FoundFile records each admitted entry, keyed by its path
 * below the scanned folder, in low_ or high_ as scanningLow_ selects. CompareLists pairs low
 * entries with high entries by key, skips identical pairs, and passes the rest to AddEntry as
 * update, remove or add items in the patch tree. CFinderItems keeps entries in slots with a
 * case-blind map from key to slot index.
 */
#include "core/engine/search_items.h"

#include "core/common/trap.h"
#include "core/model/path_rules.h"
#include "platform/file_system.h"

namespace mw {

namespace {
// Error number raised by CFinderItems::Add for a key that is already present.
constexpr std::int32_t kErrDuplicateKey = 457;
// The finder reports every entry; filter_ selects among them in FoundFile.
constexpr std::string_view kEverything = "*.*";

// False when the attributes cannot be read.
bool IsFolder(const std::string& path) {
  const auto attributes = platform::FileAttributes(path);
  return attributes && (*attributes & platform::kAttrDirectory);
}
}  // namespace

// try_emplace leaves the map untouched for a present key, so the first entry keeps its slot. The
// index stored is slots_.size() before emplace_back, which is the new slot's index.
void CFinderItems::Add(CFinderItem item, std::string_view key) {
  ProcedureTrap trap("CFinderItems", "Add");
  trap.Step([&] {
    const auto [at, added] = byKey_.try_emplace(std::string(key), slots_.size());
    if (!added) {
      throw CError(kErrDuplicateKey, "CFinderItems",
                   "This key is already associated with an element of this collection");
    }
    slots_.emplace_back(std::move(item));
    ++count_;
  });
}

const CFinderItem* CFinderItems::Item(std::string_view key) const {
  const auto found = byKey_.find(std::string(key));
  // A key in the map always has a filled slot, because Remove erases the key when it empties the
  // slot.
  return found == byKey_.end() ? nullptr : &*slots_[found->second];
}

// The slot is emptied, not erased, so positions held by a walk stay valid. count_ tracks live
// entries while EndPosition does not shrink.
void CFinderItems::Remove(std::string_view key) {
  const auto found = byKey_.find(std::string(key));
  if (found == byKey_.end()) return;
  slots_[found->second].reset();
  byKey_.erase(found);
  --count_;
}

// Clearing drops the empty slots too, so positions start again at 0.
void CFinderItems::Clear() {
  slots_.clear();
  byKey_.clear();
  count_ = 0;
}

CSearchItems::CSearchItems(CPatchTree& tree, IFileComparer& comparer, ISearchItemsEvents& events)
    : tree_(tree), comparer_(comparer), events_(events) {}

void CSearchItems::SetWildCards(std::string_view text) {
  wildCards_ = text;
  filter_ = CFileNameFilter(text);
}

// The first step resets both lists, the filter tallies and the unstorable names, and makes a fresh
// finder. It sets scanningLow_ so that FoundFile fills low_. The high scan and the comparison
// follow from Finished.
void CSearchItems::SearchItems() {
  ProcedureTrap trap("CSearchItems", "SearchItems");
  trap.Step([&] {
    low_.Clear();
    high_.Clear();
    filteredOut_.clear();
    filteredOutCount_ = 0;
    filteredOutSamples_.clear();
    unstorable_.clear();
    finder_ = std::make_unique<CFileFinder>(static_cast<IFileFinderEvents*>(this));
    scanningLow_ = true;
  });
  trap.Step([&] {
    finder_->Init(std::string(kEverything), OldFolder, UseSubFolders, kFinderEvents);
    finder_->FindFiles();
  });
}

void CSearchItems::FoundFile(const std::string& fileName) {
  ProcedureTrap trap("CSearchItems", "oFindFiles_FoundFile");
  trap.Step([&] {
    const std::string& folder = scanningLow_ ? OldFolder : NewFolder;
    // With OldFolder "C:\old" or "C:\old\", the prefix is 7. "C:\old\sub\a.dll" then gives the key
    // "sub\a.dll"; a name no longer than the prefix gives an empty key.
    const std::size_t prefix = folder.size() + (!folder.empty() && folder.back() == '\\' ? 0 : 1);
    const std::string key = fileName.size() > prefix ? fileName.substr(prefix) : std::string();
    if (!key.empty() && key.back() == '.') return;  // "." and ".." at any level
    events_.StatusChanged("Analyzing " + fileName);
    if (!filter_.Admits(fileName)) {
      // Folders are not counted, and the set counts a path seen in both scans once. Samples stop
      // at kFilteredOutSamples.
      if (!IsFolder(fileName) && filteredOut_.insert(key).second) {
        ++filteredOutCount_;
        if (filteredOutSamples_.size() < kFilteredOutSamples) filteredOutSamples_.push_back(key);
      }
      return;
    }
    (scanningLow_ ? low_ : high_).Add({fileName, key}, key);
  });
}

void CSearchItems::UnstorableName(const std::string& shownPath) {
  // Only recorded here; CompareLists writes their status lines after clearing the status.
  unstorable_.push_back(shownPath);
}

std::string UnstorableNameLine(const std::string& shownPath) {
  return "The name of '" + shownPath +
         "' cannot be stored in a patch set (it is not valid Unicode); it is left out. Rename it "
         "and compare again.";
}

// The first call ends the low scan: it clears scanningLow_ before restarting the same finder on
// NewFolder, so that new entries go to high_. The second call runs the comparison.
void CSearchItems::Finished() {
  ProcedureTrap trap("CSearchItems", "oFindFiles_Finished");
  if (!scanningLow_) {
    CompareLists();
    return;
  }
  scanningLow_ = false;
  trap.Step([&] {
    finder_->Init(std::string(kEverything), NewFolder, UseSubFolders, kFinderEvents);
    finder_->FindFiles();
  });
}

void CSearchItems::CompareLists() {
  ProcedureTrap trap("CSearchItems", "CompareItems");
  trap.Step([&] { events_.StatusClear(); });
  for (const std::string& path : unstorable_) {
    trap.Step([&] { events_.AddStatusLine(UnstorableNameLine(path)); });
  }
  trap.Step([&] { events_.AddStatusLine("Adding patch items..."); });
  bool itemsAdded = false;
  bool identicalSkipped = false;

  // EndPosition is read on each pass but never shrinks during the loop, because Remove only
  // empties slots.
  for (std::size_t position = 0; position < low_.EndPosition(); ++position) {
    const CFinderItem* entry = low_.At(position);
    if (!entry) continue;
    const CFinderItem lowEntry = *entry;  // the lists change below
    const CFinderItem* highEntry = high_.Item(lowEntry.Key);
    if (highEntry) {
      bool identical = false;
      trap.Step(
          [&] { identical = comparer_.AreIdentical(lowEntry.FileName, highEntry->FileName); });
      if (identical) {
        identicalSkipped = true;
        // The message is built before Remove, because highEntry points into a slot of high_ that
        // Remove empties.
        const std::string message = "Identical files '" + lowEntry.FileName + "' and '" +
                                    highEntry->FileName + "', skipping";
        low_.Remove(lowEntry.Key);
        high_.Remove(lowEntry.Key);
        trap.Step([&] { events_.AddStatusLine(message); });
        continue;
      }
    }
    // Copied for the same reason. An entry that AddEntry does not turn into an item stays in both
    // lists, so the second loop offers the high one again as an add.
    const std::optional<CFinderItem> high =
        highEntry ? std::optional<CFinderItem>(*highEntry) : std::nullopt;
    if (AddEntry(lowEntry, high ? &*high : nullptr, high ? kActionUpdate : kActionRemove)) {
      itemsAdded = true;
      low_.Remove(lowEntry.Key);
      high_.Remove(lowEntry.Key);
    }
  }

  // What is left in high_ is each entry found only in the new folder, plus any that AddEntry did
  // not take.
  for (std::size_t position = 0; position < high_.EndPosition(); ++position) {
    const CFinderItem* entry = high_.At(position);
    if (!entry) continue;
    const CFinderItem highEntry = *entry;
    // For an add, only entry.FileName is used, so the same entry serves as both arguments.
    if (AddEntry(highEntry, &highEntry, kActionAdd)) {
      itemsAdded = true;
      high_.Remove(highEntry.Key);
    }
  }

  trap.Step([&] { tree_.SortChildNodes(tree_.Root(), true); });
  low_.Clear();
  high_.Clear();
  trap.Step([&] { events_.FinishedChecking(itemsAdded, identicalSkipped); });
  trap.Step([&] { events_.AddStatusLine("Finished adding patch items."); });
}

// The key is split at its last backslash. With StartPath "{app}", "sub\a.dll" gives name "a.dll"
// and path "{app}\sub"; "a.dll" alone gives path "{app}".
bool CSearchItems::AddEntry(const CFinderItem& entry, const CFinderItem* high,
                            std::int16_t action) {
  ProcedureTrap trap("CSearchItems", "AddEntry");
  bool added = false;
  trap.Step([&] {
    const auto slash = entry.Key.rfind('\\');
    const std::string relativeFolder =
        slash == std::string::npos ? std::string() : entry.Key.substr(0, slash);
    const std::string name = slash == std::string::npos ? entry.Key : entry.Key.substr(slash + 1);
    const std::string itemPath =
        relativeFolder.empty() ? StartPath : StartPath + "\\" + relativeFolder;
    // An item with the same key already in the tree leaves everything unchanged and returns false.
    if (tree_.Find(ItemKey(itemPath, name))) return;
    // A folder entry only ensures its folder node exists; it adds no item and returns false.
    if (IsFolder(entry.FileName)) {
      tree_.FolderNodeForItemPath(itemPath);
      return;
    }
    events_.StatusChanged("Adding item " + name);

    auto item = std::make_shared<CPatchItem>();
    item->Name = name;
    item->Path = itemPath;
    item->PatchAction = action;
    // Remove items carry only name, path and action.
    if (action == kActionUpdate) {
      item->OldFilename = entry.FileName;
      item->NewFileName = high->FileName;
    } else if (action == kActionAdd) {
      item->NewFileName = entry.FileName;
    }
    TreeNode* folder = tree_.FolderNodeForItemPath(itemPath);
    // If the folder node or the item node cannot be made, the result is false and no status line
    // is written.
    if (!folder) return;
    if (!tree_.AddItemNode(*folder, item)) return;
    added = true;
    switch (action) {
      case kActionUpdate:
        events_.AddStatusLine("Added an 'update file' patch item for file pair '" + entry.FileName +
                              "' and '" + high->FileName + "'");
        break;
      case kActionRemove:
        events_.AddStatusLine("Added a 'remove file' patch item for '" + entry.FileName + "'");
        break;
      default:
        events_.AddStatusLine("Added an 'add file' patch item for '" + entry.FileName + "'");
        break;
    }
  });
  return added;
}

std::optional<std::string> FinishedCheckingWarning(bool itemsAdded, bool identicalSkipped) {
  // Text only when nothing was added; which text depends on whether an identical pair was skipped.
  if (itemsAdded) return std::nullopt;
  return identicalSkipped ? "All the file pairs in the specified folders are identical."
                          : "There are no files in the specified folder.";
}

void ShowFinishedCheckingWarning(bool itemsAdded, bool identicalSkipped,
                                 platform::IPrompt& prompt) {
  const auto warning = FinishedCheckingWarning(itemsAdded, identicalSkipped);
  if (!warning) return;
  platform::PromptRequest request;
  request.text = *warning;
  request.title = kMessageTitle;
  request.buttons = platform::PromptButtons::Ok;
  request.icon = platform::PromptIcon::Exclamation;
  prompt.Ask(request);
}

}  // namespace mw
