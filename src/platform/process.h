// The process seam: start a program directly (never through a shell), wait
// for it without a time limit and learn how it ended; and hand a folder to the
// desktop's shell.
//
// Windows: CreateProcessA with the given window state, normal priority and no
// inherited handles. POSIX: fork and exec with the arguments split from the
// argument text by the Windows rules (SplitArgumentText), every descriptor
// above stderr closed in the child; the window state means nothing there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mw::platform {

enum class WindowShow { kHidden, kNormal };

struct ProgramLaunch {
  std::string program;       // full path, either path form
  std::string argumentText;  // what follows the program on its command line
  std::string startFolder;   // empty: the caller's current folder
  WindowShow show = WindowShow::kNormal;
};

enum class LaunchFailure {
  kNone,
  kProgramNotFound,  // no file at the program's path
  kCannotCreate,     // the system refused to start it
};

struct LaunchOutcome {
  LaunchFailure failure = LaunchFailure::kNone;
  int exitCode = 0;  // valid when failure is kNone; a crash is a non-zero code
};

// Starts the program, waits until it ends and closes everything it opened.
// The child's command line is the program path (in double quotes when it
// holds a blank), one blank and the argument text.
LaunchOutcome RunProgramAndWait(const ProgramLaunch& launch);

// The file name of one of the suite's programs on this system: "QvPC.exe" on
// Windows, "QvPC" on POSIX.
std::string ExecutableFileName(std::string_view baseName);

// Asks the desktop to open a folder in a normal window and returns the
// shell's result code as Windows gives it (above 32: success; 2, 3, 5, 8, 11,
// 26 to 32: the errors of ShellExecute). POSIX hands the folder to xdg-open
// without waiting; a missing folder is 3, a missing xdg-open 31.
int ShellOpenFolder(const std::string& folder);

}  // namespace mw::platform
