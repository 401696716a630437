// CShell: starting a program and waiting for it, and opening a folder in the
// desktop's shell.
//
// Errors (CError, source "<program>.CShell"):
//   0x80044679 "File not found"            LaunchProgram: no program file;
//                                          OpenFolder: shell result 2 or 5
//   0x8004467A "Path not found"            OpenFolder: 3
//   0x8004467C "Out of memory"             OpenFolder: 8
//   0x8004467D "DLL not found"             OpenFolder: 32
//   0x8004467E "A sharing violation occurred"            26
//   0x8004467F "Incomplete or invalid file association"  27
//   0x80044680 "DDE timeout"                             28
//   0x80044681 "DDE transaction failed"                  29
//   0x80044682 "DDE busy"                                30
//   0x80044683 "No association for file extension"      31
//   0x80044684 "Invalid EXE file or error in EXE image"  11
//   0x80044685 "Cannot create process"     LaunchProgram: the system refused it
//   0x80044687 "CShell component failure"  anything else
#pragma once

#include <string>

#include "platform/process.h"

namespace mw {

// Starting a program and waiting for it: CShell does it for real, tests
// record what would have been started.
class IProgramLauncher {
 public:
  virtual ~IProgramLauncher() = default;
  // Starts program with the argument text (its command line is the program,
  // one blank and the text) in startFolder ("" keeps the current folder) with
  // the given window state, waits without a time limit until it ends, and
  // returns its exit code. Raises the errors of CShell.
  virtual int LaunchProgram(const std::string& program, const std::string& arguments,
                            const std::string& startFolder, platform::WindowShow show) = 0;
};

class CShell : public IProgramLauncher {
 public:
  int LaunchProgram(const std::string& program, const std::string& arguments,
                    const std::string& startFolder, platform::WindowShow show) override;
  void OpenFolder(const std::string& folder);
};

}  // namespace mw
