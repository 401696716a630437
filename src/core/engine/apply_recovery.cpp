// The restore of a run that was interrupted, from its journal on disk
// (apply_journal.h has the format).
#include <algorithm>

#include "core/common/error.h"
#include "core/engine/apply_journal.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace mw {

namespace {

struct JournalEntry {
  std::string number;  // the item's number in the run, which later lines name
  std::string kind;
  std::string target;
  std::string fresh;
  std::string copy;
  bool existed = false;
  bool readOnly = false;
  std::vector<std::string> folders;
  bool ready = false;
  bool unregistered = false;
  bool registered = false;
};

struct ReadJournal {
  bool readable = false;  // it starts with its heading
  bool ended = false;
  std::vector<JournalEntry> items;  // in the order the run began them
};

// The lines that passed their check, up to the first that did not: a crash
// can only have cut the last one short.
ReadJournal Parse(const std::string& text) {
  ReadJournal journal;
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    const auto fields = ParseJournalLine(std::string_view(text).substr(at, end - at));
    at = end + 1;
    if (!fields || fields->empty()) break;
    const std::string& what = (*fields)[0];
    if (first) {
      if (what != "journal" || fields->size() < 2 || (*fields)[1] != "1") return journal;
      journal.readable = true;
      first = false;
      continue;
    }
    if (what == "end") {
      journal.ended = true;
    } else if (what == "item" && fields->size() >= 8) {
      JournalEntry entry;
      entry.kind = (*fields)[2];
      entry.target = (*fields)[3];
      entry.fresh = (*fields)[4] == "-" ? "" : (*fields)[4];
      entry.copy = (*fields)[5] == "-" ? "" : (*fields)[5];
      entry.existed = (*fields)[6] == "1";
      entry.readOnly = (*fields)[7] == "1";
      entry.folders.assign(fields->begin() + 8, fields->end());
      entry.number = (*fields)[1];
      journal.items.push_back(std::move(entry));
    } else if (fields->size() >= 2) {
      // A mark follows its item closely, so the search starts at the latest.
      auto entry = journal.items.rbegin();
      while (entry != journal.items.rend() && entry->number != (*fields)[1]) ++entry;
      if (entry == journal.items.rend()) continue;
      if (what == "ready") entry->ready = true;
      if (what == "unregistered") entry->unregistered = true;
      if (what == "registered") entry->registered = true;
    }
  }
  return journal;
}

bool IsBelow(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '\\';
}

std::string ParentOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

class Restorer {
 public:
  Restorer(const std::string& folder, IApplyHost& host, ApplyLog& log)
      : folder_(folder), host_(host), log_(log) {}

  // Puts back what the item changed; the items are undone newest first.
  void Undo(const JournalEntry& entry) {
    const std::string& target = entry.target;
    if (!entry.fresh.empty()) platform::RemoveFile(entry.fresh);
    if (entry.ready) {
      if (entry.registered) Register(target, false);
      if (entry.existed) {
        PutBack(entry);
      } else if (platform::FileExists(target) &&
                 platform::DeleteFileReporting(target) != platform::FileOpStatus::kOk) {
        Problem("Cannot delete " + Shown(target) + ".");
      }
      if (entry.unregistered) Register(target, true);
    }
    for (auto folder = entry.folders.rbegin(); folder != entry.folders.rend(); ++folder) {
      platform::RemoveEmptyFolder(*folder);
    }
  }

  // The copies the run took for itself go; the user's backups of files the
  // run changed stay, as after any rollback.
  void DropCopy(const JournalEntry& entry, bool ended) {
    if (entry.copy.empty()) return;
    if (IsBelow(entry.copy, folder_) || (!ended && !entry.ready)) platform::RemoveFile(entry.copy);
  }

  bool restoredAll = true;
  std::string problems;

 private:
  // The copy is written beside the target under the run's own name for its
  // new file, and renamed over it: a restore that is itself interrupted
  // leaves the target whole and that file for the next restore to delete.
  void PutBack(const JournalEntry& entry) {
    const std::string& target = entry.target;
    const std::string beside = entry.fresh.empty() ? target + ".mwnew" : entry.fresh;
    platform::CreateFolders(ParentOf(target));
    platform::RemoveFile(beside);
    try {
      CopyFileFlushed(entry.copy, beside);
    } catch (const ApplyFailure& failure) {
      platform::RemoveFile(beside);
      return Problem("Cannot restore " + Shown(target) + ": " + failure.what());
    }
    platform::SetReadOnly(target, false);
    if (platform::ReplaceFileByRename(beside, target) != platform::FileOpStatus::kOk) {
      platform::RemoveFile(beside);
      return Problem("Cannot restore " + Shown(target) + " from " + Shown(entry.copy) + ".");
    }
    if (entry.readOnly) platform::SetReadOnly(target, true);
    log_.Line("Restored " + Shown(target));
  }

  void Register(const std::string& path, bool registering) {
    std::string failure;
    if (!host_.RegisterServer(path, registering, failure)) {
      Problem("Cannot " + std::string(registering ? "register " : "unregister ") + Shown(path) +
              ": " + failure);
    }
  }

  void Problem(const std::string& text) {
    restoredAll = false;
    log_.Line("Restore failure: " + text);
    problems += (problems.empty() ? "" : " ") + text;
  }

  const std::string& folder_;
  IApplyHost& host_;
  ApplyLog& log_;
};

// Restores (or, for a run that ended, only clears away) one journal folder.
void RecoverFolder(const std::string& folder, IApplyHost& host, ApplyLog& log,
                   RecoveryResult& result) {
  const std::string path = folder + "\\" + std::string(kJournalFileName);
  std::unique_ptr<platform::UpdatableFile> lock;
  if (platform::FileExists(path)) {
    try {
      // A run that is still going holds its journal open for writing.
      lock = platform::UpdatableFile::Open(path);
    } catch (const CError&) {
      result.busy = true;
      result.message = "Another update of " + Shown(ParentOf(folder)) +
                       " is running, or its journal " + Shown(path) + " cannot be opened.";
      return;
    }
  }
  const std::string text = lock ? platform::ReadWholeFile(path).value_or("") : std::string();
  const ReadJournal journal = Parse(text);
  if (!text.empty() && !journal.readable) {
    result.restoredAll = false;
    result.message = "The journal " + Shown(path) +
                     " of an interrupted update cannot be read; nothing was restored.";
    return;
  }
  result.found = true;
  Restorer restorer(folder, host, log);
  if (!journal.ended) {
    log.Line("Restoring the files of an interrupted update of " + Shown(ParentOf(folder)));
    for (auto entry = journal.items.rbegin(); entry != journal.items.rend(); ++entry) {
      restorer.Undo(*entry);
    }
  }
  if (!restorer.restoredAll) {
    result.restoredAll = false;
    result.message = "An interrupted update could not be undone: " + restorer.problems +
                     " Its journal " + Shown(path) + " keeps what is needed.";
    return;
  }
  for (const auto& entry : journal.items) restorer.DropCopy(entry, journal.ended);
  lock.reset();
  platform::RemoveEmptyFolder(folder + "\\undo");
  platform::RemoveFile(path);
  platform::RemoveEmptyFolder(folder);
  if (!journal.ended) {
    result.restoredAny = true;
    result.message = "An interrupted update of " + Shown(ParentOf(folder)) +
                     " was found; every file it had changed was restored.";
    log.Line(result.message);
  }
}

}  // namespace

RecoveryResult RestoreInterruptedUpdates(const FolderMap& folders, IApplyHost& host,
                                         ApplyLog& log) {
  RecoveryResult result;
  std::vector<std::string> seen;
  for (const auto& [token, given] : folders) {
    std::string home = platform::FromNativePath(given);
    while (home.size() > 1 && home.back() == '\\') home.pop_back();
    const std::string folder = home + "\\" + std::string(kJournalFolderName);
    bool again = false;  // two tokens for one folder
    for (const std::string& earlier : seen) again |= earlier == folder;
    if (again) continue;
    seen.push_back(folder);
    if (!platform::FolderExists(folder)) continue;
    RecoveryResult one;
    RecoverFolder(folder, host, log, one);
    result.found |= one.found;
    result.restoredAny |= one.restoredAny;
    result.busy |= one.busy;
    result.restoredAll &= one.restoredAll;
    if (!one.message.empty()) {
      result.message += (result.message.empty() ? "" : " ") + one.message;
    }
  }
  return result;
}

RecoveryResult RestoreInterruptedUpdate(const FolderMap& folders, IApplyHost& host,
                                        const std::string& logFile) {
  ApplyLog log(!logFile.empty(), logFile);
  return RestoreInterruptedUpdates(folders, host, log);
}

}  // namespace mw
