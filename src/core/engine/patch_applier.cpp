/*
 * Applies an update's items to the installed files, all or nothing unless the header allows a
 * partial update. Run first undoes an interrupted earlier run, then plans every item without
 * changing anything: it resolves the destination and checks the existing file's size and hash
 * against the difference's header. Only then does it open the journal and apply the items in
 * order. Each new file is built beside its target and verified, and the former file is copied,
 * before the target is replaced or removed; a file in use goes to the host's choice. A failure or
 * cancellation in a transaction rolls back through the journal, and ApplyPatcher recovers from the
 * journal when anything escapes Run.
 */
#include "core/engine/patch_applier.h"

#include <algorithm>

#include "core/common/error.h"
#include "core/common/function_ref.h"
#include "core/delta/common/delta_format.h"
#include "core/delta/decode/delta_apply.h"
#include "core/engine/apply_journal.h"
#include "core/engine/backup_folders.h"
#include "core/model/patch_item.h"
#include "platform/clock.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace mw {

namespace {

using platform::FileOpStatus;

// What the checks before any change found for one item.
struct PlannedItem {
  // The resolved destination, or nullopt when it could not be resolved; the item is then refused
  // and the fields below keep their defaults.
  std::optional<std::string> target;
  std::string root;  // the folder of the item's token (or drive path) that is never removed
  delta::DeltaHeader header;  // of the difference to apply
  DifferenceSlice data;       // the difference to apply
  bool fromEmpty = false;     // made from an empty old file, not from the target
  // A file, not a folder, is at the target (Plan refuses a folder before setting this).
  bool exists = false;
  bool readOnly = false;
  // Planning left this item to be changed: only these items are applied, counted by RefuseAll and
  // marked skipped when a run stops.
  bool toApply = false;
};

// How an item's step that may meet a file in use ended.
enum class StepEnd { kDone, kSkipped, kCancelled, kPending };

// Everything before the last backslash: "C:\App\bin\x.dll" gives "C:\App\bin". A path without one
// has find_last_of return npos, so the whole path comes back.
std::string ParentOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// The message of the exception being handled (inside a catch block only).
std::string CurrentErrorText() {
  // Rethrowing the active exception lets the clauses below sort it: an ApplyFailure's own text is
  // shown as is, anything else is described generically.
  try {
    throw;
  } catch (const ApplyFailure& error) {
    return error.what();
  } catch (...) {
    return DescribeCurrentException().description;
  }
}

// Both size and hash must agree; an equal size alone is no match.
bool Matches(const delta::SourceIdentity& file, std::uint64_t size, const delta::FileHash& hash) {
  return file.size == size && file.hash == hash;
}

// Size first, so that a wrong large file is not read to be hashed.
std::optional<delta::SourceIdentity> IdentityIfSizeIn(const std::string& path,
                                                      std::initializer_list<std::uint64_t> sizes) {
  // An unreadable size, or one in neither list, gives nullopt without opening the file. With sizes
  // {1000, 1200}, a 900-byte file is never hashed.
  const auto size = platform::FileSize(path);
  if (!size || std::find(sizes.begin(), sizes.end(), *size) == sizes.end()) return std::nullopt;
  auto file = platform::FileSource::Open(path);
  return delta::IdentifySource(*file);
}

// One run's state, used by Run once. The same index addresses an item in data_.items, planned_ and
// result_.items.
class Applier {
 public:
  // A transaction is any patcher whose header has PartialUpdateAllowed 0. Without a log file
  // given, a new file in the temporary folder is chosen.
  Applier(delta::ByteSource& patcher, const PatcherData& data, const ApplyOptions& options,
          IApplyHost& host)
      : patcher_(patcher),
        data_(data),
        host_(host),
        transaction_(data.header.PartialUpdateAllowed == 0),
        log_(options.writeLog, options.logFile.empty() ? DefaultFile("Mendwell Update Log", ".txt")
                                                       : options.logFile),
        journal_(log_, JournalHome(options.folders)),
        options_(options),
        planned_(data.items.size()) {
    result_.items.resize(data.items.size());
  }

  ApplyResult Run();  // once: the result moves out

 private:
  // Trailing backslashes are dropped so that a temporary folder such as "C:\Temp\" joins the stem
  // with a single separator; the extension is added after UnusedSibling.
  static std::string DefaultFile(const std::string& stem, const std::string& extension) {
    std::string folder = platform::FromNativePath(platform::TempFolder());
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return UnusedSibling(folder + "\\" + stem, "") + extension;
  }

  std::string PrepareBackups();
  void PruneBackups();
  void Plan(std::size_t index);
  void PlanVersions(std::size_t index);
  bool ReadDifferenceHeader(std::size_t index, const DifferenceSlice& data);
  void ApplyItem(std::size_t index, AppliedChange& change, StepEnd& end);
  StepEnd ApplyNewFile(std::size_t index, AppliedChange& change);
  StepEnd ApplyRemove(std::size_t index, AppliedChange& change);
  StepEnd RetryWhileInUse(const std::string& target, FunctionRef<FileOpStatus()> step);
  void RegisterOrFail(std::size_t index, const std::string& path, bool registering);
  bool Recover();
  void RemoveEmptiedFolders(const std::string& target, const std::string& root,
                            AppliedChange& change);
  void SchedulePending();
  void RefuseAll(const std::string& why);
  void Rollback(const std::string& why);
  // A later Set for the same index overwrites the outcome and message and logs again, as
  // SchedulePending does for pending items.
  void Set(std::size_t index, ItemOutcome outcome, std::string message) {
    result_.items[index].outcome = outcome;
    result_.items[index].message = std::move(message);
    log_.Line(result_.items[index].destination + ": " + ItemOutcomeName(outcome) + ". " +
              result_.items[index].message);
  }

  // Each item's difference table and data are read from here at the offsets in data_.items.
  delta::ByteSource& patcher_;
  const PatcherData& data_;
  IApplyHost& host_;
  // When true, one refused item refuses the whole run, and a failure or cancellation rolls back
  // every change made so far.
  bool transaction_;
  ApplyLog log_;
  // Each item is entered before its file changes, so Rollback, or Recover in a later run, can undo
  // it.
  ApplyJournal journal_;
  // Held by reference, like data_: the caller's options must outlive the Applier.
  const ApplyOptions& options_;
  std::vector<PlannedItem> planned_;
  ApplyResult result_;
  std::string backupHome_;                   // the application's backups folder, when used
  std::string backupRun_;                    // this run's folder in it
  std::vector<std::string> madeForBackups_;  // folders made for it, outermost first
};

// A backup that cannot be kept must not stop the update: the run goes on
// without backups (the journal keeps its own copies for a rollback).
std::string Applier::PrepareBackups() {
  // Backups off gives no folder. An explicit backupFolder is returned unmade and leaves
  // backupHome_ empty, so PruneBackups never runs for it.
  if (!options_.createBackups) return {};
  if (!options_.backupFolder.empty()) return options_.backupFolder;
  const std::string root = options_.backupRoot.empty()
                               ? DefaultBackupRoot()
                               : platform::FromNativePath(options_.backupRoot);
  const std::string home = ApplicationBackupFolder(root, data_.header.ApplicationName);
  // The run folder is named from the old versions, the new version and the time, under the
  // application's folder.
  const std::string run =
      UnusedRunFolder(home, BackupRunName(OldVersionsText(data_.header),
                                          data_.header.NewVersionName, platform::LogTimestamp()));
  try {
    // A root the system does not give takes the same path as a folder that cannot be made: the run
    // goes on without backups.
    if (root.empty()) throw ApplyFailure("the system names no folder for them.");
    // The folders made are kept so Run can remove them, innermost first, when the journal used no
    // backup.
    madeForBackups_ = MakeFolders(run);
  } catch (const ApplyFailure& failure) {
    log_.Line(std::string("Backup copies are off for this run: ") + failure.what());
    return {};
  }
  // Set only after the folders exist, so a non-empty backupHome_ means this run's folder is there
  // and pruning may run.
  backupHome_ = home;
  backupRun_ = run;
  return run;
}

void Applier::PruneBackups() {
  std::vector<std::string> names;
  for (const auto& entry : platform::ListDirectory(backupHome_, "*")) {
    // Only real folders count: links and entries whose names are not reported exactly are never
    // candidates for removal.
    if (entry.isDirectory && !entry.isLink && entry.nameIsExact) names.push_back(entry.name);
  }
  // The current run's folder name, the part after the home and its backslash: home "D:\B\App" and
  // run "D:\B\App\2.0" give "2.0".
  const std::string current = backupRun_.substr(backupHome_.size() + 1);
  for (const auto& name : BackupsToRemove(names, current, kBackupsKept)) {
    const std::string older = backupHome_ + "\\" + name;
    // A backup that cannot be removed is only logged; pruning never changes the run's result.
    log_.Line(RemoveFolderTree(older) ? "Removed the older backup " + Shown(older)
                                      : "The older backup " + Shown(older) + " cannot be removed.");
  }
}

void Applier::Plan(std::size_t index) {
  const PatcherItemRecord& item = data_.items[index];
  PlannedItem& plan = planned_[index];
  ItemResult& outcome = result_.items[index];
  std::string refusal;
  // ResolveDestination fills refusal when it gives no target; the message below then becomes the
  // item's.
  plan.target = ResolveDestination(item, options_.folders, refusal);
  // Even a refused item gets a destination for the report, falling back to the item's own
  // Path\Name.
  outcome.destination = plan.target ? Shown(*plan.target) : item.Path + "\\" + item.Name;
  if (!plan.target) return Set(index, ItemOutcome::kRefused, refusal);
  plan.root = DestinationRoot(item, options_.folders);
  const std::string& target = *plan.target;
  const auto attributes = platform::FileAttributes(target);
  if (attributes && (*attributes & platform::kAttrDirectory)) {
    return Set(index, ItemOutcome::kRefused,
               "A folder stands where the file " + Shown(target) + " goes.");
  }
  plan.exists = attributes.has_value();
  plan.readOnly = attributes && (*attributes & platform::kAttrReadOnly);

  // Counted as incomplete at the end of Run, so a run with such an item never reports the full new
  // version.
  if (item.dataKind == kDataNone) {
    return Set(index, ItemOutcome::kNotApplicable, "The update holds no data for this file.");
  }
  // A removal needs no difference; a file that is already missing counts as current.
  if (item.dataKind == kDataRemove) {
    if (!plan.exists)
      return Set(index, ItemOutcome::kAlreadyCurrent, "The file is already absent.");
    plan.toApply = true;
    return;
  }
  if (item.dataKind == kDataVersions) return PlanVersions(index);
  // An added file is built from an empty source, so the existing file's content plays no part in
  // the result.
  plan.fromEmpty = item.dataKind == kDataAdd;
  if (!ReadDifferenceHeader(index, {item.dataOffset, item.dataSize})) return;
  const delta::DeltaHeader& header = plan.header;
  // An existing file at the new size and hash is current whatever the kind, e.g. an added file
  // that is already identical.
  if (plan.exists) {
    const auto identity = IdentityIfSizeIn(target, {header.newSize, header.oldSize});
    if (identity && Matches(*identity, header.newSize, header.newHash)) {
      return Set(index, ItemOutcome::kAlreadyCurrent, "The file is already at its new version.");
    }
    // An update needs the exact old file. An add may meet a different file; ApplyNewFile asks
    // before overwriting it.
    if (item.dataKind == kDataUpdate &&
        !(identity && Matches(*identity, header.oldSize, header.oldHash))) {
      return Set(index, ItemOutcome::kRefused,
                 "The file is not the version this update was made for.");
    }
  } else if (item.dataKind == kDataUpdate) {
    return Set(index, ItemOutcome::kRefused, "The file to update is missing.");
  }
  plan.toApply = true;
}

// An item of several old versions: the file's size and hash tell which
// version's difference applies; a missing file takes the one made from an
// empty file, which a version without the file has. The file is read once,
// and only when its size is one that the item knows.
void Applier::PlanVersions(std::size_t index) {
  const PatcherItemRecord& item = data_.items[index];
  PlannedItem& plan = planned_[index];
  // Plan calls this only after resolving a target, so the dereference always has a value.
  const std::string& target = *plan.target;
  std::optional<delta::SourceIdentity> identity;
  // The table (patcher_format.h): the count, each version's difference, the sizes.
  const std::size_t versions = data_.header.OldVersionCount();
  // Reads the item's table field by index, at 4 bytes per field from the item's data offset.
  const auto at = [&](std::uint64_t field) {
    return PatcherIntegerAt(patcher_, item.dataOffset + 4 * field);
  };
  const auto count = std::uint32_t(at(0));
  // The differences start after the table's 1 + versions + count fields: with 3 versions and 2
  // differences, 24 bytes after dataOffset.
  std::uint64_t offset = item.dataOffset + 4 * (1 + versions + count);
  std::uint32_t found = 0;
  // The headers are read in turn; on a break, plan.header and plan.data are those of the matching
  // difference. A damaged one refuses the item at once.
  for (; found < count; ++found) {
    const auto size = std::uint32_t(at(1 + versions + found));
    if (!ReadDifferenceHeader(index, {offset, size})) return;
    offset += size;
    const delta::DeltaHeader& header = plan.header;
    // The identity is taken once a header names the file's size; until then each later header
    // retries with its own sizes. A missing file is identified as empty content.
    if (!identity) {
      delta::MemorySource nothing("");
      identity = plan.exists ? IdentityIfSizeIn(target, {header.oldSize, header.newSize})
                             : delta::IdentifySource(nothing);
    }
    // No header so far has this file's size, so it cannot match this one.
    if (!identity) continue;
    if (plan.exists && Matches(*identity, header.newSize, header.newHash)) {
      return Set(index, ItemOutcome::kAlreadyCurrent, "The file is already at its new version.");
    }
    // For a missing file, only the difference made from an empty file matches here; found is then
    // that difference's index.
    if (Matches(*identity, header.oldSize, header.oldHash)) break;
  }
  // Names quoted: the versions the update knows, and those whose file this is.
  std::string known;
  // A version is named when its table field equals found. With versions A, B, C, fields 0, 1, 0
  // and found 0, this gives "'A' / 'C'".
  std::string& shown = result_.items[index].oldVersion;
  for (std::size_t v = 0; v < versions; ++v) {
    const std::string& name = data_.header.OldVersionNameAt(v);
    known.append(v ? ", '" : "'").append(name).append("'");
    if (at(1 + v) == std::int32_t(found)) {
      shown.append(shown.empty() ? "'" : " / '").append(name).append("'");
    }
  }
  // found equal to count means no difference matched. known lists every version, and the message
  // tells a file of another version from a missing one.
  if (found == count) {
    known.insert(0, plan.exists ? " is none of the versions that this update knows: "
                                : " is missing; every version that this update knows has it: ");
    return Set(index, ItemOutcome::kRefused, "The file " + Shown(target) + known + ".");
  }
  // A missing file is built from empty content, the difference that matched above.
  plan.fromEmpty = !plan.exists;
  plan.toApply = true;
}

// The item's difference at `data` becomes the plan's, its header read; false
// (the item refused) when it is damaged.
bool Applier::ReadDifferenceHeader(std::size_t index, const DifferenceSlice& data) {
  PlannedItem& plan = planned_[index];
  // Set before decoding, so the slice last tried is the plan's even when its header is damaged.
  plan.data = data;
  try {
    SliceSource patch(patcher_, data.offset, data.size);
    std::uint64_t payload = 0;
    plan.header = delta::DecodeDeltaHeader(patch, payload);
    return true;
  } catch (...) {
    Set(index, ItemOutcome::kRefused,
        "The update's data for this file is damaged: " + CurrentErrorText());
    return false;
  }
}

// The step repeats only while the host answers retry. kFailed throws, and any other status is
// taken to mean the file is in use.
StepEnd Applier::RetryWhileInUse(const std::string& target, FunctionRef<FileOpStatus()> step) {
  for (;;) {
    const FileOpStatus status = step();
    if (status == FileOpStatus::kOk) return StepEnd::kDone;
    if (status == FileOpStatus::kFailed)
      throw ApplyFailure("The file " + Shown(target) + " cannot be changed.");
    log_.Line(Shown(target) + " is in use.");
    switch (host_.FileInUse(target)) {
      case IApplyHost::InUseAnswer::kRetry:
        continue;
      case IApplyHost::InUseAnswer::kSkip:
        return StepEnd::kSkipped;
      case IApplyHost::InUseAnswer::kCancel:
        return StepEnd::kCancelled;
      case IApplyHost::InUseAnswer::kReplaceAtRestart:
        return StepEnd::kPending;
    }
  }
}

// The journal hears of a registration before it happens: undoing one that
// did not happen is harmless, missing one that did is not.
void Applier::RegisterOrFail(std::size_t index, const std::string& path, bool registering) {
  journal_.Mark(registering ? "registered" : "unregistered", index);
  std::string failure;
  // The ApplyFailure reaches the caller's restoreFormer and then Run, which marks the item failed.
  if (!host_.RegisterServer(path, registering, failure)) {
    throw ApplyFailure(std::string(registering ? "Registering " : "Unregistering ") + Shown(path) +
                       " failed: " + failure);
  }
  log_.Line(std::string(registering ? "Registered " : "Unregistered ") + Shown(path));
}

// A removal that leaves its folder empty removes the folder too, and so on
// upwards, but never the token's own folder: a folder that holds anything
// else (a file or folder of the user's) stays.
void Applier::RemoveEmptiedFolders(const std::string& target, const std::string& root,
                                   AppliedChange& change) {
  // The climb stays strictly inside root: the path must start with root and a backslash and be
  // longer. With root "C:\App" and target "C:\App\a\b\f.dll", it tries "C:\App\a\b" and then
  // "C:\App\a", and stops at "C:\App".
  for (std::string at = ParentOf(target);
       at.size() > root.size() + 1 && at.compare(0, root.size(), root) == 0 &&
       at[root.size()] == '\\';
       at = ParentOf(at)) {
    // A folder that is not removed ends the climb: its parents hold it, so they cannot be empty
    // either.
    if (!platform::RemoveEmptyFolder(at)) break;
    change.removedFolders.push_back(at);
    log_.Line("Removed the emptied folder " + Shown(at));
  }
}

StepEnd Applier::ApplyNewFile(std::size_t index, AppliedChange& change) {
  const PatcherItemRecord& item = data_.items[index];
  const PlannedItem& plan = planned_[index];
  const std::string& target = *plan.target;
  // An add over an existing file without Force asks first; a no skips the item before anything is
  // journaled.
  if (item.dataKind == kDataAdd && plan.exists && item.Force == 0 && !host_.AskOverwrite(target)) {
    return StepEnd::kSkipped;
  }
  change.target = target;
  change.wasReadOnly = plan.readOnly;
  change.kind = plan.exists ? AppliedChange::Kind::kReplaced : AppliedChange::Kind::kCreated;

  // The journal names every file the item makes before it is made.
  JournalItem record;
  record.index = index;
  record.kind = item.dataKind == kDataAdd ? "add" : "update";
  record.target = target;
  record.fresh = ApplyJournal::FreshPath(target);
  // A copy path exists only when there is a former file to keep.
  record.copy = plan.exists ? journal_.CopyPath(index, item) : std::string();
  record.existed = plan.exists;
  record.readOnly = plan.readOnly;
  // The missing folders are listed before MakeFolders creates them, so the journal names the
  // folders this item adds.
  record.folders = MissingFolders(ParentOf(target));
  journal_.BeginItem(record);
  // Run removes these, innermost first, when the item fails before any change reaches the journal.
  change.createdFolders = MakeFolders(ParentOf(target));

  // The new file is made and checked beside the target before the target
  // changes, and the former file copied; both are on the disk before the
  // journal says that the target changes.
  const std::string& fresh = record.fresh;
  try {
    {
      // The inner scope closes the old file, the patch and the sink before the fresh file is
      // reopened for checking.
      SliceSource patch(patcher_, plan.data.offset, plan.data.size);
      delta::MemorySource empty("");
      std::unique_ptr<platform::FileSource> old;
      if (!plan.fromEmpty) old = platform::FileSource::Open(target);
      auto sink = platform::UpdatableFile::CreateNew(fresh);
      delta::ApplyDelta(old ? static_cast<delta::ByteSource&>(*old) : empty, patch, *sink);
      sink->Close();
    }
    auto written = platform::FileSource::Open(fresh);
    // The written file must match the header's new size and hash, or the target is never touched.
    if (!Matches(delta::IdentifySource(*written), plan.header.newSize, plan.header.newHash)) {
      throw ApplyFailure("The new version of " + Shown(target) + " was not written correctly.");
    }
    written.reset();
    if (plan.exists) {
      journal_.SaveCopy(target, record.copy);
      change.copy = record.copy;
    }
    journal_.Mark("ready", index);
  } catch (...) {
    // Up to here the target is untouched: the fresh file goes, and so does a copy that was started
    // but not finished. The failure then reaches Run.
    platform::RemoveFile(fresh);
    if (plan.exists && change.copy.empty()) platform::RemoveFile(record.copy);
    throw;
  }

  // From here on a step that does not complete puts the former file's state back.
  auto restoreFormer = [&] {
    platform::RemoveFile(fresh);
    if (plan.readOnly) platform::SetReadOnly(target, true);
    if (change.unregisteredOld) {
      std::string ignored;
      host_.RegisterServer(target, true, ignored);
    }
  };
  StepEnd end = StepEnd::kDone;
  try {
    // For re-registration, the old server is unregistered before its file is replaced.
    if (plan.exists && item.RegisterServer == kReregister) {
      RegisterOrFail(index, target, false);
      change.unregisteredOld = true;
    }
    // The read-only flag is cleared so the rename over the target can succeed; every way out puts
    // it back.
    if (plan.readOnly) platform::SetReadOnly(target, false);
    end = RetryWhileInUse(target, [&] { return platform::ReplaceFileByRename(fresh, target); });
  } catch (...) {
    restoreFormer();
    throw;
  }
  if (end == StepEnd::kSkipped || end == StepEnd::kCancelled) {
    restoreFormer();
    return end;
  }
  // The fresh file is kept as pendingFile; SchedulePending hands it to the system only if the run
  // succeeds.
  if (end == StepEnd::kPending) {
    change.kind = AppliedChange::Kind::kPendingReplace;
    change.pendingFile = fresh;
    journal_.Record(change);
    return end;
  }
  if (plan.readOnly) platform::SetReadOnly(target, true);
  journal_.Record(change);
  // The flag is set on the journal's own entry before RegisterOrFail, the same order of record
  // first, change second.
  if (item.RegisterServer == kRegisterAfterCopy || item.RegisterServer == kReregister) {
    journal_.Changes().back().registeredNew = true;
    RegisterOrFail(index, target, true);
  }
  return StepEnd::kDone;
}

StepEnd Applier::ApplyRemove(std::size_t index, AppliedChange& change) {
  const PatcherItemRecord& item = data_.items[index];
  const PlannedItem& plan = planned_[index];
  const std::string& target = *plan.target;
  // A read-only file is removed without asking only when the header forces it.
  if (plan.readOnly && !data_.header.ForceReadOnlyFilesDeletion &&
      !host_.AskDeleteReadOnly(target)) {
    return StepEnd::kSkipped;
  }
  change.kind = AppliedChange::Kind::kRemoved;
  change.target = target;
  change.wasReadOnly = plan.readOnly;
  JournalItem record;
  record.index = index;
  record.kind = "remove";
  record.target = target;
  record.fresh = ApplyJournal::FreshPath(target);
  // Plan only applies a removal to an existing file, so a copy is always saved.
  record.copy = journal_.CopyPath(index, item);
  record.existed = true;
  record.readOnly = plan.readOnly;
  journal_.BeginItem(record);
  try {
    journal_.SaveCopy(target, record.copy);
    change.copy = record.copy;
    journal_.Mark("ready", index);
  } catch (...) {
    if (change.copy.empty()) platform::RemoveFile(record.copy);
    throw;
  }
  // Nothing fresh was made for a removal; only the flag and registration need to be put back.
  auto restoreFormer = [&] {
    if (plan.readOnly) platform::SetReadOnly(target, true);
    if (change.unregisteredOld) {
      std::string ignored;
      host_.RegisterServer(target, true, ignored);
    }
  };
  StepEnd end = StepEnd::kDone;
  try {
    if (item.RegisterServer == kUnregisterBeforeRemove) {
      RegisterOrFail(index, target, false);
      change.unregisteredOld = true;
    }
    if (plan.readOnly) platform::SetReadOnly(target, false);
    end = RetryWhileInUse(target, [&] { return platform::DeleteFileReporting(target); });
  } catch (...) {
    restoreFormer();
    throw;
  }
  if (end == StepEnd::kSkipped || end == StepEnd::kCancelled) {
    restoreFormer();
    return end;
  }
  // A removal left for the restart keeps the file in place, so its folders are not emptied yet.
  if (end == StepEnd::kPending) {
    change.kind = AppliedChange::Kind::kPendingRemove;
  } else {
    RemoveEmptiedFolders(target, plan.root, change);
  }
  journal_.Record(change);
  return end;
}

void Applier::ApplyItem(std::size_t index, AppliedChange& change, StepEnd& end) {
  // change is filled in by reference, so Run still sees createdFolders when the item throws; end
  // stays kDone then.
  end = data_.items[index].dataKind == kDataRemove ? ApplyRemove(index, change)
                                                   : ApplyNewFile(index, change);
}

void Applier::RefuseAll(const std::string& why) {
  for (std::size_t i = 0; i < result_.items.size(); ++i) {
    // Only items that were to be applied become skipped; refused and other items keep their
    // outcomes.
    if (planned_[i].toApply) Set(i, ItemOutcome::kSkipped, "Not applied: " + why);
  }
  result_.status = PatcherExitCode::kRefused;
  result_.message = why;
}

void Applier::Rollback(const std::string& why) {
  std::string problems;
  // The status is rolled back either way; rolledBack tells whether every file was restored.
  result_.rolledBack = journal_.Rollback(host_, problems);
  result_.status = PatcherExitCode::kRolledBack;
  result_.message = why + (result_.rolledBack ? " Every file changed so far was restored."
                                              : " Not every file could be restored: " + problems);
  log_.Line(result_.message);
}

// Replacements and removals of files in use are handed to the system only
// when the run keeps its changes: a rollback could not take them back.
void Applier::SchedulePending() {
  for (auto& change : journal_.Changes()) {
    const bool replace = change.kind == AppliedChange::Kind::kPendingReplace;
    // Only changes left for a restart are scheduled; every other change is already done.
    if (!replace && change.kind != AppliedChange::Kind::kPendingRemove) continue;
    const bool scheduled =
        replace ? platform::ScheduleReplaceAtRestart(change.pendingFile, change.target)
                : platform::ScheduleReplaceAtRestart(change.target, "");
    // Items are matched by target and a pending outcome, so every pending item with this target
    // gets the same result.
    for (std::size_t i = 0; i < result_.items.size(); ++i) {
      if (planned_[i].target != change.target ||
          result_.items[i].outcome != ItemOutcome::kPendingRestart) {
        continue;
      }
      if (scheduled) {
        Set(i, ItemOutcome::kPendingRestart,
            replace ? "The file is in use: it is replaced when Windows next starts."
                    : "The file is in use: it is removed when Windows next starts.");
      } else {
        // A replacement that cannot be scheduled drops its fresh file; the failed item makes Run
        // report a partial update.
        if (replace) platform::RemoveFile(change.pendingFile);
        Set(i, ItemOutcome::kFailed,
            "The file is in use and cannot be scheduled for the next start.");
      }
    }
  }
}

// An interrupted earlier run is undone before anything else is looked at, so
// that this run starts from the old files. False (with the result set) when
// it could not be undone: nothing more is done then.
bool Applier::Recover() {
  const RecoveryResult recovery = RestoreInterruptedUpdates(options_.folders, host_, log_);
  result_.recovery = recovery.message;
  // A busy recovery refuses the run, and one that could not restore everything reports a rollback;
  // either way no item is planned.
  if (recovery.busy) {
    result_.status = PatcherExitCode::kRefused;
    result_.message = recovery.message;
  } else if (!recovery.restoredAll) {
    result_.status = PatcherExitCode::kRolledBack;
    result_.message = recovery.message;
  } else {
    return true;
  }
  for (std::size_t i = 0; i < result_.items.size(); ++i) {
    // Plan never runs in this case, so each destination is the item's raw Path\Name.
    result_.items[i].destination = data_.items[i].Path + "\\" + data_.items[i].Name;
    result_.items[i].message = "Not applied.";
  }
  log_.Line(result_.message);
  return false;
}

ApplyResult Applier::Run() {
  const std::size_t count = data_.items.size();
  const auto now = platform::LogTimestamp();
  log_.Line(now.date + " " + now.time + ": update of " + data_.header.ApplicationName + " from " +
            OldVersionsText(data_.header) + " to " + data_.header.NewVersionName +
            (transaction_ ? " (all or nothing)" : " (partial update allowed)"));
  if (!Recover()) return std::move(result_);
  // Every item is planned before anything changes, so a transaction can refuse the whole run on a
  // single refusal.
  for (std::size_t i = 0; i < count; ++i) Plan(i);

  bool anyRefused = false;
  bool anyToApply = false;
  for (std::size_t i = 0; i < count; ++i) {
    anyRefused |= result_.items[i].outcome == ItemOutcome::kRefused;
    anyToApply |= planned_[i].toApply;
  }
  std::string journalFailure;
  // The journal is opened only when something will change. PrepareBackups runs in this call, so
  // backup folders are made only then.
  if (anyToApply && !(transaction_ && anyRefused)) {
    try {
      journal_.Open(data_.header.ApplicationName + " from " + OldVersionsText(data_.header) +
                        " to " + data_.header.NewVersionName,
                    PrepareBackups());
    } catch (const ApplyFailure& failure) {
      journalFailure = failure.what();
    }
  }
  if (transaction_ && anyRefused) {
    RefuseAll("The update was refused before anything was changed.");
  } else if (!journalFailure.empty()) {
    // Without its journal a run could not be undone after an interruption.
    for (std::size_t i = 0; i < count; ++i) {
      if (planned_[i].toApply) Set(i, ItemOutcome::kSkipped, "Not applied: " + journalFailure);
    }
    result_.status = PatcherExitCode::kRolledBack;
    // Nothing changed before the journal failed, so everything counts as restored.
    result_.rolledBack = true;
    result_.message = "The update was not applied: " + journalFailure;
  } else {
    bool stopped = false;
    for (std::size_t i = 0; i < count; ++i) {
      // Progress is reported for every item, including those not applied.
      host_.Progress(i, count, data_.items[i]);
      if (!planned_[i].toApply) continue;
      if (stopped) {
        Set(i, ItemOutcome::kSkipped, "Not applied: the update was cancelled.");
        continue;
      }
      AppliedChange change;
      StepEnd end = StepEnd::kDone;
      // If the journal grows during the item, the target changed and the rollback owns it; only
      // otherwise are its new folders removed here.
      const std::size_t changesBefore = journal_.Changes().size();
      try {
        ApplyItem(i, change, end);
      } catch (...) {
        // A step that failed before the target changed leaves only the
        // folders made for it; a change that happened is in the journal.
        if (journal_.Changes().size() == changesBefore) {
          // Folders are removed innermost first; RemoveEmptyFolder leaves one that holds anything.
          for (auto f = change.createdFolders.rbegin(); f != change.createdFolders.rend(); ++f) {
            platform::RemoveEmptyFolder(*f);
          }
        }
        Set(i, ItemOutcome::kFailed, CurrentErrorText());
        // A transaction undoes everything at the first failure. Otherwise the failed item stays as
        // is and the run goes on.
        if (transaction_) {
          Rollback("Updating " + result_.items[i].destination + " failed.");
          break;
        }
        continue;
      }
      switch (end) {
        case StepEnd::kDone:
          Set(i, ItemOutcome::kDone,
              data_.items[i].dataKind == kDataRemove ? "Removed."
              : result_.items[i].oldVersion.empty()
                  ? "Written."
                  : "Written from version " + result_.items[i].oldVersion + ".");
          break;
        case StepEnd::kPending:
          Set(i, ItemOutcome::kPendingRestart, "The file is in use.");
          break;
        case StepEnd::kSkipped:
          Set(i, ItemOutcome::kSkipped, "Left as it was, as chosen.");
          break;
        case StepEnd::kCancelled:
          Set(i, ItemOutcome::kSkipped, "Left as it was: the update was cancelled.");
          stopped = true;
          break;
      }
      // A cancel in a transaction undoes the items already applied. Without one, the remaining
      // items are only marked skipped.
      if (stopped && transaction_) {
        Rollback("The update was cancelled.");
        break;
      }
    }
    // After a rollback the status is no longer success, so files in use are never handed to the
    // system for a run that was undone.
    if (result_.status == PatcherExitCode::kSuccess) SchedulePending();
  }
  // Finish is told whether a rollback left files unrestored.
  journal_.Finish(result_.status == PatcherExitCode::kRolledBack && !result_.rolledBack);
  result_.backupFolder = journal_.BackupFolderUsed();
  // Backup folders made but never used by the journal are removed, innermost first.
  if (result_.backupFolder.empty()) {
    for (auto f = madeForBackups_.rbegin(); f != madeForBackups_.rend(); ++f) {
      platform::RemoveEmptyFolder(*f);
    }
  }
  if (log_.On()) result_.logFile = log_.Path();

  // A success is refined from the items: one pending and none incomplete gives kRestartNeeded; any
  // failed, skipped, refused or not-applicable item gives kPartiallyApplied.
  if (result_.status == PatcherExitCode::kSuccess) {
    bool incomplete = false;
    bool pending = false;
    for (const auto& item : result_.items) {
      // An item the patcher holds no data for stays at its old version: the
      // update is not the whole new version, and must not say it is.
      incomplete |= item.outcome == ItemOutcome::kFailed || item.outcome == ItemOutcome::kSkipped ||
                    item.outcome == ItemOutcome::kRefused ||
                    item.outcome == ItemOutcome::kNotApplicable;
      pending |= item.outcome == ItemOutcome::kPendingRestart;
    }
    result_.status = incomplete ? PatcherExitCode::kPartiallyApplied
                     : pending  ? PatcherExitCode::kRestartNeeded
                                : PatcherExitCode::kSuccess;
    result_.message = incomplete ? "The update was applied in part."
                      : pending  ? "The update is complete when Windows next starts."
                                 : "The update was applied.";
  }
  if (!result_.backupFolder.empty()) {
    log_.Line("Backup copies are in " + Shown(result_.backupFolder));
  }
  // Older backups are pruned only after success or a needed restart, and only under the
  // application's own backup home.
  if (!backupHome_.empty() && (result_.status == PatcherExitCode::kSuccess ||
                               result_.status == PatcherExitCode::kRestartNeeded)) {
    PruneBackups();
  }
  log_.Line(result_.message);
  return std::move(result_);
}

}  // namespace

// Anything that escapes the Applier, including its construction, turns into a rolled-back result
// instead of an exception.
ApplyResult ApplyPatcher(delta::ByteSource& patcher, const PatcherData& data,
                         const ApplyOptions& options, IApplyHost& host) {
  try {
    Applier applier(patcher, data, options, host);
    return applier.Run();
  } catch (...) {
    // Only a failure outside every item's own handling gets here (memory):
    // what the run changed is undone from its journal, as after a crash.
    ApplyResult result;
    result.status = PatcherExitCode::kRolledBack;
    result.message = "The update stopped: " + DescribeCurrentException().description;
    try {
      // The folders' journal is restored as a crash would leave it; an empty third argument is
      // passed.
      const RecoveryResult restored = RestoreInterruptedUpdate(options.folders, host, "");
      result.rolledBack = restored.restoredAll;
      result.message += restored.restoredAll ? " Every file changed so far was restored."
                                             : " " + restored.message;
    } catch (...) {
      result.message += " The next run restores the files changed so far.";
    }
    return result;
  }
}

}  // namespace mw
