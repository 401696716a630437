// Helpers of the MwDiag.exe tests: starting the program, finding its
// windows, reading and photographing them, and preparing the machine (an
// installation of the suite, a system file made older than its minimum).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace mw::diag::test {

inline constexpr DWORD kPatience = 20000;      // ms for a window to appear
inline constexpr DWORD kRunPatience = 300000;  // ms for a whole run (it searches drive C:)

std::string ArtefactFolder();
std::string MwDiagPath();

// Polls until `found` gives a window, or `patience` runs out.
HWND WaitFor(const std::function<HWND()>& found, DWORD patience = kPatience);
// A visible top-level dialog of the process with the given owner and
// caption (nullptr: any caption).
HWND FindDialog(DWORD processId, HWND owner, const wchar_t* caption);
std::string WindowText(HWND window);
std::string ItemText(HWND dialog, int id);
void Photograph(HWND window, const std::string& name);

// Runs a program to its end with stdout and stderr into `output`; its exit
// code, or -1 when it did not start or end in time.
int RunProgram(const std::string& commandLine, std::string* output = nullptr,
               DWORD patience = kRunPatience);

// The report's lines without their time stamps (everything up to the first
// ": "), separators as they are.
std::vector<std::string> ReportLines(const std::string& report);
bool HasLine(const std::vector<std::string>& lines, const std::string& line);

// Removes every trace of an installation of the suite: the uninstall
// entries and the control library's registration.
void RemoveInstallation();
// Installs the suite as the installer would, into `folder`: the programs
// beside the runner, the uninstall entry, the control library registered
// with regsvr32.
void InstallSuite(const std::string& folder);

// Sets the file version recorded in a PE file's version resource.
bool SetFileVersion(const std::string& path, WORD a, WORD b, WORD c, WORD d);

}  // namespace mw::diag::test
