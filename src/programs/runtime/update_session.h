// One run of the patcher: what it read from its own file, the user's choices
// and the outcome. Shared by the unattended run and the wizard's pages.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/common/function_ref.h"
#include "core/engine/patch_applier.h"
#include "core/engine/patcher_format.h"
#include "platform/file_stream.h"

namespace mw::runtime {

// Exit codes beyond the applier's: nothing was done in either case.
inline constexpr int kExitBadCommandLine = 5;
inline constexpr int kExitCancelled = 6;

struct UpdateSession {
  std::string patcherPath;
  PatcherData data;
  std::unique_ptr<platform::FileSource> patcher;  // item data is read from here
  ApplyOptions options;                           // folders include {app} once chosen
  std::string appFolder;
  bool silent = false;
  ApplyResult result;
  int exitCode = kExitCancelled;

  // True when some item is placed under {app} (or the set asks for the
  // folder), so that the user has to confirm which copy to update.
  bool NeedsAppFolder() const;
  // The patch set's default folder with its token resolved ("" if it cannot be).
  std::string DefaultAppFolder() const;
  // "" when the application's backups folder exists or can be made now;
  // otherwise that folder, which the user is told of: the run then keeps no
  // backups.
  std::string UnusableBackupFolder() const;
};

// The applier's questions and registration for the runtime: message boxes
// owned by `owner`, or in unattended mode the safe answers (keep existing
// files, replace files in use at the next restart).
class RuntimeHost final : public IApplyHost {
 public:
  using ProgressHandler = FunctionRef<void(std::size_t, std::size_t, const PatcherItemRecord&)>;

  RuntimeHost(HWND owner, bool silent, ProgressHandler progress)
      : owner_(owner), silent_(silent), progress_(progress) {}

  bool AskOverwrite(const std::string& path) override;
  bool AskDeleteReadOnly(const std::string& path) override;
  InUseAnswer FileInUse(const std::string& path) override;
  bool RegisterServer(const std::string& path, bool registering, std::string& failure) override;
  void Progress(std::size_t index, std::size_t count, const PatcherItemRecord& item) override;

 private:
  int Ask(unsigned textId, const std::string& path, unsigned buttons);

  HWND owner_;
  bool silent_;
  ProgressHandler progress_;
};

// Applies the session's items and sets its result and exit code.
void ApplySession(UpdateSession& session, IApplyHost& host);

}  // namespace mw::runtime
