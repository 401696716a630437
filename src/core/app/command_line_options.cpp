/*
 * Turns the builder's argument text into start-up options. CCommandArgs splits the text into
 * arguments, and each value is matched in lower case against a .pts name or the build, quit and
 * min switches. Every step runs inside a ProcedureTrap, so a step that fails leaves the options
 * that earlier steps set.
 */
#include "core/app/command_line_options.h"

#include "core/common/command_args.h"
#include "core/common/strings.h"
#include "core/common/trap.h"
#include "platform/command_line.h"

namespace mw {

namespace {
void ApplyArgument(std::string_view value, CommandLineOptions& options) {
  std::string_view argument = TrimBlanks(value);
  // Only the matching uses lower case; FileName keeps the original text, so the argument
  // "C:\Sets\My.PTS" is stored as C:\Sets\My.PTS.
  if (argument.ends_with('"')) argument.remove_suffix(1);
  if (argument.starts_with('"')) argument.remove_prefix(1);
  const std::string lower = ToLower(argument);
  if (lower.ends_with(".pts")) {
    options.FileName = std::string(argument);
  } else if (lower == "build" || lower == "b") {
    options.Build = true;
  } else if (lower == "quit" || lower == "q") {
    options.Quit = true;
  } else if (lower == "min" || lower == "m") {
    options.Minimized = true;
  }
}
}  // namespace

CommandLineOptions CheckCommandLine(std::string_view argumentText) {
  CommandLineOptions options;
  ProcedureTrap trap("MMain", "CheckCommandLine");
  CCommandArgs args;
  trap.Step([&] { args.Init(CommandLineFromArgumentText(argumentText), 1, "/", "="); });
  int count = 0;
  trap.Step([&] { count = args.Count(); });
  // Arguments are numbered from 1 to Count inclusive.
  for (int position = 1; position <= count; ++position) {
    trap.Step([&] { ApplyArgument(args.Value(position), options); });
  }
  return options;
}

CommandLineOptions CheckCommandLine() {
  std::string argumentText;
  {
    ProcedureTrap trap("MMain", "CheckCommandLine");
    trap.Step([&] { argumentText = platform::ProcessArgumentText(); });
  }
  return CheckCommandLine(argumentText);
}

}  // namespace mw
