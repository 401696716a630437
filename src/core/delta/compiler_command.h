// The patch compiler's command line, shared by the builder (which writes it)
// and the compiler (which reads it).
//
//   QvPC "OLD" "NEW" "OUT" <guard word>    the builder's call: diff OLD to NEW;
//                                           on failure OUT is deleted
//   QvPC --diff OLD NEW OUT                 diff for people and scripts
//   QvPC --apply OLD PATCH OUT              rebuild NEW from OLD and a patch
//   QvPC --help
#pragma once

#include <string>
#include <vector>

namespace mw::delta {

// Tells the compiler that the builder is calling: letters only, the same in
// every run.
inline constexpr char kCompilerGuardWord[] = "MendwellCompile";

enum class CompilerMode { kBuilderDiff, kDiff, kApply, kHelp, kUsageError };

struct CompilerCommand {
  CompilerMode mode = CompilerMode::kUsageError;
  std::string first;   // the old file
  std::string second;  // the new file, or the patch for kApply
  std::string output;
};

// Reads the arguments after the program name (already unquoted by the C runtime).
CompilerCommand ParseCompilerCommand(const std::vector<std::string>& arguments);

// The builder's command line for one item: the compiler's path, then the
// three files in double quotes and the guard word, separated by single blanks.
std::string BuilderCompilerCommandLine(const std::string& compilerPath, const std::string& oldFile,
                                       const std::string& newFile, const std::string& outputFile);

// The usage text, naming the program as `programName`.
std::string CompilerUsageText(const std::string& programName);

}  // namespace mw::delta
