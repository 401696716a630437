// crash_helper <log file> <trap|no-trap> <null|hex exception code>
//
// Logs to <log file> with reporting off, installs the exception filter, then
// crashes: by writing through a null pointer or by raising the given code,
// inside a trapped procedure (QvPatchManager.CPatchEngine.BuildPatcher) or
// outside any. Exit code 2 means a bad command line; 0 means no crash happened.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/common/error_log.h"
#include "core/common/trap.h"
#include "platform/console_prompt.h"
#include "platform/win32/exception_filter.h"

namespace {

void Crash(const std::string& how) {
  if (how == "null") {
    // Volatile twice: the compiler may neither see the null (and emit a trap
    // instruction of its own) nor drop the store.
    volatile int* volatile target = nullptr;
    *target = 1;
    return;
  }
  ::RaiseException(static_cast<DWORD>(std::stoul(how, nullptr, 16)), 0, 0, nullptr);
}

void CrashInTrappedProcedure(const std::string& how);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::string(argv[2]) != "trap" && std::string(argv[2]) != "no-trap")) {
    std::fputs("usage: crash_helper <log file> <trap|no-trap> <null|hex exception code>\n", stderr);
    return 2;
  }
  const std::string how = argv[3];
  if (how != "null" && how.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    std::fprintf(stderr, "crash_helper: '%s' is neither null nor a hexadecimal code\n",
                 how.c_str());
    return 2;
  }
  mw::SetProgramName("crash_helper");
  mw::platform::ConsolePrompt prompt;
  mw::CErrorLog log(
      argv[1],
      [](const std::string&, const std::string& key) -> std::optional<std::string> {
        if (key == "ReportErrors") return "False";
        return std::nullopt;
      },
      &prompt);
  mw::SetErrorSink(&log);
  mw::platform::InstallExceptionFilter();
  if (std::string(argv[2]) == "trap") {
    CrashInTrappedProcedure(how);
  } else {
    Crash(how);
  }
  return 0;
}

namespace {

void CrashInTrappedProcedure(const std::string& how) {
  mw::ProcedureTrap trap("CPatchEngine", "BuildPatcher");
  trap.Step([] {});
  // The tests expect the crashing statement at line 104.
#line 104
  trap.Step([&] { Crash(how); });
}

}  // namespace
