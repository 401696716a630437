// The folder comparison: a low-version and a high-version folder become
// patch items below one destination path. A file in both folders that is not
// identical becomes an update item, a file only in the low folder a remove
// item, a file only in the high folder an add item; identical pairs are
// skipped. Items go into the patch set and the patch tree together.
//
// The low folder is scanned first, then the high folder (from within the
// low scan's Finished), then the lists are compared (from within the high
// scan's Finished). Entries come in name order without regard to case, so a
// comparison gives the same items and messages on every system.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/common/file_finder.h"
#include "core/common/file_name_filter.h"
#include "core/common/strings.h"
#include "core/engine/file_comparer.h"
#include "core/engine/patch_tree.h"
#include "platform/prompt.h"

namespace mw {

struct CFinderItem {
  std::string FileName;  // the full path as found: folder, a backslash, the name
  std::string Key;       // the path below the searched folder: sub\file.dll
};

// Finder items in the order added, keyed without regard to case. Adding a
// key that is present is a logged failure ("QvPatchManager.CFinderItems.Add")
// and the first entry stays; looking up or removing a missing key is not.
class CFinderItems {
 public:
  void Add(CFinderItem item, std::string_view key);
  // The entry under key, or nullptr.
  const CFinderItem* Item(std::string_view key) const;
  bool Exists(std::string_view key) const { return Item(key) != nullptr; }
  void Remove(std::string_view key);
  void Clear();
  std::int32_t Count() const { return count_; }

  // Positions for a walk in insertion order that removals do not disturb:
  // At(position) is nullptr for a removed entry.
  std::size_t EndPosition() const { return slots_.size(); }
  const CFinderItem* At(std::size_t position) const {
    return slots_[position] ? &*slots_[position] : nullptr;
  }

 private:
  std::vector<std::optional<CFinderItem>> slots_;
  std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual> byKey_;
  std::int32_t count_ = 0;
};

// What a comparison reports, implemented by the main window (status pane and
// status bar), by mwbuild (console lines) and by the tests (a recorder).
class ISearchItemsEvents {
 public:
  virtual ~ISearchItemsEvents() = default;
  virtual void AddStatusLine(const std::string& text) = 0;  // a line of the status pane
  virtual void AddStatusText(const std::string&) {}         // declared; never raised
  virtual void StatusClear() = 0;
  // At the end: whether any item was added and whether any identical pair
  // was skipped.
  virtual void FinishedChecking(bool& itemsAdded, bool& identicalSkipped) = 0;
  virtual void StatusChanged(const std::string& text) = 0;  // the status bar's text
};

class CSearchItems : private IFileFinderEvents {
 public:
  CSearchItems(CPatchTree& tree, IFileComparer& comparer, ISearchItemsEvents& events);

  std::string OldFolder;  // the low-version folder, with or without a trailing backslash
  std::string NewFolder;  // the high-version folder
  bool UseSubFolders = false;
  std::string StartPath;  // destination path of the items: {app}, {app}\bin

  // The file name filter as typed ("*.exe;*.dll"); writing it rebuilds the patterns.
  void SetWildCards(std::string_view text);
  const std::string& WildCards() const { return wildCards_; }
  const std::vector<std::string>& Patterns() const { return filter_.Patterns(); }

  // Files (not folders) that the filter kept out of the comparison, counted
  // once per relative path over both folders, and the first few of those
  // paths (sub\file.dll) in the order found.
  std::int32_t FilteredOutCount() const { return filteredOutCount_; }
  const std::vector<std::string>& FilteredOutSamples() const { return filteredOutSamples_; }
  static constexpr std::size_t kFilteredOutSamples = 5;

  // Files and folders left out because their names cannot be stored (see
  // IFileFinderEvents::UnstorableName), as found; each has had its status line.
  const std::vector<std::string>& UnstorableNames() const { return unstorable_; }

  // Runs the whole comparison; returns when it is complete. Failures are
  // logged under "QvPatchManager.CSearchItems.<procedure>" and the
  // comparison goes on.
  void SearchItems();

 private:
  void SearchingDirectory(const std::string&) override {}
  void FoundFile(const std::string& fileName) override;
  void UnstorableName(const std::string& shownPath) override;
  void Finished() override;

  void CompareLists();
  // Turns one entry into an item (or a folder node). True when an item was added.
  bool AddEntry(const CFinderItem& entry, const CFinderItem* high, std::int16_t action);

  CPatchTree& tree_;
  IFileComparer& comparer_;
  ISearchItemsEvents& events_;
  std::string wildCards_;
  CFileNameFilter filter_;
  CFinderItems low_;
  CFinderItems high_;
  bool scanningLow_ = false;
  std::unique_ptr<CFileFinder> finder_;
  std::unordered_set<std::string, NoCaseHash, NoCaseEqual> filteredOut_;
  std::int32_t filteredOutCount_ = 0;
  std::vector<std::string> filteredOutSamples_;
  std::vector<std::string> unstorable_;
};

// The status line for a file or folder whose name cannot be stored.
std::string UnstorableNameLine(const std::string& shownPath);

// The warning the main window shows when a comparison added nothing: "All the
// file pairs in the specified folders are identical." when an identical pair
// was skipped, else "There are no files in the specified folder."; nullopt
// when items were added.
std::optional<std::string> FinishedCheckingWarning(bool itemsAdded, bool identicalSkipped);

// Shows that warning, if any, as a warning box with the builder's title.
void ShowFinishedCheckingWarning(bool itemsAdded, bool identicalSkipped, platform::IPrompt& prompt);

}  // namespace mw
