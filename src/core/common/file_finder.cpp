/*
 * Runs the recursive folder search of CFileFinder and raises its errors by variant. Init, or
 * setting the fields directly, configures a search. FindFiles resets the count and list and calls
 * SearchFolder on the start path. SearchFolder lists each folder sorted by name without regard to
 * case, reports or stores each matching entry, and recurses into subfolders. In event style the
 * end of the search is found when depth_ is back at the top folder, where Finished fires; in list
 * style FindFiles marks the end itself. Count and Files answer only after the end, and Init,
 * FindFiles, Count and Files each run inside GuardComponent with the component-failure number.
 */
#include "core/common/file_finder.h"

#include <algorithm>

#include "core/common/error.h"
#include "core/common/strings.h"
#include "platform/file_system.h"

namespace mw {

namespace {

constexpr std::string_view kClassName = "CFileFinder";
constexpr std::string_view kEverything = "*.*";

enum Failure {
  kNotInitialized,
  kInvalidPattern,
  kInvalidStartPath,
  kInvalidStyle,
  kSubscript,
  kNoFilesInEventStyle,
  kNotFinished,
  kComponentFailure,
};

struct FailureText {
  std::uint32_t builder;
  std::uint32_t diagnostics;
  std::string_view text;
};

// Indexed by the Failure enum: each row holds the builder number, the diagnostics number and the
// shared text, so its order must follow the enum.
constexpr FailureText kFailures[] = {
    {17441, 17447,
     "Object not properly initialized. Set the FilePattern and StartPath properties first"},
    {17442, 17441, "Invalid file pattern"},
    {17443, 17442, "Invalid start path"},
    {17444, 17443, "Invalid output style"},
    {17445, 17444, "Subscript out of range"},
    {17446, 17445, "Files collection not available for the current output style"},
    {17447, 17446, "FindFiles was not called or is still executing"},
    {17448, 17448, "CFileFinder component failure"},
};
constexpr std::string_view kDiagnosticsNotInitialized =
    "Object not initialized - please set FilePattern and StartPath";

// Names are ordered without case first, and only names equal without case fall back to a byte
// comparison, which keeps the order strict: "a.txt" and "A.txt" sort as "A.txt", "a.txt".
bool NameLess(const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) {
  if (const int order = CompareNoCase(a.name, b.name)) return order < 0;
  return a.name < b.name;  // names that differ in case only, on systems that allow both
}

std::vector<platform::DirectoryEntry> SortedListing(const std::string& folder,
                                                    const std::string& pattern) {
  auto entries = platform::ListDirectory(folder, pattern);
  std::sort(entries.begin(), entries.end(), NameLess);
  return entries;
}

}  // namespace

CFileFinder::CFileFinder(IFileFinderEvents* events, FinderVariant variant)
    : FilePattern(kEverything), events_(events), variant_(variant) {}

// Picks the number by variant; the diagnostics variant also replaces the text of the
// not-initialized case only.
void CFileFinder::Fail(int which) const {
  const FailureText& failure = kFailures[which];
  const bool diagnostics = variant_ == FinderVariant::kDiagnostics;
  const std::string_view text =
      diagnostics && which == kNotInitialized ? kDiagnosticsNotInitialized : failure.text;
  RaiseComponentError(kClassName, diagnostics ? failure.diagnostics : failure.builder, text);
}

void CFileFinder::Init(const std::string& filePattern, const std::string& startPath,
                       bool includeSubfolders, std::int32_t outputStyle) {
  // Each value is checked and then stored before the next is checked, so a failure keeps the
  // earlier ones. With an empty start path, the new pattern is stored but not the new path,
  // subfolder flag or style.
  GuardComponent(kClassName, kFailures[kComponentFailure].builder, [&] {
    if (filePattern.empty()) Fail(kInvalidPattern);
    FilePattern = filePattern;
    if (startPath.empty()) Fail(kInvalidStartPath);
    StartPath = startPath;
    IncludeSubfolders = includeSubfolders;
    if (outputStyle != kFinderEvents && outputStyle != kFinderList) Fail(kInvalidStyle);
    OutputStyle = outputStyle;
  });
}

void CFileFinder::FindFiles() {
  GuardComponent(kClassName, kFailures[kComponentFailure].builder, [&] {
    // Fields set directly skip Init's checks; only emptiness is tested here, not the style.
    if (FilePattern.empty() || StartPath.empty()) Fail(kNotInitialized);
    finished_ = false;
    count_ = 0;
    found_.clear();
    // A list search runs the whole tree before returning, so the end is marked here.
    if (OutputStyle == kFinderList) {
      SearchFolder(StartPath);
      finished_ = true;
    } else {
      // depth_ starts at 0 so that the top folder runs at depth 1, the level where SearchFolder
      // fires Finished.
      depth_ = 0;
      SearchFolder(StartPath);
    }
  });
}

void CFileFinder::SearchFolder(std::string path) {
  const bool withEvents = OutputStyle != kFinderList;
  ++depth_;
  // Adds a trailing backslash so entry names can be appended directly: C:\Data becomes C:\Data\.
  if (path.empty() || path.back() != '\\') path += '\\';
  if (withEvents) {
    if (events_) events_->SearchingDirectory(path);
  } else if (EnteringFolder) {
    EnteringFolder();
  }

  const auto matching = SortedListing(path, FilePattern);
  for (const auto& entry : matching) {
    // Names without an exact form are neither counted nor stored; only the event style reports
    // them.
    if (!entry.nameIsExact) {
      if (withEvents && events_) events_->UnstorableName(path + entry.name);
      continue;
    }
    ++count_;
    if (withEvents) {
      if (events_) events_->FoundFile(path + entry.name);
    } else {
      found_.push_back(path + entry.name);
    }
  }

  if (IncludeSubfolders) {
    // For "*.*" or "*" the matching listing already holds every entry, so it is reused instead of
    // listing the folder twice.
    const bool sameListing = FilePattern == kEverything || FilePattern == "*";
    const auto all = sameListing ? matching : SortedListing(path, std::string(kEverything));
    for (const auto& entry : all) {
      // Skips non-folders, links and inexact names, and any name starting with ".", which also
      // keeps out "." and "..".
      if (!entry.isDirectory || entry.isLink || !entry.nameIsExact || entry.name.empty() ||
          entry.name[0] == '.') {
        continue;
      }
      SearchFolder(path + entry.name);
      // Each call raises depth_ and leaves it raised, so the caller lowers it here once the call
      // returns.
      --depth_;
    }
  }

  // Only the top folder of an event search ends with depth_ at 1. finished_ is set before Finished
  // so that a handler can already call Count.
  if (withEvents && depth_ == 1) {
    finished_ = true;
    if (events_) events_->Finished();
    depth_ = 0;
  }
}

std::int32_t CFileFinder::Count() const {
  return GuardComponent(kClassName, kFailures[kComponentFailure].builder, [&] {
    // In event style Count is available once Finished has fired.
    if (!finished_) Fail(kNotFinished);
    return count_;
  });
}

std::string CFileFinder::Files(std::int32_t index) const {
  return GuardComponent(kClassName, kFailures[kComponentFailure].builder, [&] {
    if (!finished_) Fail(kNotFinished);
    if (OutputStyle != kFinderList) Fail(kNoFilesInEventStyle);
    // Files is 1-based: index 1 returns found_[0]. The checks run in the order finished, style,
    // range.
    if (index < 1 || index > count_) Fail(kSubscript);
    return found_[static_cast<std::size_t>(index - 1)];
  });
}

}  // namespace mw
