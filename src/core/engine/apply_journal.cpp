/*
 * Keeps the applier's journal and log. Each record is joined by tabs, given an FNV-1a check and
 * flushed to journal.txt before the change it announces. Former files are copied to the journal's
 * undo folder, or mirrored under the user's backup folder, and each change is also kept in memory
 * so that Rollback can undo it newest first. Open must succeed before BeginItem, SaveCopy or Mark
 * are called, because they write through file_. Finish writes "end" and clears away the undo
 * copies, the journal and the folders the run made.
 */
#include "core/engine/apply_journal.h"

#include <algorithm>

#include "core/common/error.h"
#include "core/common/strings.h"
#include "core/common/utf8.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace mw {

namespace {

// Returns "" when there is no backslash, which ends the climb in MissingFolders.
std::string ParentOf(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The item's place below the backup folder: {app}\bin\x.dll -> app\bin\x.dll,
// C:\Tools\x.dll -> C\Tools\x.dll.
std::string MirrorName(const PatcherItemRecord& item) {
  // Braces and colons are dropped wherever they appear in Path, not only at its start.
  std::string mirror;
  for (const char c : item.Path) {
    if (c != '{' && c != '}' && c != ':') mirror.push_back(c);
  }
  return mirror + "\\" + item.Name;
}

// A field that may be empty, which a journal line cannot hold.
std::string_view OrDash(const std::string& field) {
  return field.empty() ? std::string_view("-") : std::string_view(field);
}

// At least one character is kept, so a lone "\" survives.
std::string Trimmed(std::string folder) {
  folder = platform::FromNativePath(folder);
  while (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
  return folder;
}

// FNV-1a: enough to tell a line cut short by a crash from a whole one.
std::uint32_t LineCheck(std::string_view text) {
  // These are the standard 32-bit FNV-1a offset basis and prime.
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The check as 8 lower-case hex digits (no formatted output: the patcher
// runtime links none).
std::string HexCheck(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint32_t value = LineCheck(text);
  std::string hex(8, '0');
  // Fills the digits from the last one, four bits at a time. For example, the value 0x1a becomes
  // "0000001a".
  for (int i = 7; i >= 0; --i, value >>= 4) hex[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return hex;
}

}  // namespace

// The byte-order mark is considered only for this object's first line, and only when the file is
// missing or empty. Lines appended to an existing log get none.
void ApplyLog::Line(const std::string& text) noexcept {
  if (!on_) return;
  try {
    // The log is UTF-8; a new or empty file starts with the byte-order mark
    // that tells a text editor so.
    std::string bytes;
    if (!started_) {
      started_ = true;
      if (platform::FileSize(path_).value_or(0) == 0) bytes = utf8::kByteOrderMark;
    }
    platform::AppendToFile(path_, bytes + text + "\r\n");
  } catch (...) {
    // A log line that cannot be written must not stop the update.
  }
}

std::string Shown(const std::string& path) { return platform::ToNativePath(path); }

// Every field is followed by a tab, the last one included, and the check covers that text. For
// example, {"end"} becomes "end\t" + 8 hex digits + "\n". A field holding a tab, CR or LF would
// split the record, so it raises ApplyFailure instead.
std::string JournalLine(const std::vector<std::string_view>& fields) {
  std::string line;
  for (const auto& field : fields) {
    if (field.find_first_of("\t\r\n") != std::string_view::npos) {
      throw ApplyFailure("The name " + Shown(std::string(field)) +
                         " cannot be recorded in the journal.");
    }
    line += field;
    line += '\t';
  }
  return line + HexCheck(line) + "\n";
}

// Expects the line without its "\n". The last tab must be followed by exactly 8 digits, which are
// compared with the check recomputed over everything up to and including that tab, as JournalLine
// built it. For example, "end\t<check>" yields {"end"}.
std::optional<std::vector<std::string>> ParseJournalLine(std::string_view line) {
  const auto tab = line.rfind('\t');
  if (tab == std::string_view::npos || line.size() - tab - 1 != 8) return std::nullopt;
  if (line.substr(tab + 1) != HexCheck(line.substr(0, tab + 1))) return std::nullopt;
  std::vector<std::string> fields;
  std::string_view rest = line.substr(0, tab);
  for (;;) {
    const auto next = rest.find('\t');
    fields.emplace_back(rest.substr(0, next));
    if (next == std::string_view::npos) break;
    rest.remove_prefix(next + 1);
  }
  return fields;
}

std::string JournalHome(const FolderMap& folders) {
  if (folders.empty()) return {};
  const auto app = folders.find("{app}");
  if (app != folders.end() && platform::FolderExists(app->second)) return Trimmed(app->second);
  for (const auto& [token, folder] : folders) {
    if (platform::FolderExists(folder)) return Trimmed(folder);
  }
  // When no mapped folder exists yet, Open creates this one and Finish removes it again once it is
  // empty.
  return Trimmed(app != folders.end() ? app->second : folders.begin()->second);
}

// Tries path+suffix, then path+suffix+"1", "2" and so on, until FileAttributes finds nothing
// there. For example, "x.dll" with ".mwnew" gives "x.dll.mwnew", then "x.dll.mwnew1". The loop has
// no limit.
std::string UnusedSibling(const std::string& path, std::string_view suffix) {
  for (int attempt = 0;; ++attempt) {
    std::string candidate = path + std::string(suffix) + (attempt ? DecimalText(attempt) : "");
    if (!platform::FileAttributes(candidate)) return candidate;
  }
}

std::vector<std::string> MissingFolders(const std::string& folder) {
  std::vector<std::string> missing;
  // Climbs until an existing folder or an empty parent is reached, inserting at the front so the
  // outermost comes first. For example, with only "C:\P" existing, "C:\P\a\b" gives ["C:\P\a",
  // "C:\P\a\b"].
  for (std::string at = folder; !at.empty() && !platform::FolderExists(at); at = ParentOf(at)) {
    missing.insert(missing.begin(), at);
  }
  return missing;
}

std::vector<std::string> MakeFolders(const std::string& folder) {
  std::vector<std::string> missing = MissingFolders(folder);
  if (!missing.empty() && !platform::CreateFolders(folder)) {
    throw ApplyFailure("The folder " + Shown(folder) + " cannot be created.");
  }
  return missing;
}

void CopyFileFlushed(const std::string& source, const std::string& target) {
  try {
    auto from = platform::FileSource::Open(source);
    auto to = platform::UpdatableFile::CreateNew(target);
    std::vector<char> block(1 << 16);
    // Copies in 64 KiB blocks by offset. The last block is cut to what remains.
    for (std::uint64_t offset = 0; offset < from->Size();) {
      const std::size_t size =
          static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), from->Size() - offset));
      from->ReadAt(offset, block.data(), size);
      to->WriteAt(offset, block.data(), size);
      offset += size;
    }
    to->Close();
  } catch (const CError& error) {
    throw ApplyFailure("A copy of " + Shown(source) + " cannot be saved as " + Shown(target) +
                       ": " + error.Description());
  }
}

ApplyJournal::ApplyJournal(ApplyLog& log, std::string home)
    : log_(log), home_(std::move(home)), folder_(home_ + "\\" + std::string(kJournalFolderName)) {}

ApplyJournal::~ApplyJournal() = default;

void ApplyJournal::Open(const std::string& heading, const std::string& backupFolder) {
  backupFolder_ = backupFolder.empty() ? std::string() : Trimmed(backupFolder);
  if (home_.empty()) throw ApplyFailure("There is no folder to keep the update's journal in.");
  // Remembers whether the home folder had to be made, so that Finish removes it if it is left
  // empty.
  madeHome_ = !MakeFolders(home_).empty();
  MakeFolders(folder_);
  const std::string path = folder_ + "\\" + std::string(kJournalFileName);
  try {
    file_ = platform::UpdatableFile::CreateNew(path);
  } catch (const CError& error) {
    throw ApplyFailure("The update's journal " + Shown(path) +
                       " cannot be created: " + error.Description());
  }
  // The recovery parser accepts a journal only if it starts with "journal" followed by "1".
  Write({"journal", "1", heading});
  // The undo folder is needed only when copies go to the journal rather than to a backup folder,
  // which matches CopyPath.
  if (backupFolder_.empty()) MakeFolders(folder_ + "\\undo");
}

void ApplyJournal::Write(const std::vector<std::string_view>& fields) {
  const std::string line = JournalLine(fields);
  try {
    file_->Write(line.data(), line.size());
    // The flush puts each record on the disk before the caller goes on to the change it announces.
    file_->Flush();
  } catch (const CError& error) {
    throw ApplyFailure("The update's journal cannot be written: " + error.Description());
  }
}

std::string ApplyJournal::CopyPath(std::size_t index, const PatcherItemRecord& item) {
  if (backupFolder_.empty()) {
    // Undo copies are named by the item's 1-based number; for index 0 this is undo\1.
    return UnusedSibling(folder_ + "\\undo\\" + DecimalText(index + 1), "");
  }
  // For example, backup folder "D:\Bak" and item {app}\bin\x.dll give "D:\Bak\app\bin\x.dll".
  return UnusedSibling(backupFolder_ + "\\" + MirrorName(item), "");
}

std::string ApplyJournal::FreshPath(const std::string& target) {
  return UnusedSibling(target, ".mwnew");
}

void ApplyJournal::BeginItem(const JournalItem& item) {
  // The number is 1-based, as in Mark, so that the recovery parser can match each mark to its
  // item.
  const std::string number = DecimalText(item.index + 1);
  // The field positions must match the recovery parser: 2 kind, 3 target, 4 fresh, 5 copy, 6
  // existed, 7 read-only, then the folders from position 8.
  std::vector<std::string_view> fields = {"item",
                                          number,
                                          item.kind,
                                          item.target,
                                          OrDash(item.fresh),
                                          OrDash(item.copy),
                                          item.existed ? "1" : "0",
                                          item.readOnly ? "1" : "0"};
  fields.insert(fields.end(), item.folders.begin(), item.folders.end());
  Write(fields);
}

void ApplyJournal::SaveCopy(const std::string& target, const std::string& copy) {
  if (!backupFolder_.empty()) {
    // The folders made for backups are remembered so that Finish can remove them if no backup copy
    // was ever completed.
    const auto made = MakeFolders(ParentOf(copy));
    backupFolders_.insert(backupFolders_.end(), made.begin(), made.end());
  }
  CopyFileFlushed(target, copy);
  if (backupFolder_.empty()) {
    undoCopies_.push_back(copy);
  } else {
    // backupTaken_ is set only after a copy has succeeded.
    backupTaken_ = true;
    log_.Line("Backup copy of " + Shown(target) + ": " + Shown(copy));
  }
}

void ApplyJournal::Mark(const char* what, std::size_t index) {
  const std::string number = DecimalText(index + 1);
  Write({what, number});
}

// Undoes changes_ newest first. For each change it unregisters the new file, undoes the change by
// kind, registers the former file again, and removes the folders made for the target, innermost
// first. A failure does not stop the walk: it is logged, appended to `problems` and makes the
// result false. changes_ is empty afterwards.
bool ApplyJournal::Rollback(IApplyHost& host, std::string& problems) {
  bool restoredAll = true;
  auto problem = [&](const std::string& text) {
    restoredAll = false;
    log_.Line("Rollback failure: " + text);
    problems += (problems.empty() ? "" : " ") + text;
  };
  auto registerServer = [&](const std::string& path, bool registering) {
    std::string failure;
    if (!host.RegisterServer(path, registering, failure)) {
      problem("Cannot " + std::string(registering ? "register " : "unregister ") + Shown(path) +
              ": " + failure);
    }
  };
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    const std::string& target = change->target;
    if (change->registeredNew) registerServer(target, false);
    switch (change->kind) {
      case AppliedChange::Kind::kCreated:
        if (platform::DeleteFileReporting(target) != platform::FileOpStatus::kOk) {
          problem("Cannot delete " + Shown(target) + ".");
        }
        break;
      case AppliedChange::Kind::kReplaced:
      case AppliedChange::Kind::kRemoved:
        // A folder the removal emptied comes back with its file.
        for (auto folder = change->removedFolders.rbegin(); folder != change->removedFolders.rend();
             ++folder) {
          platform::CreateFolders(*folder);
        }
        // The target's read-only flag is cleared so that the copy can overwrite it; it is set
        // again after a successful restore.
        platform::SetReadOnly(target, false);
        if (!platform::CopyFileReplacing(change->copy, target)) {
          problem("Cannot restore " + Shown(target) + " from " + Shown(change->copy) + ".");
          // When the restore fails, that change's re-registration, folder removal and "Restored"
          // line are skipped.
          continue;
        }
        if (change->wasReadOnly) platform::SetReadOnly(target, true);
        break;
      case AppliedChange::Kind::kPendingReplace:
        // Removing the waiting file is all that a pending replacement needs. A pending removal
        // needs nothing here.
        platform::RemoveFile(change->pendingFile);
        break;
      case AppliedChange::Kind::kPendingRemove:
        break;
    }
    if (change->unregisteredOld) registerServer(target, true);
    for (auto folder = change->createdFolders.rbegin(); folder != change->createdFolders.rend();
         ++folder) {
      platform::RemoveEmptyFolder(*folder);
    }
    log_.Line("Restored " + Shown(target));
  }
  changes_.clear();
  return restoredAll;
}

void ApplyJournal::Finish(bool keepForRestore) {
  // Does nothing when Open never created the file or Finish has already run.
  if (!file_) return;
  if (keepForRestore) {
    // The file is closed without "end", so the next run sees an interrupted journal and restores
    // it.
    file_.reset();
    log_.Line("The journal " + Shown(folder_) + " keeps what is needed to finish the restore.");
    return;
  }
  try {
    // "end" is written before anything is deleted. If the run stops during the clean-up, the next
    // run finds an ended journal and only clears it away.
    Write({"end"});
  } catch (const ApplyFailure&) {
    // Without its end the journal is restored by the next run; the copies stay for it.
    file_.reset();
    return;
  }
  file_.reset();
  for (const auto& copy : undoCopies_) platform::RemoveFile(copy);
  undoCopies_.clear();
  platform::RemoveEmptyFolder(folder_ + "\\undo");
  // The journal file goes only after the undo copies. RemoveEmptyFolder leaves any folder that
  // still holds something.
  platform::RemoveFile(folder_ + "\\" + std::string(kJournalFileName));
  platform::RemoveEmptyFolder(folder_);
  if (madeHome_) platform::RemoveEmptyFolder(home_);
  // Folders made for backups are removed only when no backup copy was completed in this run.
  if (!backupTaken_) {
    for (auto folder = backupFolders_.rbegin(); folder != backupFolders_.rend(); ++folder) {
      platform::RemoveEmptyFolder(*folder);
    }
  }
}

}  // namespace mw
