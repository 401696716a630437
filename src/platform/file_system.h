// The file seam: the few file operations the core needs, with one
// implementation for Windows (wide-character functions, paths in UTF-8) and
// one for POSIX.
//
// The core keeps paths as patch set files do, with backslashes. These
// functions accept that form and the platform's own; paths they return are in
// the platform's own form, which FromNativePath turns into the core's. On
// Windows both forms are the same; on POSIX "\home\u\a.pts" is
// "/home/u/a.pts" (a name that itself contains a backslash cannot be used).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mw::platform {

// Win32 file attribute bits; POSIX reports what it can express.
enum FileAttribute : std::uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
};

// True when the path names an existing file that is not a folder.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// Attribute bits, or nullopt when nothing exists at the path.
std::optional<std::uint32_t> FileAttributes(const std::string& path);

// One entry of a folder listing.
struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
  bool isLink = false;  // a symbolic link or other reparse point
  // False when the system's name has no UTF-8 form (an unpaired surrogate in
  // an NTFS name, bytes that are not UTF-8 in a POSIX one): `name` then shows
  // it with U+FFFD, for messages only.
  bool nameIsExact = true;
};

// The entries of a folder (either path form, with or without a trailing
// separator) whose names match a system search pattern ("*.*", "*.dll",
// "a?c"), without regard to case, in the order the system gives them; "." and
// ".." are entries like the others. Empty when the folder cannot be read.
// Windows asks FindFirstFileW (with its rules: "*.*" is everything, short
// names match too); POSIX reads the folder and matches "*" and "?" itself.
std::vector<DirectoryEntry> ListDirectory(const std::string& folder, const std::string& pattern);

// Size in bytes, or nullopt when the file does not exist or cannot be read.
std::optional<std::uint64_t> FileSize(const std::string& path);

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file with exactly `data`. The data goes to a temporary file in
// the same folder that is then renamed over the target, so the target is
// either the old file or the complete new one, never a part.
bool WriteWholeFile(const std::string& path, const std::string& data);

// Appends to the file, creating it when missing.
bool AppendToFile(const std::string& path, const std::string& data);

// Deletes a file; false when it could not be deleted (a missing file is false too).
bool RemoveFile(const std::string& path);

// The outcome of an operation on a file that another program may hold open.
enum class FileOpStatus {
  kOk,
  kInUse,   // Windows refused it with a sharing violation: the file is open elsewhere
  kFailed,  // any other failure
};

// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolders(const std::string& path);

// Removes a folder that is empty; false otherwise.
bool RemoveEmptyFolder(const std::string& path);

// Copies a file over target (replacing an existing one): the copy is written
// beside target and renamed over it, so target is never half-written.
bool CopyFileReplacing(const std::string& source, const std::string& target);

// Renames source over target, replacing it; both in the same folder (or at
// least on the same volume).
FileOpStatus ReplaceFileByRename(const std::string& source, const std::string& target);

// Deletes a file. A missing file is kFailed.
FileOpStatus DeleteFileReporting(const std::string& path);

// Sets or clears the read-only attribute (on POSIX: the owner's write bit).
bool SetReadOnly(const std::string& path, bool readOnly);

// Asks the system to rename source over target at its next start (target ""
// deletes source then). Windows only (MoveFileExA with
// MOVEFILE_DELAY_UNTIL_REBOOT, which needs administrator rights); false on
// POSIX, which has no such service.
bool ScheduleReplaceAtRestart(const std::string& source, const std::string& target);

// The long form of a path from the system; the path itself when the system
// cannot give one (for example when it does not exist). On POSIX, where names
// are case-sensitive, a name that does not exist as written is matched
// without regard to case, as Windows would.
std::string LongPathName(const std::string& path);

// LongPathName for many paths in a row, as when a patch set is loaded. On
// POSIX it reads each folder's names once and answers from them, so the cost
// grows with the number of folders, not of paths; a folder's contents are
// taken as they were at the first look. On Windows it asks the system each time.
class LongPathResolver {
 public:
  LongPathResolver();
  ~LongPathResolver();
  LongPathResolver(const LongPathResolver&) = delete;
  LongPathResolver& operator=(const LongPathResolver&) = delete;

  std::string Resolve(const std::string& path);

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};

// The core's backslash form and the platform's own form of a path.
std::string ToNativePath(const std::string& path);
std::string FromNativePath(const std::string& path);

// True when the path (in either form) is absolute because it starts at the
// file system's root: a POSIX path such as /home/u. Always false on Windows,
// where drives and \\server paths are rooted by the core's own rules.
bool StartsAtFileSystemRoot(const std::string& path);

// The user's temporary folder, ending with a path separator.
std::string TempFolder();

// The running executable's full path and its folder (without a trailing separator).
std::string ProgramPath();
std::string ProgramFolder();

// The platform's path separator: '\\' on Windows, '/' on POSIX.
char PathSeparator();

}  // namespace mw::platform
