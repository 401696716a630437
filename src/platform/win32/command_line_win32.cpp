/*
 * Takes the arguments from the process's wide command line rather than from argv. It narrows the
 * text with NarrowText, drops the program name and splits the rest with SplitArgumentText.
 */
#include <windows.h>

#include "platform/command_line.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

std::string ProcessArgumentText() {
  const wchar_t* commandLine = ::GetCommandLineW();
  const std::string text = NarrowText(commandLine ? commandLine : L"");
  return std::string(SkipProgramName(text));
}

std::vector<std::string> ProgramArguments(int, char**) {
  return SplitArgumentText(ProcessArgumentText());
}

void UseUtf8ConsoleOutput() { ::SetConsoleOutputCP(CP_UTF8); }

}  // namespace mw::platform
