// The applier's memory of what it changed: the copies taken before each
// change and what undoing the change takes. Internal to the applier.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/engine/patch_applier.h"

namespace mw {

// A step of applying an item failed; the message is for the user and the log.
class ApplyFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The applier's log file: one line per action and failure, written as it
// happens so that a run that stops leaves what it did.
class ApplyLog {
 public:
  ApplyLog(bool on, std::string path) : on_(on), path_(std::move(path)) {}
  void Line(const std::string& text) noexcept;
  const std::string& Path() const { return path_; }
  bool On() const { return on_; }

 private:
  bool on_;
  std::string path_;
};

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
};

class ApplyJournal {
 public:
  // copyFolder: where copies go (made when the first copy is taken).
  // keepCopies: the copies are the user's backups and stay after the run.
  ApplyJournal(ApplyLog& log, std::string copyFolder, bool keepCopies);

  // Copies target into the copy folder under its mirror name (the item's
  // Path without braces or drive colon, then Name) and returns the copy's
  // path; raises ApplyFailure when the copy cannot be made.
  std::string SaveCopy(const std::string& target, const PatcherItemRecord& item);

  void Record(AppliedChange change) { changes_.push_back(std::move(change)); }
  std::vector<AppliedChange>& Changes() { return changes_; }

  // Undoes every change, newest first. Returns false and describes in
  // `problems` what could not be restored (the copies then stay).
  bool Rollback(IApplyHost& host, std::string& problems);

  // Deletes the copies that are not the user's backups; keeps them all when
  // `keep` (a rollback that failed still needs them).
  void Finish(bool keep);

  // The folder that holds the copies, once one was taken; "" before.
  std::string FolderUsed() const { return copies_.empty() ? std::string() : copyFolder_; }

 private:
  ApplyLog& log_;
  std::string copyFolder_;
  bool keepCopies_;
  std::vector<std::string> copies_;
  std::vector<std::string> copyFolders_;  // folders made for copies, outermost first
  std::vector<AppliedChange> changes_;
};

// A name beside path that nothing uses yet (for new files before they are
// renamed into place).
std::string UnusedSibling(const std::string& path, std::string_view suffix);

// Makes the folder and its missing parents; returns those it made,
// outermost first. Raises ApplyFailure when the folder cannot be made.
std::vector<std::string> MakeFolders(const std::string& folder);

}  // namespace mw
