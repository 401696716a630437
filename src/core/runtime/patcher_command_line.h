// The patcher's own command line: unattended mode for administrators and
// scripts.
//
//   /S            no window: apply with the header's options, answer every
//                 question with the safe choice
//   /D=<folder>   the application's folder ({app}); quotes around the folder
//                 are optional, and an unquoted folder may hold blanks when
//                 /D= comes last
//   /LOG=<file>   write the log to this file
//   /?            show the usage text
//
// Switches are matched without regard to case.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

struct PatcherCommandLine {
  bool silent = false;
  bool showUsage = false;
  std::optional<std::string> appFolder;
  std::optional<std::string> logFile;
  // Set, with the offending argument, when the line cannot be understood;
  // the patcher then shows the usage text and does nothing else.
  std::string unknownArgument;
};

// Splits the argument text (the command line after the program's name) the
// way Windows programs read their arguments: blanks separate, double quotes
// group and are removed, also in the middle of an argument (/D="C:\My App").
std::vector<std::string> SplitPatcherArguments(std::string_view text);

PatcherCommandLine ParsePatcherCommandLine(std::string_view argumentText);

// The text with %1, %2, ... replaced by the values, in any order and as often
// as they occur; "%%" stands for one "%". Used for the translated messages,
// whose word order differs between languages.
std::string FillPlaceholders(std::string_view text,
                             std::initializer_list<std::string_view> values);

}  // namespace mw
