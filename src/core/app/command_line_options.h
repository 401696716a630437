// What the builder's command line asks for at start-up, and how it is read.
#pragma once

#include <string>
#include <string_view>

namespace mw {

// Written once at start-up, read afterwards.
struct CommandLineOptions {
  std::string FileName;    // patch set to open; "" for none
  bool Build = false;      // run Build Patcher once at start-up
  bool Quit = false;       // end the program right after that build
  bool Minimized = false;  // start minimised, without the splash window
};

// Reads the options from a process's argument text (its command line without
// the program's name), split at "/" with "=" as the assignment (CCommandArgs,
// style 1). For each argument's value, trimmed, with one trailing and then one
// leading double quote removed, compared in lower case:
//   ends with ".pts"  FileName (a later one replaces an earlier one)
//   "build" or "b"    Build
//   "quit" or "q"     Quit
//   "min" or "m"      Minimized
// Anything else is ignored. Never throws: a failure is logged under
// "QvPatchManager.MMain.CheckCommandLine" and the options set before it stay.
CommandLineOptions CheckCommandLine(std::string_view argumentText);

// The same for this process's own argument text.
CommandLineOptions CheckCommandLine();

}  // namespace mw
