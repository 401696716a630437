// Long path names on POSIX: the names of a path resolved without regard to
// case where the exact name is missing, as Windows would find them.
#include <dirent.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/common/strings.h"
#include "platform/file_system.h"

namespace mw::platform {

struct LongPathResolver::Cache {
  struct Listing {
    std::unordered_set<std::string> exact;
    // Folded name -> the first matching name in byte order, so that names
    // differing only in case resolve the same way whatever the listing order.
    std::unordered_map<std::string, std::string> folded;
  };
  // Folder -> its names; nullopt when the folder cannot be read.
  std::unordered_map<std::string, std::optional<Listing>> folders;

  const std::optional<Listing>& ListingOf(const std::string& folder) {
    const auto found = folders.find(folder);
    if (found != folders.end()) return found->second;
    std::optional<Listing> listing;
    if (DIR* handle = ::opendir(folder.empty() ? "." : folder.c_str())) {
      listing.emplace();
      while (const dirent* entry = ::readdir(handle)) {
        const std::string name = entry->d_name;
        listing->exact.insert(name);
        auto [at, added] = listing->folded.emplace(ToLower(name), name);
        if (!added && name < at->second) at->second = name;
      }
      ::closedir(handle);
    }
    return folders.emplace(folder, std::move(listing)).first->second;
  }
};

LongPathResolver::LongPathResolver() : cache_(std::make_unique<Cache>()) {}
LongPathResolver::~LongPathResolver() = default;

std::string LongPathResolver::Resolve(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  if (path.empty()) return path;
  // Rebuild the path one name at a time from the listings of its folders.
  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t start = path[0] == '/' ? 1 : 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    std::string found = name;
    if (name != "." && name != "..") {
      const auto& listing = cache_->ListingOf(resolved);
      if (!listing) return path;
      if (!listing->exact.count(name)) {
        const auto folded = listing->folded.find(ToLower(name));
        if (folded == listing->folded.end()) return path;
        found = folded->second;
      }
    }
    resolved += found;
    if (end < path.size()) resolved += '/';
  }
  return resolved;
}

std::string LongPathName(const std::string& anyPath) {
  const std::string path = ToNativePath(anyPath);
  if (path.empty() || ::access(path.c_str(), F_OK) == 0) return path;
  return LongPathResolver().Resolve(path);
}

}  // namespace mw::platform
