/*
 * Reads and writes the patch compiler's command line. ParseCompilerCommand turns the arguments
 * after the program name into a mode and three file names. BuilderCompilerCommandLine writes the
 * form the builder uses, and CompilerUsageText describes every form.
 */
#include "core/delta/compiler_command.h"

namespace mw::delta {

CompilerCommand ParseCompilerCommand(const std::vector<std::string>& arguments) {
  CompilerCommand command;
  // Help needs exactly one argument; a help flag among others falls through to the usage error.
  if (arguments.size() == 1 &&
      (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "/?")) {
    command.mode = CompilerMode::kHelp;
    return command;
  }
  // Any other count, or an empty argument, leaves the mode at kUsageError.
  if (arguments.size() != 4) return command;
  for (const std::string& argument : arguments) {
    if (argument.empty()) return command;
  }
  // The guard word is checked first, so "--diff a b" followed by it is a builder diff whose old
  // file is named "--diff".
  if (arguments[3] == kCompilerGuardWord) {
    command = {CompilerMode::kBuilderDiff, arguments[0], arguments[1], arguments[2]};
  } else if (arguments[0] == "--diff") {
    command = {CompilerMode::kDiff, arguments[1], arguments[2], arguments[3]};
  } else if (arguments[0] == "--apply") {
    command = {CompilerMode::kApply, arguments[1], arguments[2], arguments[3]};
  }
  return command;
}

std::string BuilderCompilerCommandLine(const std::string& compilerPath, const std::string& oldFile,
                                       const std::string& newFile, const std::string& outputFile) {
  return compilerPath + " \"" + oldFile + "\" \"" + newFile + "\" \"" + outputFile + "\" " +
         kCompilerGuardWord;
}

std::string CompilerUsageText(const std::string& programName) {
  return "Usage:\n"
         "  " +
         programName +
         " --diff OLD NEW PATCH     write the patch that turns OLD into NEW\n"
         "  " +
         programName +
         " --apply OLD PATCH NEW    rebuild NEW from OLD and PATCH; refuses an OLD\n"
         "                                      the patch was not made for, verifies NEW\n"
         "  " +
         programName +
         " --help                   show this text\n"
         "\n"
         "The patcher builder calls it as " +
         programName +
         " \"OLD\" \"NEW\" \"PATCH\" <guard word>.\n"
         "On any failure no output file is left behind.\n"
         "Exit codes: 0 success, 1 failure, 2 bad command line.\n";
}

}  // namespace mw::delta
