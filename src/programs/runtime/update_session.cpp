/*
 * Implements the session's checks of the app folder and backups, the host through which the
 * applier asks the user and reports progress, and the step that runs the applier. ApplySession
 * must come after the app folder is settled, because it copies that folder into the token map as
 * {app} before applying.
 */
#include "programs/runtime/update_session.h"

#include "core/common/strings.h"
#include "core/engine/backup_folders.h"
#include "core/runtime/folder_expansion.h"
#include "platform/file_system.h"
#include "programs/runtime/com_registration.h"
#include "programs/runtime/known_folders.h"
#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/runtime_text.h"

namespace mw::runtime {

bool UpdateSession::NeedsAppFolder() const {
  if (data.header.HasAppPath != 0) return true;
  for (const PatcherItemRecord& item : data.items) {
    const std::string path = AsciiToLower(item.Path);
    // Compared case-insensitively on the whole token, so '{APP}\bin' counts but '{application}'
    // does not.
    if (path == "{app}" || path.rfind("{app}\\", 0) == 0) return true;
  }
  return false;
}

std::string UpdateSession::DefaultAppFolder() const {
  return ExpandLeadingToken(data.header.DefaultAppPath, options.folders).value_or("");
}

std::string UpdateSession::UnusableBackupFolder() const {
  const std::string root = DefaultBackupRoot();
  const std::string home = ApplicationBackupFolder(root, data.header.ApplicationName);
  // The folder is reported unusable when there is no backup root or the folder cannot be created.
  return !root.empty() && platform::CreateFolders(home) ? std::string() : home;
}

int RuntimeHost::Ask(unsigned textId, const std::string& path, unsigned buttons) {
  return MessageBoxW(owner_, FormatText(textId, {path}).c_str(), LoadText(IDS_TITLE).c_str(),
                     buttons);
}

bool RuntimeHost::AskOverwrite(const std::string& path) {
  if (silent_) return false;
  return Ask(IDS_ASK_OVERWRITE, path, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool RuntimeHost::AskDeleteReadOnly(const std::string& path) {
  if (silent_) return false;
  return Ask(IDS_ASK_READ_ONLY, path, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

IApplyHost::InUseAnswer RuntimeHost::FileInUse(const std::string& path) {
  if (silent_) return InUseAnswer::kReplaceAtRestart;
  // Try Again retries and Continue skips. Cancel, or a box that fails to show, cancels.
  switch (Ask(IDS_FILE_IN_USE, path, MB_CANCELTRYCONTINUE | MB_ICONWARNING)) {
    case IDTRYAGAIN:
      return InUseAnswer::kRetry;
    case IDCONTINUE:
      return InUseAnswer::kSkip;
    default:
      return InUseAnswer::kCancel;
  }
}

bool RuntimeHost::RegisterServer(const std::string& path, bool registering, std::string& failure) {
  return RegisterComServer(path, registering, failure);
}

void RuntimeHost::Progress(std::size_t index, std::size_t count, const PatcherItemRecord& item) {
  if (progress_) progress_(index, count, item);
}

void ApplySession(UpdateSession& session, IApplyHost& host) {
  session.options.folders["{app}"] = session.appFolder;
  session.result = ApplyPatcher(*session.patcher, session.data, session.options, host);
  // The exit code is the applier's status as an integer, replacing the cancelled code the session
  // starts with.
  session.exitCode = static_cast<int>(session.result.status);
}

}  // namespace mw::runtime
