// The control library's error report and the trap of its procedures.
//
// A control procedure creates one ControlTrap and runs its statements through
// Step; the statements are numbered 100, 101, ... in the order they run. A
// failing statement is reported to the controls' error sink with the source
// "<prefix><class>.<procedure>" and its number, and the procedure goes on.
//
// Who receives the reports is swappable (SetControlErrorRouting): the library
// sends them to CLibraryErrorReport (a message box and SuppCtlsLog.txt beside
// the library); the builder's own copies of the controls send them to the
// builder's error log under its own prefix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/error.h"
#include "core/common/trap.h"
#include "platform/prompt.h"

namespace mw::controls {

struct ControlErrorRouting {
  std::string procedurePrefix = "QvSupportCtls.";  // prefix of every source
  std::string programName = "QvSupportCtls";       // prefix of errors raised to the host
  IErrorSink* sink = nullptr;                      // nullptr drops reports
  bool closingQuoteAlways = false;                 // every text ends with "'"
};

void SetControlErrorRouting(ControlErrorRouting routing);
const ControlErrorRouting& CurrentControlErrorRouting();

// The routing of the builder's own copies: prefix "QvPatchManager.", the
// running program's name, and the builder's error sink (CurrentErrorSink() at
// the time of each report).
void UseBuilderErrorRouting();

// "(" + number + ") '" + description, with a closing "'" when asked.
std::string LibraryFailureText(const FailureInfo& failure, bool closingQuote);

class ControlTrap {
 public:
  // owner: the control's or class's name; closingQuote: the class's texts end
  // with "'" (the tab-area classes). Both strings must outlive the trap.
  ControlTrap(std::string_view owner, std::string_view procedure, bool closingQuote = false)
      : owner_(owner), procedure_(procedure), closingQuote_(closingQuote) {}

  template <class Statement>
  bool Step(Statement&& statement) noexcept {
    const int number = next_++;
    try {
      statement();
      return true;
    } catch (...) {
      Report(std::current_exception(), number);
      return false;
    }
  }

  // Reports a failure that is not an exception, under the next statement number.
  void ReportFailure(const FailureInfo& failure) noexcept;

 private:
  void Report(const std::exception_ptr& failure, int number) noexcept;
  void Send(const FailureInfo& failure, int number) noexcept;

  std::string_view owner_;
  std::string_view procedure_;
  bool closingQuote_;
  int next_ = 100;
};

// The library's report: the message box and the log file.
inline constexpr const char* kLibraryLogFileName = "SuppCtlsLog.txt";
inline constexpr const char* kLibraryReportTitle = "Quiverly Support Controls Library";
inline constexpr std::uint64_t kLibraryLogLimit = 524287;  // larger files are restarted

// text, extended by "\r\n\r\nIn: <source>, line: <line>" when source is set.
std::string LibraryReportText(const std::string& text, const std::string& source, int line);
// The message box's text for a report text and the library's folder (with its
// trailing backslash).
std::string LibraryReportBoxText(const std::string& reportText, const std::string& folder);

class CLibraryErrorReport : public IErrorSink {
 public:
  // folder: the library file's folder with a trailing separator. prompt: shows
  // the critical box; nullptr shows none. It must outlive the report.
  CLibraryErrorReport(std::string folder, platform::IPrompt* prompt)
      : folder_(std::move(folder)), prompt_(prompt) {}

  // Shows the box, restarts a log beyond the limit, appends "New Session" on
  // the first report of this object, then the text and a line break. Never
  // throws; a failed write loses the entry.
  void Write(const std::string& text, const std::string& source, int line) noexcept override;

  std::string LogPath() const { return folder_ + kLibraryLogFileName; }

 private:
  std::string folder_;
  platform::IPrompt* prompt_;
  bool sessionWritten_ = false;
};

}  // namespace mw::controls
