// CMruList: the recent-files list, most recent first, kept in section
// "MRU Files" of a settings store ("Count", then "File001", "File002", ...)
// and written back after every change, so the list survives a crash.
//
// Errors (CError, number = object-error base + n, source "<program>.CMruList"):
//   17861 "Invalid AppSettings object"            Init / SetAppSettings with no store
//   17863 "Invalid MaxCount value. Minimum is 1"  SetMaxCount(0 or less)
//   17864 "Invalid Caption value"                 AddEntry / RemoveEntry with a blank caption
//   17865 "Menu entry not found"                  RemoveEntry without a matching entry
//   17867 "CMruList component failure"            anything else
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/common/app_settings.h"

namespace mw {

class CMruList {
 public:
  static constexpr std::string_view kSection = "MRU Files";

  // The store must outlive the list (or be replaced before it goes). The
  // builder has no menu of its own for the list, so none is taken here.
  void Init(CAppSettings* settings);
  CAppSettings* AppSettings() const { return settings_; }
  void SetAppSettings(CAppSettings* settings);

  // Appends the stored entries (blank ones skipped) to the list; the result
  // is not cut to MaxCount. Nothing happens without a store.
  void LoadFromRegistry();
  // Replaces the stored section by the whole list. Write failures are
  // ignored; nothing happens without a store.
  void SaveToRegistry();

  // Puts the path at the top: an entry that matches it (see Matches) is moved
  // there and replaced by the caption as given; otherwise the list grows by
  // one up to MaxCount, dropping its last entry when full. Then saves.
  void AddEntry(std::string_view caption);
  // Removes the first matching entry, then saves.
  void RemoveEntry(std::string_view caption);

  // Entry `index` (1-based), or "" outside 1 to Count.
  std::string Caption(int index) const;
  // "&" + index + " " + the entry shortened to about MaxCaptionLength
  // characters from its end ("...\set.pts"), with any "&" of the path doubled
  // so that a menu shows it as it is; "" outside 1 to Count.
  std::string VisibleCaption(int index) const;

  int Count() const { return static_cast<int>(entries_.size()); }
  int MaxCount() const { return maxCount_; }
  // 17863 for 0 or less. Entries beyond the new maximum are dropped (and the
  // shorter list saved); the Options dialog removes them itself first.
  void SetMaxCount(int maxCount);
  int MaxCaptionLength() const { return maxCaptionLength_; }
  // A value below 20 is ignored.
  void SetMaxCaptionLength(int length);

  // Layout of an attached menu; kept for the Options dialog, unused here.
  bool TopSeparator = true;
  bool BottomSeparator = true;

  // True when the entry is the caption, or its form on disk, without regard
  // to case.
  static bool Matches(std::string_view entry, std::string_view caption,
                      std::string_view captionOnDisk);
  // The caption with every folder and file name spelled as the file system
  // stores it (case and long name): the drive, then each name as a folder
  // search reports it. "" when any name cannot be found or the caption does
  // not start at a drive or a root.
  static std::string OnDiskForm(std::string_view caption);

 private:
  // Position (0-based) of the first entry that matches, or -1.
  int Find(std::string_view caption) const;

  CAppSettings* settings_ = nullptr;
  std::vector<std::string> entries_;
  int maxCount_ = 4;
  int maxCaptionLength_ = 40;
};

}  // namespace mw
