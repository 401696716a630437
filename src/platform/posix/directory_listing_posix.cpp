/*
 * Lists a folder with readdir, keeps the names that match a Windows-style search pattern compared
 * on folded characters, and fills each entry's folder and link flags, asking stat and lstat when
 * the listing's type is a link or unknown. Names that are not valid UTF-8 are kept in a readable
 * form and flagged.
 */
#include <dirent.h>
#include <sys/stat.h>

#include "core/common/strings.h"
#include "core/common/utf8.h"
#include "platform/file_system.h"

namespace mw::platform {

namespace {

// "*" any run of characters, "?" one character, without regard to case.
bool MatchesPattern(std::string_view nameText, std::string_view patternText) {
  // On a mismatch after a "*", the star takes one more character and matching resumes behind it.
  // "a*c" against "abbc": "a" matches, the star is noted, "c" misses "b" twice while the star
  // grows, then "c" matches the last character.
  const std::u32string name = FoldedCharacters(nameText);
  const std::u32string pattern = FoldedCharacters(patternText);
  std::size_t n = 0, p = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool MatchesSystemPattern(std::string_view name, std::string_view pattern) {
  // Both patterns match every name, including one without a dot.
  if (pattern == "*" || pattern == "*.*") return true;
  if (MatchesPattern(name, pattern)) return true;
  // As on Windows, "name.*" also finds "name" without an extension.
  return pattern.size() > 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         MatchesPattern(name, pattern.substr(0, pattern.size() - 2));
}

// Closes the listing on every return path of ListDirectory.
class DirectoryHandle {
 public:
  explicit DirectoryHandle(DIR* dir) : dir_(dir) {}
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;
  ~DirectoryHandle() {
    if (dir_) ::closedir(dir_);
  }
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

}  // namespace

std::vector<DirectoryEntry> ListDirectory(const std::string& folder, const std::string& pattern) {
  std::vector<DirectoryEntry> entries;
  std::string base = ToNativePath(folder);
  // An empty path is no folder; returning here also keeps base.back() below from reading an empty
  // string.
  if (base.empty()) return entries;
  DirectoryHandle dir(::opendir(base.c_str()));
  if (!dir.get()) return entries;
  // Added after opendir so the stat and lstat paths below join the folder and the name.
  if (base.back() != '/') base += '/';
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!MatchesSystemPattern(name, pattern)) continue;
    DirectoryEntry found{std::string(name), entry->d_type == DT_DIR, entry->d_type == DT_LNK};
    // For a link, stat follows it, so a link to a folder counts as a folder and a broken link as
    // neither. DT_UNKNOWN, which some file systems report, also needs lstat to find whether the
    // entry is a link.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info {};
      found.isDirectory = ::stat((base + found.name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
      if (entry->d_type == DT_UNKNOWN && ::lstat((base + found.name).c_str(), &info) == 0) {
        found.isLink = S_ISLNK(info.st_mode);
      }
    }
    // The lossy round trip through UTF-16 puts U+FFFD for each invalid byte.
    if (!utf8::IsValid(found.name)) {
      found.nameIsExact = false;
      found.name = utf8::FromUtf16Lossy(utf8::ToUtf16(found.name));
    }
    entries.push_back(std::move(found));
  }
  return entries;
}

}  // namespace mw::platform
