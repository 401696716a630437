// CFileFinder: a recursive search for the entries of a folder that match a
// system search pattern, reported one by one through events (output style 0)
// or collected in a list (style 1).
//
// Entries come in the order of their names without regard to case, so that
// a search gives the same order on every system. Every matching entry is
// found, folders and "." and ".." included; subfolders are entered when
// IncludeSubfolders is set, except those whose name starts with "." and
// links (which could lead back to a folder already searched).
//
// Errors (CError, source "<program>.CFileFinder"), by variant:
//                                                              builder  diagnostics
//   FindFiles without pattern or start path                    17441    17447
//     builder: "Object not properly initialized. Set the FilePattern and StartPath properties
//     first" diagnostics: "Object not initialized - please set FilePattern and StartPath"
//   "Invalid file pattern"          Init with an empty pattern  17442    17441
//   "Invalid start path"            Init with an empty path     17443    17442
//   "Invalid output style"          Init with a style not 0/1   17444    17443
//   "Subscript out of range"        Files outside 1..Count      17445    17444
//   "Files collection not available for the current output style"
//                                   Files in event style        17446    17445
//   "FindFiles was not called or is still executing"
//                                   Count/Files before the end  17447    17446
//   "CFileFinder component failure" anything else              17448    17448
// (numbers are added to the object-error base 0x80040000).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mw {

// Implemented by whoever runs an event-style search.
class IFileFinderEvents {
 public:
  virtual ~IFileFinderEvents() = default;
  // A folder is about to be searched; path ends with a backslash.
  virtual void SearchingDirectory(const std::string& path) = 0;
  // One matching entry: the folder path, a backslash and the entry's name.
  virtual void FoundFile(const std::string& fileName) = 0;
  // An entry whose name has no UTF-8 form (an unpaired surrogate in an NTFS
  // name, bytes that are not UTF-8 in a POSIX one), shown with U+FFFD. It is
  // not reported as found and a folder so named is not searched: its name
  // would reach another file or none.
  virtual void UnstorableName(const std::string&) {}
  // The search is complete. A handler may start another search on the same finder.
  virtual void Finished() = 0;
};

enum class FinderVariant { kBuilder, kDiagnostics };

enum FinderOutputStyle : std::int32_t { kFinderEvents = 0, kFinderList = 1 };

class CFileFinder {
 public:
  explicit CFileFinder(IFileFinderEvents* events = nullptr,
                       FinderVariant variant = FinderVariant::kBuilder);

  std::string FilePattern;  // "*.*", "*.dll", ...
  std::string StartPath;
  bool IncludeSubfolders = false;
  std::int32_t OutputStyle = kFinderEvents;

  // The diagnostics program lets its window messages run here each time the
  // list search enters a folder.
  std::function<void()> EnteringFolder;

  // Checks and stores all four, in that order.
  void Init(const std::string& filePattern, const std::string& startPath, bool includeSubfolders,
            std::int32_t outputStyle);

  // Runs the search; with events, returns after Finished.
  void FindFiles();

  std::int32_t Count() const;
  // Entry number index (1-based) of a list-style search.
  std::string Files(std::int32_t index) const;

 private:
  void SearchFolder(std::string path);
  [[noreturn]] void Fail(int which) const;

  IFileFinderEvents* events_;
  FinderVariant variant_;
  bool finished_ = false;
  std::int16_t depth_ = 0;
  std::int32_t count_ = 0;
  std::vector<std::string> found_;
};

}  // namespace mw
