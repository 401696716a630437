/*
 * Starts programs and waits for them to finish, builds executable names, and opens folders through
 * the shell.
 */
#include <windows.h>

#include <shellapi.h>

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

LaunchOutcome RunProgramAndWait(const ProgramLaunch& launch) {
  // A missing program is reported before anything is started.
  if (!FileExists(launch.program)) return {LaunchFailure::kProgramNotFound, 0};
  // The child's C runtime ends argv[0] at the first blank unless it is quoted.
  const bool quote =
      launch.program.find(' ') != std::string::npos && !launch.program.starts_with('"');
  // Example: C:\My Tools\x.exe with -q gives "C:\My Tools\x.exe" -q.
  std::string commandLine = quote ? "\"" + launch.program + "\"" : launch.program;
  commandLine += ' ';
  commandLine += launch.argumentText;

  // CreateProcessW may write into the command line, so it gets this modifiable copy.
  std::wstring wideCommandLine = WideText(commandLine);
  const std::wstring startFolder = WideText(launch.startFolder);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = launch.show == WindowShow::kHidden ? SW_HIDE : SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // An empty start folder passes nullptr, so the child starts in this process's current folder.
  if (!::CreateProcessW(WidePath(launch.program).c_str(), wideCommandLine.data(), nullptr, nullptr,
                        FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        startFolder.empty() ? nullptr : startFolder.c_str(), &startup, &process)) {
    return {LaunchFailure::kCannotCreate, 0};
  }
  // Owned here so that both handles close on return.
  UniqueHandle processHandle(process.hProcess);
  UniqueHandle threadHandle(process.hThread);
  ::WaitForSingleObject(processHandle.get(), INFINITE);
  DWORD exitCode = 0;
  ::GetExitCodeProcess(processHandle.get(), &exitCode);
  // The wait above has no time limit, so the exit code is read only after the child has ended.
  return {LaunchFailure::kNone, static_cast<int>(exitCode)};
}

std::string ExecutableFileName(std::string_view baseName) { return std::string(baseName) + ".exe"; }

int ShellOpenFolder(const std::string& folder) {
  const HINSTANCE result =
      ::ShellExecuteW(nullptr, L"open", WideText(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success as a value above 32 and errors as smaller codes; the caller gets
  // that value as an int to tell which.
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace mw::platform
