/*
 * Keeps the recent-files list in memory and mirrors it to a settings section after each change.
 * AddEntry and RemoveEntry locate an entry by comparing without case against the caption and
 * against its on-disk spelling from OnDiskForm. They then reorder or erase entries and call
 * SaveToRegistry, which rewrites the whole section. LoadFromRegistry appends stored entries
 * without clearing the list first. Without a store from Init or SetAppSettings, loading and saving
 * do nothing. Work runs inside Guard, which hands the component-failure number to GuardComponent.
 */
#include "core/app/mru_list.h"

#include <algorithm>
#include <cstdio>

#include "core/common/error.h"
#include "core/common/strings.h"
#include "platform/file_system.h"

namespace mw {

namespace {
constexpr std::string_view kClass = "CMruList";
constexpr std::uint32_t kErrInvalidAppSettings = 17861;
constexpr std::uint32_t kErrInvalidMaxCount = 17863;
constexpr std::uint32_t kErrInvalidCaption = 17864;
constexpr std::uint32_t kErrEntryNotFound = 17865;
constexpr std::uint32_t kErrComponentFailure = 17867;

// 20 itself is taken: the shortest length a caption can usefully be cut to.
constexpr int kMinCaptionLength = 20;
// The stored count is outside input; the list's count is a 16-bit number.
constexpr int kMostStoredEntries = 32767;

// Guard returns whatever the operation returns, which is how RemoveEntry gets Find's position out
// of it.
template <class Operation>
auto Guard(Operation&& operation) {
  return GuardComponent(kClass, kErrComponentFailure, std::forward<Operation>(operation));
}

std::string EntryKey(int index) {
  char key[16];
  // The index is zero-padded to three digits: 1 gives "File001" and 12 gives "File012". From 1000
  // on, the key has four digits.
  std::snprintf(key, sizeof key, "File%03d", index);
  return key;
}

void RequireCaption(std::string_view caption) {
  // A caption made only of blanks is refused just like an empty one.
  if (TrimBlanks(caption).empty()) {
    RaiseComponentError(kClass, kErrInvalidCaption, "Invalid Caption value");
  }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string DoubledAmpersands(std::string_view text) {
  std::string result;
  for (const char c : text) {
    // Each & is written twice, so "A&B" becomes "A&&B" and a menu shows one & instead of taking it
    // as an accelerator mark.
    if (c == '&') result += '&';
    result += c;
  }
  return result;
}
}  // namespace

void CMruList::Init(CAppSettings* settings) { SetAppSettings(settings); }

void CMruList::SetAppSettings(CAppSettings* settings) {
  if (settings == nullptr) {
    RaiseComponentError(kClass, kErrInvalidAppSettings, "Invalid AppSettings object");
  }
  settings_ = settings;
}

void CMruList::LoadFromRegistry() {
  Guard([&] {
    if (settings_ == nullptr) return;
    // A missing or non-numeric Count reads as 0, and a large one is capped at 32767. With a
    // negative count the loop does not run.
    const auto stored = AsNumber(settings_->GetText(kSection, "Count", "0"));
    const int count = std::min<int>(stored.value_or(0), kMostStoredEntries);
    for (int i = 1; i <= count; ++i) {
      std::string entry = settings_->GetText(kSection, EntryKey(i), "");
      // Blank entries are skipped without leaving a gap, so File002 can become the first entry.
      if (!TrimBlanks(entry).empty()) entries_.push_back(std::move(entry));
    }
  });
}

void CMruList::SaveToRegistry() {
  Guard([&] {
    if (settings_ == nullptr) return;
    // The section is rewritten whole so that no entry of a longer list
    // survives behind the new count.
    try {
      // A failed delete is swallowed so that the new entries are still written.
      settings_->DeleteSetting(kSection, "");
    } catch (const CError&) {
    }
    // Count is written first. If a later write fails, the loop stops, and Count can then name keys
    // that were never written; loading reads those as blank and skips them.
    try {
      settings_->SaveSetting(kSection, "Count", std::to_string(entries_.size()));
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        settings_->SaveSetting(kSection, EntryKey(static_cast<int>(i + 1)), entries_[i]);
      }
    } catch (const CError&) {
    }
  });
}

bool CMruList::Matches(std::string_view entry, std::string_view caption,
                       std::string_view captionOnDisk) {
  // An empty on-disk form, which is what OnDiskForm returns for a path it cannot resolve, matches
  // nothing, so only the direct comparison counts.
  return EqualsNoCase(entry, caption) || (!captionOnDisk.empty() && EqualsNoCase(entry, captionOnDisk));
}

std::string CMruList::OnDiskForm(std::string_view caption) {
  // The drive ("C:") or, for a path from a root, nothing; the names follow.
  std::string onDisk;
  std::string_view rest;
  // "C:\Data\set.pts" starts from "C:" with the rest "\Data\set.pts". A single leading separator
  // starts with nothing before the names. Paths that start with two separators, and relative
  // paths, give "".
  if (caption.size() >= 2 && caption[1] == ':') {
    onDisk = std::string(caption.substr(0, 2));
    rest = caption.substr(2);
  } else if (!caption.empty() && IsSeparator(caption[0]) &&
             !(caption.size() > 1 && IsSeparator(caption[1]))) {
    rest = caption;
  } else {
    return std::string();
  }
  bool any = false;
  std::size_t position = 0;
  while (position < rest.size()) {
    while (position < rest.size() && IsSeparator(rest[position])) ++position;
    if (position >= rest.size()) break;
    std::size_t end = position;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string name(rest.substr(position, end - position));
    position = end;
    // A pattern character would let the search report another name.
    if (name == "." || name == ".." || name.find_first_of("*?") != std::string::npos) {
      return std::string();
    }
    // Each name is searched in the folder built so far. For "C:\Data\set.pts" the search looks in
    // "C:\" for "Data", then in "C:\<found spelling>\" for "set.pts".
    const auto found = platform::ListDirectory(onDisk + "\\", name);
    // A case-sensitive file system can hold several spellings: the one
    // written wins, else the first the search reports.
    const auto exact = std::find_if(found.begin(), found.end(),
                                    [&](const auto& entry) { return entry.name == name; });
    const auto chosen = exact != found.end() ? exact : found.begin();
    // An empty result means the name is not there, and the whole form becomes "".
    if (chosen == found.end()) return std::string();
    onDisk += '\\';
    onDisk += chosen->name;
    any = true;
  }
  // A caption with nothing but separators after its start, such as "C:\", has no names and gives
  // "".
  return any ? onDisk : std::string();
}

int CMruList::Find(std::string_view caption) const {
  // The disk is searched once per call, before the loop, not once per entry.
  const std::string onDisk = OnDiskForm(caption);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (Matches(entries_[i], caption, onDisk)) return static_cast<int>(i);
  }
  return -1;
}

void CMruList::AddEntry(std::string_view caption) {
  RequireCaption(caption);
  Guard([&] {
    int position = Find(caption);
    // A caption not yet in the list gets a new last slot while the list is below MaxCount. When
    // the list is full, the last entry is overwritten by the shift. Example: with A,B,C,D and
    // MaxCount 4, adding E gives position 3, and the result is E,A,B,C.
    if (position < 0) {
      if (Count() < maxCount_) entries_.emplace_back();
      position = Count() - 1;
    }
    // Entries above the one replaced move down one place; the caption is
    // stored as given, so a renamed letter case shows as newly written.
    for (int k = position; k > 0; --k) entries_[k] = std::move(entries_[k - 1]);
    entries_[0] = std::string(caption);
    SaveToRegistry();
  });
}

void CMruList::RemoveEntry(std::string_view caption) {
  RequireCaption(caption);
  // Find and the erase run in separate Guard calls, and the not-found error is raised between
  // them, outside any Guard.
  const int position = Guard([&] { return Find(caption); });
  if (position < 0) RaiseComponentError(kClass, kErrEntryNotFound, "Menu entry not found");
  Guard([&] {
    entries_.erase(entries_.begin() + position);
    SaveToRegistry();
  });
}

std::string CMruList::Caption(int index) const {
  if (index < 1 || index > Count()) return std::string();
  return entries_[static_cast<std::size_t>(index - 1)];
}

std::string CMruList::VisibleCaption(int index) const {
  if (index < 1 || index > Count()) return std::string();
  const std::string& entry = entries_[static_cast<std::size_t>(index - 1)];
  std::string shown = entry;
  const auto length = static_cast<std::size_t>(maxCaptionLength_);
  const auto last = entry.rfind('\\');
  // Example with a limit of 20: "C:\Very long folder\Sets\patch.pts" (34 characters) cuts at the
  // backslash before "Sets", since 14 characters follow it, giving "...\Sets\patch.pts". If even
  // the file name is too long, the cut falls at the first backslash instead.
  if (entry.size() > length && last != std::string::npos) {
    // Walk the backslashes leftwards while the text after each still fits.
    std::size_t cut = entry.find('\\');
    if (entry.size() - last - 1 <= length) {
      cut = last;
      for (std::size_t at = last; at > 0;) {
        const auto previous = entry.rfind('\\', at - 1);
        if (previous == std::string::npos || entry.size() - previous - 1 > length) break;
        cut = previous;
        at = previous;
      }
    }
    shown = "..." + entry.substr(cut);
  }
  // An entry "R&D\a.pts" at index 2 gives "&2 R&&D\a.pts".
  return "&" + std::to_string(index) + " " + DoubledAmpersands(shown);
}

void CMruList::SetMaxCount(int maxCount) {
  if (maxCount <= 0) {
    RaiseComponentError(kClass, kErrInvalidMaxCount, "Invalid MaxCount value. Minimum is 1");
  }
  // An unchanged maximum returns early, without saving.
  if (maxCount == maxCount_) return;
  Guard([&] {
    maxCount_ = maxCount;
    // Only a maximum below the current count cuts the list and saves it. A larger maximum just
    // leaves room for more entries later.
    if (Count() > maxCount_) {
      entries_.resize(static_cast<std::size_t>(maxCount_));
      SaveToRegistry();
    }
  });
}

void CMruList::SetMaxCaptionLength(int length) {
  // Values below 20 are dropped silently, with no error, unlike SetMaxCount.
  if (length >= kMinCaptionLength) maxCaptionLength_ = length;
}

}  // namespace mw
