// What a patcher does on the end user's computer: applies the items read from
// its appended data (patcher_reader.h) to real folders.
//
// Order of work:
//   0. An interrupted earlier run on the same folders is undone from its
//      journal (apply_journal.h): every file it changed is put back.
//   1. Every destination is resolved against the folder map; one that would
//      leave its folder is refused.
//   2. Without PartialUpdateAllowed, every item is checked before anything is
//      written: each update's old file must match its size and hash (or be
//      the new version already) and each item's data must be readable. An
//      item of several old versions takes the difference of the version its
//      file matches, and is refused when it matches none. Any
//      refusal refuses the whole patcher (kRefused) with nothing changed.
//   3. Items are applied in order, each one announced first in the journal
//      on disk. An update writes the new file to a temporary file beside the
//      target, checks it and renames it over the target; an add does the
//      same from an empty old file; a remove deletes, and removes the folders
//      that this leaves empty (below the token's folder). Every file changed
//      or removed is copied first: to the backup folder when backups are on,
//      else into the journal's folder, and the copy is on the disk before
//      the journal says that the target changes.
//   4. Without PartialUpdateAllowed the first failure restores every file
//      touched so far (kRolledBack); with it, the failed item is reported
//      and the rest are applied (kPartiallyApplied).
//   5. A run that ends in kSuccess or kRestartNeeded with backups in their
//      default place removes its application's older backup folders.
// An item already at its new version (a removed file already absent) counts
// as done, so running a patcher twice is harmless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/text_map.h"
#include "core/delta/common/byte_stream.h"
#include "core/engine/patcher_format.h"

namespace mw {

// The patcher's exit codes, shared by the runtime and the tests.
enum class PatcherExitCode : int {
  kSuccess = 0,
  kRefused = 1,           // damaged patcher or wrong old files: nothing was written
  kRolledBack = 2,        // a failure undid everything that had been done
  kPartiallyApplied = 3,  // some items failed or were skipped; the rest are applied
  kRestartNeeded = 4,     // everything is done or scheduled for the next start
};

enum class ItemOutcome {
  kDone,            // applied (or, after a rollback, applied and then undone)
  kAlreadyCurrent,  // the file was already at its new version (or already absent)
  kSkipped,         // the user chose to leave it, or the run was cancelled before it
  kRefused,         // destination outside its folder, or wrong old file
  kNotApplicable,   // the patcher holds no data for it (data kind 0)
  kFailed,          // tried and failed
  kPendingRestart,  // the file is in use: replaced or removed at the next start
};

struct ItemResult {
  std::string destination;  // the resolved full path, or Path\Name when unresolved
  ItemOutcome outcome = ItemOutcome::kSkipped;
  std::string message;  // what happened, one line for the user and the log
  // An item of several old versions: the name(s) of the version its file was
  // found in, quoted ("'1.1'", or "'1.0' / '1.1'" when they share the file).
  std::string oldVersion;
};

struct ApplyResult {
  PatcherExitCode status = PatcherExitCode::kSuccess;
  std::string message;            // one line on the whole run
  std::vector<ItemResult> items;  // one per record, in order
  std::string backupFolder;       // "" when no backup copies were kept
  std::string logFile;            // "" when no log was written
  bool rolledBack = false;        // every touched file was restored
  std::string recovery;           // what was done about an interrupted earlier run, or ""
};

// What the runtime does for the applier: questions to the user, files in
// use, COM registration and progress. Implemented by the patcher runtime with
// its wizard pages and dialogs, and by the tests with scripted answers.
class IApplyHost {
 public:
  enum class InUseAnswer { kRetry, kSkip, kCancel, kReplaceAtRestart };

  virtual ~IApplyHost() = default;
  // An add item without Force meets an existing file: true overwrites it.
  virtual bool AskOverwrite(const std::string& path) = 0;
  // A remove item meets a read-only file (and the header does not force
  // read-only deletion): true deletes it.
  virtual bool AskDeleteReadOnly(const std::string& path) = 0;
  // The target cannot be replaced or removed because it is open elsewhere.
  virtual InUseAnswer FileInUse(const std::string& path) = 0;
  // Registers (true) or unregisters (false) a COM server or type library;
  // false with a message when it failed.
  virtual bool RegisterServer(const std::string& path, bool registering, std::string& failure) = 0;
  // Before each item: its 0-based index, the number of items, the record.
  virtual void Progress(std::size_t index, std::size_t count, const PatcherItemRecord& item) = 0;
};

// Real folders for the folder tokens, keyed by the token in lower case with
// its braces ("{app}" -> "C:\Program Files\Tool"). A token missing from the
// map cannot be resolved; its items are refused.
using FolderMap = TextMap<std::string>;

struct ApplyOptions {
  FolderMap folders;
  // The user's choices; the runtime starts them from the header's check boxes.
  bool createBackups = true;
  bool writeLog = true;
  // Where backup copies go. "" gives the run a new folder below
  // <backupRoot>\<application> (backup_folders.h), made before the first
  // change: when it cannot be made the run keeps no backups and says so in
  // the log, and after a successful run only the newest kBackupsKept runs'
  // folders of the application stay. A folder named here is used as it is,
  // and nothing in it is ever removed.
  std::string backupFolder;
  // "" is DefaultBackupRoot(): the user's local data folder, then "Backups".
  std::string backupRoot;
  // The log file ("" picks one in the temporary folder).
  std::string logFile;
};

// The destination of an item: the folder its Path resolves to joined with its
// Name, in the core's backslash form, or nullopt with the reason in `refusal`.
// Refused: a Path or Name with an empty, "." or ".." step, a ':' outside a
// leading drive, a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// also with an extension), characters a file name cannot hold, or a token
// that is not in the map. A drive path (C:\Tools) is its own folder.
std::optional<std::string> ResolveDestination(const PatcherItemRecord& item,
                                              const FolderMap& folders, std::string& refusal);

// True for a name Windows takes as a device (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, CONIN$, CONOUT$), also with an extension or trailing blanks.
bool IsReservedDeviceName(std::string_view name);

// The folder that an item's Path starts from and that the update never
// removes: its token's folder, or for a drive path the drive and its first
// folder (C:\Tools for C:\Tools\bin). "" when ResolveDestination refuses it.
std::string DestinationRoot(const PatcherItemRecord& item, const FolderMap& folders);

// Applies every item of `data`, whose item data is read from `patcher` (the
// file the data was read from). Never throws: every failure ends up in the
// result and, when on, in the log.
ApplyResult ApplyPatcher(delta::ByteSource& patcher, const PatcherData& data,
                         const ApplyOptions& options, IApplyHost& host);

// What the restore of interrupted runs found and did.
struct RecoveryResult {
  bool found = false;        // a journal was there (of an interrupted or an ended run)
  bool restoredAny = false;  // an interrupted run was undone
  bool restoredAll = true;   // false: something could not be put back; its journal stays
  bool busy = false;         // a journal is held open by a run that is still going
  std::string message;       // one line for the user; "" when there was nothing to do
};

// Looks in every folder of the map for the journal of an interrupted run and
// undoes that run: every file it replaced or removed is put back, every file
// it created is deleted, its temporary files and copies are deleted, then
// its journal. ApplyPatcher does this first; mwbuild's restore command does
// only this. logFile: "" writes no log.
RecoveryResult RestoreInterruptedUpdate(const FolderMap& folders, IApplyHost& host,
                                        const std::string& logFile);

// Short English names for logs and tests ("done", "already current", ...).
const char* ItemOutcomeName(ItemOutcome outcome);

}  // namespace mw
