// QvPC: the patch compiler. The builder runs it once per add or update item;
// people and scripts use its --diff and --apply modes.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/delta/compiler_command.h"
#include "platform/command_line.h"
#include "platform/delta_files.h"
#include "platform/file_system.h"

namespace {

enum ExitCode { kSuccess = 0, kFailure = 1, kUsage = 2 };

int Run(const mw::delta::CompilerCommand& command) {
  using mw::delta::CompilerMode;
  try {
    if (command.mode == CompilerMode::kApply) {
      mw::platform::ApplyFiles(command.first, command.second, command.output);
    } else {
      mw::platform::DiffFiles(command.first, command.second, command.output);
    }
    return kSuccess;
  } catch (...) {
    const mw::FailureInfo failure = mw::DescribeException(std::current_exception());
    std::fprintf(stderr, "%s: %s\n", mw::ProgramName().c_str(), failure.description.c_str());
  }
  // The builder reserved the output file before the call and reads a missing
  // one as "no data"; an empty or partial one would be taken as the data.
  if (command.mode == CompilerMode::kBuilderDiff) mw::platform::RemoveFile(command.output);
  return kFailure;
}

}  // namespace

int main(int argc, char** argv) {
  mw::SetProgramName("QvPC");
  mw::platform::UseUtf8ConsoleOutput();
  const std::vector<std::string> arguments = mw::platform::ProgramArguments(argc, argv);
  const mw::delta::CompilerCommand command = mw::delta::ParseCompilerCommand(arguments);
  switch (command.mode) {
    case mw::delta::CompilerMode::kHelp:
      std::fputs(mw::delta::CompilerUsageText("QvPC").c_str(), stdout);
      return kSuccess;
    case mw::delta::CompilerMode::kUsageError:
      std::fputs(mw::delta::CompilerUsageText("QvPC").c_str(), stderr);
      return kUsage;
    default:
      return Run(command);
  }
}
