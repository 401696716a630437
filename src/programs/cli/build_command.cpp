// mwbuild build SET.pts [--output FILE] [--yes]: the patcher of a patch set,
// built as the builder's Build Patcher command builds it.
#include "core/engine/patch_engine.h"
#include "platform/file_system.h"
#include "programs/cli/command.h"
#include "programs/cli/engine_console.h"
#include "programs/cli/system_console.h"

namespace mw::cli {
namespace {

ExitCode RunBuild(CommandRun& run) {
  CPatchSet set;
  if (!LoadPatchSetArgument(run, set)) return ExitCode::kRefused;
  if (const auto output = run.arguments.Value("output")) {
    set.OutputFile = FullPathFromArgument(*output);
  }
  ConsoleEngineEvents events(run.status);
  FlagPrompt prompt(run.arguments.Has("yes"), run.err);
  CPatchEngine engine(set, events, prompt, run.Services().Settings());
  std::string outputFile = set.OutputFile;
  if (engine.BuildPatcher(outputFile)) {
    run.status.Line("Patcher: " + platform::ToNativePath(outputFile));
    return ExitCode::kSuccess;
  }
  if (prompt.Declined()) {
    run.Error("refused: " + platform::ToNativePath(outputFile) +
              " exists already and is kept (--yes replaces it)");
    return ExitCode::kRefused;
  }
  // The build checks the files first and writes nothing when one is missing.
  if (!engine.TestFilesAvailability(true)) {
    run.Error("refused: the patch set's files are not all there (mwbuild test lists them)");
    return ExitCode::kRefused;
  }
  run.Error("the build failed; no patcher was written");
  return ExitCode::kFailed;
}

const CommandRegistration kBuild({
    .name = "build",
    .helpOrder = 20,
    .synopsis = "build SET.pts [--output FILE] [--yes]",
    .summary = "      Builds the patch set's patcher: its files are checked first, then the\n"
               "      patch compiler runs once for every added or updated file.\n"
               "      --output FILE  the patcher to write (the set's own output file\n"
               "                     otherwise; a bare name goes beside the set)\n"
               "      --yes          replace an existing patcher (without it, it is kept)\n",
    .rules = {.options = {{"output", true, false}, {"yes", false, false}},
              .positionalNames = {"SET.pts"}},
    .run = &RunBuild,
});

}  // namespace
}  // namespace mw::cli
