/*
 * Keeps every command definition in one registry, filled by CommandRegistration objects during
 * static initialisation, and serves it to the dispatcher. Commands returns pointers sorted by
 * helpOrder, FindCommand looks one up by name, and UsageText assembles the help from them.
 * RunCommand parses a command's arguments against its rules, builds the CommandRun the command
 * works with, calls its run function and turns escaping exceptions into exit codes. The pointers
 * handed out point into the registry's vector, so they stay valid only while no further
 * registration is added.
 */
#include <algorithm>
#include <ostream>

#include "core/common/error.h"
#include "core/common/trap.h"
#include "programs/cli/command.h"
#include "programs/cli/system_console.h"

namespace mw::cli {

namespace {

// Function-local, so that registrations from other files' static objects
// always find it constructed.
std::vector<CommandDefinition>& Registry() {
  static std::vector<CommandDefinition> commands;
  return commands;
}

}  // namespace

CommandRun::CommandRun(ParsedArguments parsed, std::ostream& outStream, std::ostream& errStream,
                       bool terminal)
    : arguments(std::move(parsed)),
      status(outStream, terminal, TerminalColumns() - 1),
      out(outStream),
      err(errStream) {}

ProgramServices& CommandRun::Services() {
  // Created on the first call only; later calls return the same instance, so it lives as long as
  // the CommandRun.
  if (!services_) services_ = std::make_unique<ProgramServices>(err);
  return *services_;
}

void CommandRun::Error(const std::string& message) {
  // The indicator is wiped first so the message starts on a line of its own instead of after a
  // half-drawn progress line.
  status.ClearIndicator();
  err << ProgramName() << ": " << message << std::endl;
}

CommandRegistration::CommandRegistration(CommandDefinition definition) {
  Registry().push_back(std::move(definition));
}

std::vector<const CommandDefinition*> Commands() {
  std::vector<const CommandDefinition*> commands;
  for (const CommandDefinition& command : Registry()) commands.push_back(&command);
  // Stable, so commands with equal helpOrder keep registration order, which across source files
  // follows the unspecified order of static initialisation.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const CommandDefinition* a, const CommandDefinition* b) {
                     return a->helpOrder < b->helpOrder;
                   });
  return commands;
}

const CommandDefinition* FindCommand(const std::string& name) {
  for (const CommandDefinition& command : Registry()) {
    // The first definition with the name wins when two commands register the same name.
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::string UsageText() {
  std::string text =
      "Usage: mwbuild <command> [arguments]\n"
      "\n"
      "Builds, inspects and applies Mendwell patchers without the builder's window.\n"
      "Paths may be relative to the current folder. Questions are answered by\n"
      "options; without one the safe answer is taken and nothing is overwritten.\n"
      "\n"
      "Commands:\n";
  for (const CommandDefinition* command : Commands()) {
    text += "  mwbuild " + command->synopsis + "\n" + command->summary + "\n";
  }
  text +=
      "Options:\n"
      "  --help      show this text and exit\n"
      "  --version   show the version and exit\n"
      "\n"
      "Exit codes:\n";
  text += ExitCodeTable();
  return text;
}

ExitCode RunCommand(const CommandDefinition& command, const std::vector<std::string>& arguments,
                    std::ostream& out, std::ostream& err, bool terminal) {
  ParsedArguments parsed;
  try {
    parsed = ParseArguments(arguments, command.rules);
  } catch (const UsageError& error) {
    // For example "mwbuild info: <reason>", then "Usage: mwbuild info PATCHER.exe" on the next
    // line.
    err << ProgramName() << " " << command.name << ": " << error.what() << "\nUsage: mwbuild "
        << command.synopsis << "\n";
    return ExitCode::kBadCommandLine;
  }
  CommandRun run(std::move(parsed), out, err, terminal);
  ExitCode code = ExitCode::kFailed;
  try {
    code = command.run(run);
  } catch (const UsageError& error) {
    // Some arguments can only be judged once the command runs (a folder token).
    run.Error(command.name + ": " + error.what());
    code = ExitCode::kBadCommandLine;
  } catch (...) {
    // A failure no step of the command expected: it goes to the error log
    // under the command's name, as the builder's procedures log theirs.
    run.Services();
    ProcedureTrap trap("MMwBuild", command.name);
    trap.LogCurrentException(0);
    run.Error(command.name + " failed: " + DescribeException(std::current_exception()).description +
              " (logged in " + run.Services().LogPath() + ")");
    code = ExitCode::kFailed;
  }
  // Runs after every outcome of the command, so the indicator never stays on screen when the
  // program returns.
  run.status.ClearIndicator();
  return code;
}

}  // namespace mw::cli
