#include "core/engine/apply_journal.h"

#include "platform/file_system.h"

namespace mw {

namespace {

std::string ParentOf(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The item's place below the copy folder: {app}\bin\x.dll -> app\bin\x.dll,
// C:\Tools\x.dll -> C\Tools\x.dll.
std::string MirrorName(const PatcherItemRecord& item) {
  std::string mirror;
  for (const char c : item.Path) {
    if (c != '{' && c != '}' && c != ':') mirror.push_back(c);
  }
  return mirror + "\\" + item.Name;
}

}  // namespace

void ApplyLog::Line(const std::string& text) noexcept {
  if (!on_) return;
  try {
    platform::AppendToFile(path_, text + "\r\n");
  } catch (...) {
    // A log line that cannot be written must not stop the update.
  }
}

std::string UnusedSibling(const std::string& path, std::string_view suffix) {
  for (int attempt = 0;; ++attempt) {
    std::string candidate = path + std::string(suffix) + (attempt ? std::to_string(attempt) : "");
    if (!platform::FileAttributes(candidate)) return candidate;
  }
}

std::vector<std::string> MakeFolders(const std::string& folder) {
  std::vector<std::string> missing;
  for (std::string at = folder; !at.empty() && !platform::FolderExists(at); at = ParentOf(at)) {
    missing.insert(missing.begin(), at);
  }
  if (!missing.empty() && !platform::CreateFolders(folder)) {
    throw ApplyFailure("The folder " + folder + " cannot be created.");
  }
  return missing;
}

ApplyJournal::ApplyJournal(ApplyLog& log, std::string copyFolder, bool keepCopies)
    : log_(log), copyFolder_(std::move(copyFolder)), keepCopies_(keepCopies) {}

std::string ApplyJournal::SaveCopy(const std::string& target, const PatcherItemRecord& item) {
  const std::string copy = UnusedSibling(copyFolder_ + "\\" + MirrorName(item), "");
  const auto made = MakeFolders(ParentOf(copy));
  copyFolders_.insert(copyFolders_.end(), made.begin(), made.end());
  if (!platform::CopyFileReplacing(target, copy)) {
    throw ApplyFailure("A copy of " + target + " cannot be saved in " + copyFolder_ + ".");
  }
  copies_.push_back(copy);
  if (keepCopies_) log_.Line("Backup copy of " + target + ": " + copy);
  return copy;
}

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
      problem("Cannot " + std::string(registering ? "register " : "unregister ") + path + ": " +
              failure);
    }
  };
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    const std::string& target = change->target;
    if (change->registeredNew) registerServer(target, false);
    switch (change->kind) {
      case AppliedChange::Kind::kCreated:
        if (platform::DeleteFileReporting(target) != platform::FileOpStatus::kOk) {
          problem("Cannot delete " + target + ".");
        }
        break;
      case AppliedChange::Kind::kReplaced:
      case AppliedChange::Kind::kRemoved:
        platform::SetReadOnly(target, false);
        if (!platform::CopyFileReplacing(change->copy, target)) {
          problem("Cannot restore " + target + " from " + change->copy + ".");
          continue;
        }
        if (change->wasReadOnly) platform::SetReadOnly(target, true);
        break;
      case AppliedChange::Kind::kPendingReplace:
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
    log_.Line("Restored " + target);
  }
  changes_.clear();
  return restoredAll;
}

void ApplyJournal::Finish(bool keep) {
  if (keep || keepCopies_) return;
  for (const auto& copy : copies_) platform::RemoveFile(copy);
  for (auto folder = copyFolders_.rbegin(); folder != copyFolders_.rend(); ++folder) {
    platform::RemoveEmptyFolder(*folder);
  }
  copies_.clear();
}

}  // namespace mw
