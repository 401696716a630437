#include "support/run_program.h"

#include "platform/file_system.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"
#else
#include <sys/wait.h>

#include <cstdlib>
#endif

namespace mw::test {

std::string SiblingProgram(const std::string& name) {
#ifdef _WIN32
  return platform::ProgramFolder() + "\\" + name + ".exe";
#else
  return platform::ProgramFolder() + "/" + name;
#endif
}

#ifdef _WIN32
int RunCommandLine(const std::string& commandLine, const std::string& errorsPath) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  // Wine's background services, started by the first program that needs
  // them, inherit this handle and keep the file open after the program ends:
  // a later run on the same file must be able to open it again.
  platform::UniqueHandle errors(
      ::CreateFileW(platform::WidePath(errorsPath).c_str(), GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!errors) return -1;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdError = errors.get();
  PROCESS_INFORMATION process{};
  std::wstring line = platform::WideText(commandLine);
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return -1;
  }
  platform::UniqueHandle processHandle(process.hProcess), threadHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  return int(exitCode);
}
#else
int RunCommandLine(const std::string& commandLine, const std::string& errorsPath) {
  const int status = std::system((commandLine + " 2>'" + errorsPath + "'").c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace mw::test
