// MMain: the builder's start-up. Main prepares the process, reads the
// command line, shows the splash window, creates the application-wide
// objects and the main window FPatchCreator, and runs the message loop until
// the window closes.
#pragma once

#include <string>

namespace mw::builder {

// The whole program: returns its exit code (0, or the code of an unattended
// build that failed, see UnattendedExitCode). argumentText: the command line
// without the program's name.
int Main(const std::string& argumentText);

// Registers the common-control window classes (InitCommonControlsEx with
// the classes 0x1FFF). Failures are logged under "QvPatchManager.MMain.InitCC".
void InitCC();

// The process's argument text when every character of it exists in the
// ANSI code page; nullopt otherwise (a file name written with such
// characters would name another file once narrowed).
bool ArgumentTextIsExact(std::string& argumentText);

}  // namespace mw::builder
