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

}  // namespace mw::builder
