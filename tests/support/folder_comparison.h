// A folder comparison run over real folders, with its events and comparer
// calls recorded.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/search_items.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw::test {

// Keeps status lines in order, with "<clear>" and "<finished>" markers among them, so a test can
// see where a search cleared or finished; status changes go to their own list.
class RecordingSearchEvents : public ISearchItemsEvents {
 public:
  void AddStatusLine(const std::string& text) override { lines.push_back(text); }
  void StatusClear() override { lines.push_back("<clear>"); }
  // The two flags are stored exactly as the search passes them.
  void FinishedChecking(bool& itemsAdded, bool& identicalSkipped) override {
    finished.push_back({itemsAdded, identicalSkipped});
    lines.push_back("<finished>");
  }
  void StatusChanged(const std::string& text) override { statuses.push_back(text); }

  std::vector<std::string> lines;
  std::vector<std::string> statuses;
  std::vector<std::pair<bool, bool>> finished;
};

class CountingComparer : public IFileComparer {
 public:
  // Each pair is recorded before the real streaming comparison answers, so a test can count the
  // comparisons the search asked for.
  bool AreIdentical(const std::string& first, const std::string& second) override {
    asked.push_back({first, second});
    return real.AreIdentical(first, second);
  }
  StreamingFileComparer real;
  std::vector<std::pair<std::string, std::string>> asked;
};

// A folder of the test, in the core's backslash form.
inline std::string Folder(const test::TempDir& dir, const std::string& name) {
  // Creates the folder so the search finds it, then gives its path in backslash form.
  std::filesystem::create_directories(dir.File(name));
  return platform::FromNativePath(dir.File(name));
}

inline void Write(const std::string& folder, const std::string& relative, const std::string& data) {
  const std::string path = platform::ToNativePath(folder + "\\" + relative);
  // Parent folders of the relative path are created first; binary mode writes the bytes unchanged.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

struct Comparison {
  CPatchSet set;
  // Declared after set, which is therefore built first and handed to the tree.
  CPatchTree tree{set};
  CountingComparer comparer;
  RecordingSearchEvents events;

  void Run(const std::string& low, const std::string& high, const std::string& filter = "*.*",
           bool subfolders = false, const std::string& start = "{app}") {
    // A new search object for each call; by default the filter is "*.*", without subfolders, under
    // "{app}".
    CSearchItems search(tree, comparer, events);
    search.OldFolder = low;
    search.NewFolder = high;
    search.UseSubFolders = subfolders;
    search.StartPath = start;
    search.SetWildCards(filter);
    search.SearchItems();
  }
  std::vector<std::string> ItemLines() const {
    std::vector<std::string> items;
    for (const auto& item : set.Items) {
      // One line per item: the action, then path|name|old file|new file.
      items.push_back(std::to_string(item->PatchAction) + " " + item->Path + "|" + item->Name +
                      "|" + item->OldFilename + "|" + item->NewFileName);
    }
    return items;
  }
};

}  // namespace mw::test
