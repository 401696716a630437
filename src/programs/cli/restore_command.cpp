// mwbuild restore --folder {app}=DIR ...: undoes an update that was
// interrupted in these folders, from its journal, and applies nothing.
#include "core/engine/patch_applier.h"
#include "programs/cli/apply_console.h"
#include "programs/cli/command.h"

namespace mw::cli {
namespace {

ExitCode RunRestore(CommandRun& run) {
  run.Services();
  // A missing or unusable set of --folder options refuses the command before any file is touched.
  const std::optional<FolderMap> folders = FoldersFromOptions(run);
  if (!folders) return ExitCode::kRefused;
  // Files found in use are answered with cancel.
  ConsoleApplyHost host(run.status, false, IApplyHost::InUseAnswer::kCancel);
  std::string logFile;
  // --log is optional; without it logFile stays empty, and a relative path is resolved against the
  // current folder.
  if (const auto log = run.arguments.Value("log")) logFile = FullPathFromArgument(*log);
  RecoveryResult result;
  {
    // The apartment lives only for the restore call; it is left before any result is printed.
    const ComApartment apartment;
    result = RestoreInterruptedUpdate(*folders, host, logFile);
  }
  // A busy result takes the refused exit code with a "refused:" prefix, unlike a restore that ran
  // but could not put everything back, which is a failure.
  if (result.busy) {
    run.Error("refused: " + result.message);
    return ExitCode::kRefused;
  }
  if (!result.restoredAll) {
    run.Error(result.message);
    return ExitCode::kFailed;
  }
  // A full restore with an empty message prints a fixed line instead.
  run.status.Line(result.message.empty() ? "No interrupted update was found." : result.message);
  return ExitCode::kSuccess;
}

const CommandRegistration kRestore({
    .name = "restore",
    .helpOrder = 45,
    .synopsis = "restore --folder {app}=DIR [--folder {token}=DIR ...] [--log FILE]",
    .summary = "      Undoes an update that was interrupted (killed, or cut by a power\n"
               "      failure) in these folders, from the journal it keeps in the folder of\n"
               "      {app}: every file it had changed or removed is put back and its\n"
               "      temporary files are deleted. Applying a patcher does this first.\n"
               "      --log FILE   write what was restored to FILE\n",
    .rules = {.options = {{"folder", true, true}, {"log", true, false}}, .positionalNames = {}},
    .run = &RunRestore,
});

}  // namespace
}  // namespace mw::cli
