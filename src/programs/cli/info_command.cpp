// mwbuild info PATCHER.exe: the header and items of a built patcher.
#include <ostream>

#include "core/cli/patcher_info.h"
#include "core/common/error.h"
#include "core/engine/patcher_reader.h"
#include "programs/cli/command.h"
#include "programs/cli/system_console.h"

namespace mw::cli {
namespace {

ExitCode RunInfo(CommandRun& run) {
  // The services are opened before the patcher is read, so a failure that is not a CError can
  // still be logged by RunCommand.
  run.Services();
  const std::string patcher = FullPathFromArgument(run.arguments.positional[0]);
  PatcherData data;
  try {
    data = ReadPatcherFile(patcher);
  } catch (const CError& error) {
    run.Error("refused " + run.arguments.positional[0] + ": " + error.Description());
    return ExitCode::kRefused;
  }
  // The patcher is shown by the argument as typed, not by its full path.
  run.out << "Patcher:         " << run.arguments.positional[0] << "\n" << DescribePatcher(data);
  run.out.flush();
  return ExitCode::kSuccess;
}

const CommandRegistration kInfo({
    .name = "info",
    .helpOrder = 30,
    .synopsis = "info PATCHER.exe",
    .summary = "      Shows the header and the items of a built patcher after checking its\n"
               "      data and checksum; a damaged patcher is refused.\n",
    .rules = {.options = {}, .positionalNames = {"PATCHER.exe"}},
    .run = &RunInfo,
});

}  // namespace
}  // namespace mw::cli
