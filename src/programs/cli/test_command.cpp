// mwbuild test SET.pts: the consistency test, one line per item.
#include "core/engine/patch_engine.h"
#include "programs/cli/command.h"
#include "programs/cli/engine_console.h"

namespace mw::cli {
namespace {

ExitCode RunTest(CommandRun& run) {
  CPatchSet set;
  // A set that cannot be loaded refuses the command before the engine is built.
  if (!LoadPatchSetArgument(run, set)) return ExitCode::kRefused;
  ConsoleEngineEvents events(run.status);
  FlagPrompt prompt(false, run.err);
  CPatchEngine engine(set, events, prompt, run.Services().Settings());
  // Any file that is not available maps to kRefused, the exit code the summary gives as 1.
  return engine.TestFilesAvailability(false) ? ExitCode::kSuccess : ExitCode::kRefused;
}

const CommandRegistration kTest({
    .name = "test",
    .helpOrder = 25,
    .synopsis = "test SET.pts",
    .summary = "      Checks that every file the build needs is there: one line per item,\n"
               "      ending in OK or INVALID. Exit code 1 when any is missing.\n",
    .rules = {.options = {}, .positionalNames = {"SET.pts"}},
    .run = &RunTest,
});

}  // namespace
}  // namespace mw::cli
