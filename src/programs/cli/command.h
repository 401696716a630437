// The commands of mwbuild. Each command lives in its own <name>_command.cpp,
// which defines its run function and registers it with a static
// CommandRegistration; the dispatcher (mwbuild_main.cpp) and --help find it
// through the registry. Adding a command is adding such a file.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/cli/cli_arguments.h"
#include "core/cli/console_status.h"
#include "core/cli/exit_codes.h"
#include "programs/cli/program_services.h"

namespace mw::cli {

// What a running command works with.
class CommandRun {
 public:
  CommandRun(ParsedArguments arguments, std::ostream& out, std::ostream& err, bool terminal);

  ParsedArguments arguments;
  ConsoleStatus status;  // status lines and the progress indicator, on `out`
  std::ostream& out;
  std::ostream& err;

  // The settings store and the error log, opened on first use; a command
  // opens them where it can fail.
  ProgramServices& Services();

  // "mwbuild: <message>" on the error stream, after wiping the indicator.
  void Error(const std::string& message);

 private:
  std::unique_ptr<ProgramServices> services_;
};

struct CommandDefinition {
  std::string name;      // "info"
  int helpOrder = 0;     // position in --help, lowest first
  std::string synopsis;  // "info PATCHER.exe"
  std::string summary;   // what the command does, lines ending with '\n', for --help
  ArgumentRules rules;
  ExitCode (*run)(CommandRun& run) = nullptr;
};

// Registers a command at start-up; define one at namespace scope.
class CommandRegistration {
 public:
  explicit CommandRegistration(CommandDefinition definition);
};

// Every registered command, in help order.
std::vector<const CommandDefinition*> Commands();
const CommandDefinition* FindCommand(const std::string& name);

// The whole --help text.
std::string UsageText();

// Runs a command on the arguments that follow its name. Parses them (a bad
// command line is reported and gives kBadCommandLine) and runs the command
// under the trap "QvPatchManager.MMwBuild.<name>": a failure that escapes it
// is logged and gives kFailed.
ExitCode RunCommand(const CommandDefinition& command, const std::vector<std::string>& arguments,
                    std::ostream& out, std::ostream& err, bool terminal);

}  // namespace mw::cli
