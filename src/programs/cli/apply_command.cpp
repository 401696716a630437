// mwbuild apply PATCHER.exe --folder {app}=DIR ...: the portable applier. It
// does what the patcher does unattended, with the folders given on the
// command line and the questions answered by options.
#include <algorithm>
#include <optional>
#include <ostream>

#include "core/common/error.h"
#include "core/engine/patch_applier.h"
#include "core/engine/patcher_reader.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "programs/cli/apply_console.h"
#include "programs/cli/command.h"
#include "programs/cli/system_console.h"

namespace mw::cli {
namespace {

using InUseAnswer = IApplyHost::InUseAnswer;

// With no --in-use the answer is cancel. "restart" maps to kReplaceAtRestart, and any other text
// is a usage error.
InUseAnswer InUseOption(const ParsedArguments& arguments) {
  const std::string value = arguments.Value("in-use").value_or("cancel");
  if (value == "cancel") return InUseAnswer::kCancel;
  if (value == "skip") return InUseAnswer::kSkip;
  if (value == "restart") return InUseAnswer::kReplaceAtRestart;
  throw UsageError("--in-use takes cancel, skip or restart, not '" + value + "'");
}

}  // namespace

// Each path is made full before the check for the folder. A bad or repeated token is a usage
// error, but a folder that does not exist only refuses. The caller turns nullopt into kRefused
// without printing anything more.
std::optional<FolderMap> FoldersFromOptions(CommandRun& run) {
  const std::vector<std::string> given = run.arguments.Values("folder");
  if (given.empty()) throw UsageError("no --folder is given; at least {app}=DIR is needed");
  FolderMap folders;
  for (const std::string& text : given) {
    const auto [token, folder] = ParseFolderAssignment(text);
    // A repeated token is refused even when both --folder options name the same folder.
    if (folders.count(token)) throw UsageError("the folder for " + token + " is given twice");
    const std::string full = FullPathFromArgument(folder);
    if (!platform::FolderExists(full)) {
      run.Error("refused: the folder " + folder + " given for " + token + " does not exist");
      return std::nullopt;
    }
    folders[token] = full;
  }
  return folders;
}

namespace {

ExitCode RunApply(CommandRun& run) {
  // The --in-use value is read first, so a wrong value fails as a usage error before any folder or
  // patcher is looked at.
  const InUseAnswer inUse = InUseOption(run.arguments);
  run.Services();
  const std::optional<FolderMap> folders = FoldersFromOptions(run);
  if (!folders) return ExitCode::kRefused;

  // Messages quote the argument as it was typed; the full path is used only for reading.
  const std::string& named = run.arguments.positional[0];
  const std::string patcherPath = FullPathFromArgument(named);
  PatcherData data;
  std::unique_ptr<platform::FileSource> patcher;
  try {
    // The patcher's records are read first, then the file is opened again for its contents. A
    // CError from either step refuses the command, and nothing has been written by then.
    data = ReadPatcherFile(patcherPath);
    patcher = platform::FileSource::Open(patcherPath);
  } catch (const CError& error) {
    run.Error("refused " + named + ": " + error.Description());
    return ExitCode::kRefused;
  }

  ApplyOptions options;
  options.folders = *folders;
  // Backups need both the patcher's setting and no --no-backup. A log needs either the patcher's
  // setting or --log, which can also name the file.
  options.createBackups = data.header.CreateBackupsCheckboxSet && !run.arguments.Has("no-backup");
  options.writeLog = data.header.CreateLogCheckboxSet || run.arguments.Has("log");
  if (const auto log = run.arguments.Value("log")) options.logFile = FullPathFromArgument(*log);

  run.status.Line("Updating " + data.header.ApplicationName + " from " +
                  OldVersionsText(data.header) + " to " + data.header.NewVersionName + " (" +
                  std::to_string(data.items.size()) + " items)");
  // The host answers every question from --yes and the --in-use choice, without asking the user.
  ConsoleApplyHost host(run.status, run.arguments.Has("yes"), inUse);
  ApplyResult result;
  {
    // The COM apartment exists only while the patcher is applied, which is when RegisterServer may
    // run.
    const ComApartment apartment;
    result = ApplyPatcher(*patcher, data, options, host);
  }
  // A recovery message, from undoing an interrupted update, comes before the item lines.
  if (!result.recovery.empty()) run.status.Line(result.recovery);
  for (const ItemResult& item : result.items) {
    std::string outcome = ItemOutcomeName(item.outcome);
    // Outcome names are padded to 16 characters so that the destinations line up: a 7-letter name
    // gets 9 spaces, and a longer name is kept whole.
    outcome.resize(std::max<std::size_t>(outcome.size(), 16), ' ');
    run.status.Line("  " + outcome + " " + item.destination +
                    (item.message.empty() ? "" : ": " + item.message));
  }
  run.status.Line(result.message);
  if (!result.backupFolder.empty()) {
    run.status.Line("Backup copies: " + platform::ToNativePath(result.backupFolder));
  }
  if (!result.logFile.empty()) run.status.Line("Log: " + platform::ToNativePath(result.logFile));
  // The exit code is the number of the result's status, so it matches the patcher's own codes.
  return static_cast<ExitCode>(static_cast<int>(result.status));
}

// Ties the name apply, its help text and its option rules to RunApply.
const CommandRegistration kApply({
    .name = "apply",
    .helpOrder = 40,
    .synopsis = "apply PATCHER.exe --folder {app}=DIR [--folder {token}=DIR ...]\n"
                "          [--no-backup] [--log FILE] [--yes] [--in-use cancel|skip|restart]",
    .summary = "      Applies a patcher's items here, as the patcher would unattended. Each\n"
               "      folder token its items use needs a --folder; an item whose token has\n"
               "      none is refused, and so is the whole update unless the patcher allows\n"
               "      partial updates. Old files are checked before anything is written.\n"
               "      An update that was interrupted in these folders is undone first.\n"
               "      --no-backup  keep no backup copies (the patcher's setting otherwise)\n"
               "      --log FILE   write the update's log to FILE\n"
               "      --yes        overwrite existing files and delete read-only files when\n"
               "                   asked (without it they are kept)\n"
               "      --in-use     what to do with a file in use: cancel the update (the\n"
               "                   default), skip the file, or replace it at the next restart\n"
               "      Exit codes are the patcher's own (see below).\n",
    .rules = {.options = {{"folder", true, true},
                          {"no-backup", false, false},
                          {"log", true, false},
                          {"yes", false, false},
                          {"in-use", true, false}},
              .positionalNames = {"PATCHER.exe"}},
    .run = &RunApply,
});

}  // namespace
}  // namespace mw::cli
