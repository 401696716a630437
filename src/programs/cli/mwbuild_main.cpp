// mwbuild: the headless front end of the patcher builder, for build servers
// and scripts. The commands are in the *_command.cpp files beside this one.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "platform/command_line.h"
#include "programs/cli/command.h"
#include "programs/cli/system_console.h"

int main(int argc, char** argv) {
  using mw::cli::ExitCode;
  mw::SetProgramName("mwbuild");
  mw::platform::UseUtf8ConsoleOutput();
  const std::vector<std::string> arguments = mw::platform::ProgramArguments(argc, argv);
  // With no arguments the help goes to stderr with kBadCommandLine, while an explicit help request
  // writes it to stdout with success.
  if (arguments.empty()) {
    std::cerr << mw::cli::UsageText();
    return static_cast<int>(ExitCode::kBadCommandLine);
  }
  const std::string& command = arguments[0];
  // These are recognised only in the command position; after a command name they go to that
  // command's parser.
  if (command == "--help" || command == "-h" || command == "/?" || command == "help") {
    std::cout << mw::cli::UsageText();
    return static_cast<int>(ExitCode::kSuccess);
  }
  if (command == "--version") {
    std::cout << "mwbuild " << MW_VERSION << "\n";
    return static_cast<int>(ExitCode::kSuccess);
  }
  const mw::cli::CommandDefinition* definition = mw::cli::FindCommand(command);
  if (!definition) {
    std::cerr << "mwbuild: unknown command '" << command << "'\n\n" << mw::cli::UsageText();
    return static_cast<int>(ExitCode::kBadCommandLine);
  }
  // The command name is dropped, so the command's rules see only its own arguments.
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  // The terminal test is made on standard output, where the status lines and the indicator are
  // written.
  return static_cast<int>(mw::cli::RunCommand(*definition, rest, std::cout, std::cerr,
                                              mw::cli::StandardOutputIsTerminal()));
}
