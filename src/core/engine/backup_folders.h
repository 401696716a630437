// The backup copies a patcher keeps for the user. Each application has one
// folder below the backups root, and each run that keeps copies a folder of
// its own in it, named after the versions and the local time:
//
//   <root>\<application>\<old> to <new> 2026-12-14 09.30.05
//   <root>\<application>\<old> to <new> 2026-12-14 09.30.05 (2)   same second
//
// The root is the suite's folder in the user's local data (platform/user_data.h)
// followed by "Backups", not the temporary folder: the system's disk clean-up
// empties that, and a backup must still be there when it is needed. A
// successful update keeps the newest kBackupsKept runs of its application and
// removes the older ones, so that backups do not pile up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace mw {

inline constexpr std::size_t kBackupsKept = 3;

// The longest application name and version name in a backup folder's name,
// in bytes: names stay readable, and deep item paths below them still fit.
inline constexpr std::size_t kBackupApplicationLimit = 64;
inline constexpr std::size_t kBackupVersionLimit = 40;

// The text as one folder name that Windows keeps as it is: control
// characters and \ / : * ? " < > | become '_', leading blanks and trailing
// dots and blanks go, at most `limit` bytes (never half a UTF-8 character), a
// device name ("CON", "nul.txt") gets a leading '_', and nothing left is "_".
std::string SafeFolderName(std::string_view text, std::size_t limit);

// A run's folder name: "<old> to <new> YYYY-MM-DD HH.MM.SS", each version
// made safe (kBackupVersionLimit).
std::string BackupRunName(std::string_view oldVersion, std::string_view newVersion,
                          const platform::LocalTimestamp& now);

// Of the folder names found in one application's backups folder, those to
// remove so that the newest `keep` runs stay. `current` (this run's folder)
// always stays and counts among them when it is in `names`. A name that does
// not have the form of a run's folder (BackupRunName, with or without " (n)")
// is never chosen: the folder may hold anything of the user's. Newest means
// the latest time in the name, then the highest " (n)".
std::vector<std::string> BackupsToRemove(const std::vector<std::string>& names,
                                         const std::string& current, std::size_t keep);

// The default root in the core's form: the user's data folder, then
// "Backups"; "" when the system names no data folder.
std::string DefaultBackupRoot();

// root\<application made safe (kBackupApplicationLimit)>.
std::string ApplicationBackupFolder(const std::string& root, std::string_view application);

// applicationFolder\runName, or with " (2)", " (3)", ... the first such
// path where nothing exists yet.
std::string UnusedRunFolder(const std::string& applicationFolder, const std::string& runName);

// Deletes the folder with everything in it. A link (or other reparse point)
// inside is removed itself, never followed. False when anything stays.
bool RemoveFolderTree(const std::string& folder);

}  // namespace mw
