// The cache seam: where the suite keeps data it can always compute again (the
// differences of earlier builds), and the file stamps a cache needs to drop
// its least recently used entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mw::platform {

// The user's folder for the suite's cached data, without a trailing
// separator; it may not exist yet. Never throws ("" when the system names
// no folder at all).
//   Windows: the local (not roaming) application data folder, then
//            "Quiverly\Mendwell 2001\Cache".
//   Linux:   $XDG_CACHE_HOME/mendwell when XDG_CACHE_HOME is an absolute
//            path, otherwise $HOME/.cache/mendwell (HOME falling back to the
//            user's entry in the password database).
std::string UserCacheFolder() noexcept;

// A plain file of a folder with its size and the time it was last written.
// Times count from an arbitrary start, in units fine enough to order files
// written one after the other; compare them only with each other.
struct StampedFile {
  std::string name;  // the name only, without the folder
  std::uint64_t size = 0;
  std::int64_t lastWrite = 0;
};

// Every plain file directly in the folder (no folders, no links), in no
// particular order; empty when the folder cannot be read.
std::vector<StampedFile> ListStampedFiles(const std::string& folder);

// Sets the file's last-write time to now without changing its contents;
// false when that is not possible.
bool MarkFileUsed(const std::string& path);

}  // namespace mw::platform
