/*
 * Tests the Win32 crash reporter: the exception-name table, how the innermost code is found in a
 * chain of records, what ReportUnhandledException writes with and without a ProcedureTrap around
 * it, its guard against a crash raised while reporting, its install and removal as the
 * unhandled-exception filter, and whole crashes run in a helper process. The error sink and the
 * top-level filter are shared by the whole process, so tests that change them put the previous
 * value back before they end.
 */
#include "platform/win32/exception_filter.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/common/exception_names.h"
#include "platform/file_system.h"
#include "platform/win32/handle.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

namespace mw::platform {
namespace {

// Each name is looked up through the system's own constant, so a wrong code in the table fails
// here; the failing code is printed in hex.
TEST(ExceptionNameWin32Test, TableCodesAreTheSystemsConstants) {
  struct Case {
    DWORD code;
    const char* name;
  };
  const Case cases[] = {
      {EXCEPTION_GUARD_PAGE, "Guard Page Violation"},
      {EXCEPTION_DATATYPE_MISALIGNMENT, "Data Type Misalignment"},
      {EXCEPTION_BREAKPOINT, "Breakpoint"},
      {EXCEPTION_SINGLE_STEP, "Single Step"},
      {EXCEPTION_ACCESS_VIOLATION, "Access Violation"},
      {EXCEPTION_IN_PAGE_ERROR, "In Page Error"},
      {EXCEPTION_INVALID_HANDLE, "Invalid Handle"},
      {EXCEPTION_ILLEGAL_INSTRUCTION, "Illegal Instruction"},
      {EXCEPTION_NONCONTINUABLE_EXCEPTION, "Non Continuable Exception"},
      {EXCEPTION_INVALID_DISPOSITION, "Invalid Disposition"},
      {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "Array Bounds Exceeded"},
      {EXCEPTION_FLT_DENORMAL_OPERAND, "Float Denormal Operand"},
      {EXCEPTION_FLT_DIVIDE_BY_ZERO, "Divide By Zero"},
      {EXCEPTION_FLT_INEXACT_RESULT, "Floating Point Inexact Result"},
      {EXCEPTION_FLT_INVALID_OPERATION, "Invalid Operation"},
      {EXCEPTION_FLT_OVERFLOW, "Float Overflow"},
      {EXCEPTION_FLT_STACK_CHECK, "Float Stack Check"},
      {EXCEPTION_FLT_UNDERFLOW, "Float Underflow"},
      {EXCEPTION_INT_DIVIDE_BY_ZERO, "Integer Divide By Zero"},
      {EXCEPTION_INT_OVERFLOW, "Integer Overflow"},
      {EXCEPTION_PRIV_INSTRUCTION, "Privileged Instruction"},
      {EXCEPTION_STACK_OVERFLOW, "Stack Overflow"},
      {static_cast<DWORD>(CONTROL_C_EXIT), "Control-C Exit"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExceptionName(c.code), c.name) << std::hex << c.code;
}

// The chain runs outer, middle, innermost, and the last code is expected both from the head and
// from a record with no link. A record that links to itself must still give its own code instead
// of looping.
TEST(ExceptionFilterTest, InnermostRecordEndsTheChain) {
  EXCEPTION_RECORD innermost{};
  innermost.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
  EXCEPTION_RECORD middle{};
  middle.ExceptionCode = EXCEPTION_NONCONTINUABLE_EXCEPTION;
  middle.ExceptionRecord = &innermost;
  EXCEPTION_RECORD outer{};
  outer.ExceptionCode = EXCEPTION_INVALID_DISPOSITION;
  outer.ExceptionRecord = &middle;
  EXPECT_EQ(InnermostExceptionCode(outer), EXCEPTION_ACCESS_VIOLATION);
  EXPECT_EQ(InnermostExceptionCode(innermost), EXCEPTION_ACCESS_VIOLATION);

  EXCEPTION_RECORD loop{};
  loop.ExceptionCode = EXCEPTION_BREAKPOINT;
  loop.ExceptionRecord = &loop;
  EXPECT_EQ(InnermostExceptionCode(loop), EXCEPTION_BREAKPOINT);
}

TEST(ExceptionFilterTest, ReportNamesTheCrashedProcedureOrTheHandler) {
  test::RecordingSink sink;
  EXCEPTION_RECORD innermost{};
  innermost.ExceptionCode = EXCEPTION_INT_DIVIDE_BY_ZERO;
  EXCEPTION_RECORD outer{};
  outer.ExceptionCode = EXCEPTION_NONCONTINUABLE_EXCEPTION;
  outer.ExceptionRecord = &innermost;
  CONTEXT context{};
  EXCEPTION_POINTERS pointers{&outer, &context};

  EXPECT_EQ(ReportUnhandledException(&pointers), EXCEPTION_EXECUTE_HANDLER);
  int stepLine = 0;
  {
    ProcedureTrap trap("FMain", "Form_Load");
    // The Step call is on the next line, so that is the line the trap must report.
    stepLine = __LINE__ + 1;
    trap.Step([&] { EXPECT_EQ(ReportUnhandledException(&pointers), EXCEPTION_EXECUTE_HANDLER); });
  }
  ASSERT_EQ(sink.Entries().size(), 2u);
  EXPECT_EQ(sink.Entries()[0].text, "(10000) 'Integer Divide By Zero'");
  EXPECT_EQ(sink.Entries()[0].source, "ExceptionHandler");
  EXPECT_EQ(sink.Entries()[0].line, 0);
  EXPECT_EQ(sink.Entries()[1].text, "(10000) 'Integer Divide By Zero'");
  EXPECT_EQ(sink.Entries()[1].source, "QvPatchManager.FMain.Form_Load");
  EXPECT_EQ(sink.Entries()[1].line, stepLine);
}

// A sink whose writing crashes again, as a corrupted process might.
class RecrashingSink : public IErrorSink {
 public:
  explicit RecrashingSink(EXCEPTION_POINTERS* again) : again_(again) {}
  // Reports again from inside the write, as a crash while writing would, and keeps the nested
  // result for the test.
  void Write(const std::string& text, const std::string&, int) noexcept override {
    texts.push_back(text);
    innerResult = ReportUnhandledException(again_);
  }
  std::vector<std::string> texts;
  LONG innerResult = 0;

 private:
  EXCEPTION_POINTERS* again_;
};

// The outer report writes once; inside that write the nested report must return
// EXCEPTION_EXECUTE_HANDLER without writing, or texts would grow without end. The second top-level
// call shows the guard is cleared afterwards: it writes once more, for two texts in all.
TEST(ExceptionFilterTest, CrashWhileReportingIsNotReportedAgain) {
  EXCEPTION_RECORD record{};
  record.ExceptionCode = EXCEPTION_STACK_OVERFLOW;
  CONTEXT context{};
  EXCEPTION_POINTERS pointers{&record, &context};
  RecrashingSink sink(&pointers);
  IErrorSink* previous = CurrentErrorSink();
  SetErrorSink(&sink);
  const LONG outerResult = ReportUnhandledException(&pointers);
  // Once the first report is done, the next crash is reported again.
  ReportUnhandledException(&pointers);
  SetErrorSink(previous);

  EXPECT_EQ(outerResult, EXCEPTION_EXECUTE_HANDLER);
  EXPECT_EQ(sink.innerResult, EXCEPTION_EXECUTE_HANDLER);
  EXPECT_EQ(sink.texts, std::vector<std::string>(2, "(10000) 'Stack Overflow'"));
}

// A filter with a known address, installed first so the test can see whether removal restores what
// was there.
LONG WINAPI MarkerFilter(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

// SetUnhandledExceptionFilter returns the filter it replaces, so setting null and then the answer
// back reads the current filter and keeps it.
LPTOP_LEVEL_EXCEPTION_FILTER CurrentFilter() {
  const LPTOP_LEVEL_EXCEPTION_FILTER current = ::SetUnhandledExceptionFilter(nullptr);
  ::SetUnhandledExceptionFilter(current);
  return current;
}

// Had the second install recorded the reporter itself as the previous filter, removal would leave
// the reporter in place and the MarkerFilter check would fail.
TEST(ExceptionFilterTest, InstallsOnceAndRemoveRestoresThePreviousFilter) {
  const LPTOP_LEVEL_EXCEPTION_FILTER original = ::SetUnhandledExceptionFilter(&MarkerFilter);
  InstallExceptionFilter();
  EXPECT_TRUE(ExceptionFilterInstalled());
  EXPECT_EQ(CurrentFilter(), &ReportUnhandledException);
  InstallExceptionFilter();  // must not take itself for the previous filter
  RemoveExceptionFilter();
  EXPECT_FALSE(ExceptionFilterInstalled());
  EXPECT_EQ(CurrentFilter(), &MarkerFilter);
  RemoveExceptionFilter();  // not installed: leaves the current filter alone
  EXPECT_EQ(CurrentFilter(), &MarkerFilter);
  ::SetUnhandledExceptionFilter(original);
}

// Left at 0 and empty when the helper could not be started or did not end.
struct CrashResult {
  DWORD exitCode = 0;
  std::string log;
};

// Runs crash_helper.exe, which sits next to this runner, to its end.
CrashResult RunCrashHelper(const std::string& logPath, const std::string& where,
                           const std::string& how) {
  const std::string helper = ProgramFolder() + "\\crash_helper.exe";
  // The paths are quoted because the log name has a space in it.
  std::string commandLine = "\"" + helper + "\" \"" + logPath + "\" " + where + " " + how;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessA(helper.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
    ADD_FAILURE() << "cannot start " << helper << ": error " << ::GetLastError();
    return {};
  }
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  // A safety net only: a helper that hangs (a crash dialog) must not hang the run.
  if (::WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.get(), 1);
    ADD_FAILURE() << "crash_helper did not end";
    return {};
  }
  CrashResult result;
  ::GetExitCodeProcess(process.get(), &result.exitCode);
  // A missing log gives "<no log>", which fails the match and is printed.
  result.log = ReadWholeFile(logPath).value_or("<no log>");
  return result;
}

// Each case crashes the helper inside or outside a trap, by a null access or by raising the given
// code; the exit code must be that exception code. An unknown code is named by its hex value.
TEST(ExceptionFilterTest, CrashIsLoggedAndEndsTheProcessWithItsCode) {
  struct Case {
    const char* where;
    const char* how;
    DWORD exitCode;
    const char* entry;  // the log's second line after the time stamp
  };
  const Case cases[] = {
      {"trap", "null", EXCEPTION_ACCESS_VIOLATION,
       "(10000) 'Access Violation' --- in QvPatchManager.CPatchEngine.BuildPatcher /  104"},
      {"trap", "C0000094", EXCEPTION_INT_DIVIDE_BY_ZERO,
       "(10000) 'Integer Divide By Zero' --- in QvPatchManager.CPatchEngine.BuildPatcher /  104"},
      {"trap", "E0001234", 0xE0001234u,
       "(10000) 'Unknown (&HE0001234)' --- in QvPatchManager.CPatchEngine.BuildPatcher /  104"},
      {"no-trap", "null", EXCEPTION_ACCESS_VIOLATION,
       "(10000) 'Access Violation' --- in ExceptionHandler /  0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " " + c.how);
    test::TempDir dir;
    const CrashResult result = RunCrashHelper(dir.File("crash log.txt"), c.where, c.how);
    EXPECT_EQ(result.exitCode, c.exitCode) << std::hex << result.exitCode;
    // Each line is a time stamp, two spaces, a dash, a field, " --- " and the text, ending in
    // CRLF; the header is "New session" and exactly 53 dots.
    const std::regex expected(R"([^\r\n]+  - [^\r\n]+ --- New session\.{53}\r\n)"
                              R"([^\r\n]+  - [^\r\n]+ --- )" +
                              std::regex_replace(c.entry, std::regex(R"([.()'&/])"), R"(\$&)") +
                              "\r\n");
    // The whole log must match, so an extra line fails. The entry is escaped first, "(10000)"
    // becoming "\(10000\)", so that its dots, brackets and slashes match literally.
    EXPECT_TRUE(std::regex_match(result.log, expected)) << result.log;
  }
}

}  // namespace
}  // namespace mw::platform
