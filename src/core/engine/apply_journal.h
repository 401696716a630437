// The applier's memory of what it changes, in memory for a rollback within
// the run and on disk for the run after an interruption. Internal to the
// applier (patch_applier.cpp) and its recovery (apply_recovery.cpp).
//
// The journal on disk is the folder kJournalFolderName in the installation's
// folder ({app}; without one, the first folder of the map that exists). It
// holds journal.txt and, when the user keeps no backups, undo\<n>: the copy
// of each file the run replaced or removed. journal.txt is a text file of
// one record per line, fields separated by tabs, the last field a check of
// the line (8 hex digits), each line flushed to the disk before the change it
// announces:
//
//   journal  1  <what is updated, from and to which version>
//   item     <n>  update|add|remove  <target>  <new file or ->  <copy or ->
//            <existed 0/1>  <read-only 0/1>  [<folder made for it> ...]
//   ready    <n>       the copy is complete; the target changes next
//   unregistered <n>   the former file is unregistered next
//   registered   <n>   the new file is registered next
//   end                the run is over: nothing is to be restored
//
// A journal without "end" belongs to a run that was interrupted; restoring it
// (apply_recovery.h) copies back every file of a "ready" item, deletes what
// such an item created and every new file and copy the run left, then
// deletes the journal.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/patch_applier.h"

namespace mw {

namespace platform {
class UpdatableFile;
}

// A step of applying an item failed; the message is for the user and the log.
class ApplyFailure : public std::exception {
 public:
  explicit ApplyFailure(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// The applier's log file: one line per action and failure, written as it
// happens so that a run that stops leaves what it did. Paths in the lines are
// in the system's own form.
class ApplyLog {
 public:
  ApplyLog(bool on, std::string path) : on_(on), path_(std::move(path)) {}
  void Line(const std::string& text) noexcept;
  const std::string& Path() const { return path_; }
  bool On() const { return on_; }

 private:
  bool on_;
  bool started_ = false;
  std::string path_;
};

// A path as the user reads it: in the system's own form.
std::string Shown(const std::string& path);

// One change to the installation, undone in reverse order on rollback.
struct AppliedChange {
  enum class Kind {
    kCreated,         // target did not exist and now does
    kReplaced,        // target was replaced; copy holds the former file
    kRemoved,         // target was deleted; copy holds it
    kPendingReplace,  // the new file waits in pendingFile for the next start
    kPendingRemove,   // target is to be deleted at the next start
  };
  Kind kind = Kind::kCreated;
  std::string target;
  std::string copy;
  std::string pendingFile;
  bool wasReadOnly = false;
  bool unregisteredOld = false;             // the former file was unregistered before the change
  bool registeredNew = false;               // the new file was registered after it
  std::vector<std::string> createdFolders;  // made for the target, outermost first
  std::vector<std::string> removedFolders;  // emptied by a removal and removed, innermost first
};

inline constexpr std::string_view kJournalFolderName = "~Mendwell Update";
inline constexpr std::string_view kJournalFileName = "journal.txt";

// The folder whose journal folder a run uses: {app} when it is mapped and
// exists, else the first mapped folder that exists, else {app} (or the first
// mapped folder) even so; "" for an empty map.
std::string JournalHome(const FolderMap& folders);

// What the journal records of an item before anything of it is made.
struct JournalItem {
  std::size_t index = 0;
  const char* kind = "update";  // "update", "add" or "remove"
  std::string target;
  std::string fresh;  // the new file made beside the target (a removal's restore uses it)
  std::string copy;   // where the former file is copied; "" when there is none
  bool existed = false;
  bool readOnly = false;
  std::vector<std::string> folders;  // folders the item makes, outermost first
};

class ApplyJournal {
 public:
  // home: the folder that holds the journal folder.
  ApplyJournal(ApplyLog& log, std::string home);
  ~ApplyJournal();

  // Makes the journal folder and file and writes its first line. Raises
  // ApplyFailure when they cannot be made. backupFolder: where the user's
  // backup copies go, "" when the user keeps none (the copies then go to the
  // journal folder and are deleted at the end).
  void Open(const std::string& heading, const std::string& backupFolder);

  // Where the former file of item `index` (or the new file beside target)
  // goes; for a backup, the item's Path without braces or drive colon, then
  // its Name, below the backup folder.
  std::string CopyPath(std::size_t index, const PatcherItemRecord& item);
  static std::string FreshPath(const std::string& target);

  // Writes the item's record (flushed) before any of it is made.
  void BeginItem(const JournalItem& item);
  // Copies target to copy, flushed; raises ApplyFailure when it cannot.
  void SaveCopy(const std::string& target, const std::string& copy);
  // "ready", "unregistered", "registered" for item `index`, flushed.
  void Mark(const char* what, std::size_t index);

  void Record(AppliedChange change) { changes_.push_back(std::move(change)); }
  std::vector<AppliedChange>& Changes() { return changes_; }

  // Undoes every change, newest first. Returns false and describes in
  // `problems` what could not be restored.
  bool Rollback(IApplyHost& host, std::string& problems);

  // Ends the run. keepForRestore (a rollback that failed): the journal and
  // every copy stay, so that the next run or an administrator can finish
  // the restore. Otherwise "end" is written, the undo copies are deleted
  // (the user's backups stay) and the journal with its folder.
  void Finish(bool keepForRestore);

  // The folder that holds the user's backup copies, once one was taken; "" before.
  std::string BackupFolderUsed() const { return backupTaken_ ? backupFolder_ : std::string(); }

 private:
  void Write(const std::vector<std::string_view>& fields);

  ApplyLog& log_;
  std::string home_;
  std::string folder_;  // the journal folder
  std::string backupFolder_;
  bool backupTaken_ = false;
  bool madeHome_ = false;
  std::unique_ptr<platform::UpdatableFile> file_;
  std::vector<std::string> undoCopies_;
  std::vector<std::string> backupFolders_;  // folders made for backups, outermost first
  std::vector<AppliedChange> changes_;
};

// A name beside path that nothing uses yet (for new files before they are
// renamed into place).
std::string UnusedSibling(const std::string& path, std::string_view suffix);

// Makes the folder and its missing parents; returns those it made,
// outermost first. Raises ApplyFailure when the folder cannot be made.
std::vector<std::string> MakeFolders(const std::string& folder);

// The folders that MakeFolders would make, outermost first.
std::vector<std::string> MissingFolders(const std::string& folder);

// Copies source to a new file target (which must not exist) and flushes it
// to the disk. Raises ApplyFailure when it cannot; a part written stays.
void CopyFileFlushed(const std::string& source, const std::string& target);

// RestoreInterruptedUpdate with the run's own log.
RecoveryResult RestoreInterruptedUpdates(const FolderMap& folders, IApplyHost& host, ApplyLog& log);

// The journal's line format: fields joined by tabs with the check appended,
// and the fields of a line that passes its check (nullopt otherwise).
std::string JournalLine(const std::vector<std::string_view>& fields);
std::optional<std::vector<std::string>> ParseJournalLine(std::string_view line);

}  // namespace mw
