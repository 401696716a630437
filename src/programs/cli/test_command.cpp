// mwbuild test SET.pts: the consistency test, one line per item.
#include "core/engine/patch_engine.h"
#include "platform/file_system.h"
#include "programs/cli/command.h"
#include "programs/cli/engine_console.h"
#include "programs/cli/system_console.h"

namespace mw::cli {
namespace {

ExitCode RunTest(CommandRun& run) {
  CPatchSet set;
  set.PathFileName = FullPathFromArgument(run.arguments.positional[0]);
  if (!platform::FileExists(set.PathFileName) || !set.LoadFromFile()) {
    run.Error("refused: " + run.arguments.positional[0] + " cannot be read as a patch set");
    return ExitCode::kRefused;
  }
  ConsoleEngineEvents events(run.status);
  FlagPrompt prompt(false, run.err);
  CPatchEngine engine(set, events, prompt, run.Services().Settings());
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
