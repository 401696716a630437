/*
 * Runs the diagnosis with no window and writes its report, for the /report command line. The host
 * passes on the local date and time, ignores step and report changes, answers every question with
 * 1 and writes application errors to standard error. The exit code tells whether problems were
 * found or the file could not be written.
 */
#include "programs/diag/unattended_run.h"

#include <cstdio>

#include "core/diag/diagnosis.h"
#include "platform/file_system.h"
#include "programs/diag/diag_clock_win32.h"
#include "programs/diag/diag_machine_win32.h"

namespace mw::diag {
namespace {

class UnattendedHost : public IDiagHost {
 public:
  DiagDate Today() override { return LocalDate(); }
  std::string TimeOfDay() override { return LocalTimeOfDay(); }
  void SetState(int, StepState) override {}
  void ReportChanged(const std::string&) override {}
  std::int32_t Ask(const QuestionBox&) override { return 1; }  // "&No": nothing is changed
  // There is no window, so there is nothing to pump.
  void ProcessEvents() override {}
  void ShowApplicationError(const std::string& text) override {
    std::fprintf(stderr, "Application error: %s\n", text.c_str());
  }
};

}  // namespace

int RunUnattended(const std::string& reportPath) {
  Win32DiagMachine machine;
  UnattendedHost host;
  CDiagnosis diagnosis(machine, host, DefaultComponentTables(sizeof(void*) == 8));
  diagnosis.Run();
  if (!platform::WriteWholeFile(reportPath, diagnosis.Report().FileContents())) {
    std::fprintf(stderr, "MwDiag: the report could not be written to '%s'.\n", reportPath.c_str());
    return kExitReportNotWritten;
  }
  // Found problems count only once the report is written; a failed write gives 2 whatever was
  // found.
  return diagnosis.Report().Problems().empty() ? kExitNoProblems : kExitProblems;
}

std::string UsageText() {
  return "Usage: MwDiag [/report=FILE] [/?]\r\n"
         "\r\n"
         "  (no option)   opens the diagnostics window.\r\n"
         "  /report=FILE  runs the diagnosis without a window, answers No to every\r\n"
         "                repair question and writes the report to FILE.\r\n"
         "                Exit code: 0 no problem found, 1 problems found,\r\n"
         "                2 the report could not be written, 3 bad command line.\r\n"
         "  /?            shows this text.\r\n";
}

}  // namespace mw::diag
