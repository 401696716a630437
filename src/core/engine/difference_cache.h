// DifferenceCache: the patch compiler's outputs of earlier builds, kept in a
// folder so that a build whose old and new file did not change needs no
// compiler run.
//
// An entry is found by the SHA-256 of the old file and of the new file and
// by the compiler's format version, so a compiler that writes another format
// never sees an older one's entries. Each entry carries those hashes, its
// length and the SHA-256 of its data: Fetch checks all of them and removes an
// entry that fails, which the caller then computes again.
//
// Entries are written to a temporary file beside their final name and
// renamed into place when complete, so several builds (threads or processes)
// may share one folder: each sees a whole entry or none. The folder is kept
// below a size limit by removing the least recently used entries (a fetched
// entry counts as used). Only the cache's own files are ever touched: names
// ending in ".mwd" and their temporary files.
//
// Every operation is safe to call from several threads at once. None raises:
// a cache that cannot be read or written behaves as an empty one.
#pragma once

#include <cstdint>
#include <string>

#include "core/delta/common/sha256.h"

namespace mw {

// 2 GB.
inline constexpr std::uint64_t kDefaultDifferenceCacheLimit = std::uint64_t(2) << 30;

// The builder's setting that lets its builds use the cache in the user's
// cache folder: section "Settings\Actions", Boolean, default True.
inline constexpr const char* kUseBuildCacheSetting = "UseBuildCache";

struct DifferenceKey {
  delta::Sha256Digest oldFile{};
  delta::Sha256Digest newFile{};
  std::uint8_t formatVersion = 0;
};

// The key of the difference between two files for the compiler's current
// format. Raises the diff engine's kReadFailed when a file cannot be read.
DifferenceKey DifferenceKeyOf(const std::string& oldFile, const std::string& newFile);

class DifferenceCache {
 public:
  // folder: in either path form; created on the first store. An empty
  // folder name makes a cache that holds nothing.
  explicit DifferenceCache(std::string folder,
                           std::uint64_t sizeLimit = kDefaultDifferenceCacheLimit);

  const std::string& Folder() const { return folder_; }

  // Writes the stored difference for key to outputFile (replacing it) and
  // marks the entry as used. False when there is no sound entry; a damaged
  // one is removed first. outputFile is then left as it was.
  bool Fetch(const DifferenceKey& key, const std::string& outputFile) const;

  // Stores the compiler output in differenceFile under key; false when it
  // could not be stored (the build goes on without it) or when it is not a
  // patch of the key's format between files with the key's hashes.
  bool Store(const DifferenceKey& key, const std::string& differenceFile) const;

  // Removes the least recently used entries until the cache's files hold at
  // most the size limit. Returns how many files it removed.
  int Trim() const;

  // The entry's file name for key ("<old>-<new>-v<format>.mwd", hashes
  // shortened to 16 bytes in hexadecimal).
  static std::string EntryName(const DifferenceKey& key);

 private:
  std::string EntryPath(const DifferenceKey& key) const;

  std::string folder_;
  std::uint64_t sizeLimit_;
};

}  // namespace mw
