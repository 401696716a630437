// The diagnostics report: its time-stamped lines, the problem records, the
// summary, the status sentence under the steps and the error box's text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/diag/diag_seams.h"

namespace mw::diag {

// The report held by the main window. Every change is announced through
// `changed` (the window repaints its text box).
class CDiagReport {
 public:
  // timeOfDay: the current time in the system's format.
  CDiagReport(std::function<std::string()> timeOfDay,
              std::function<void(const std::string&)> changed = {});

  // A new line: time + ": " + text, after CRLF and one blank unless the report is empty.
  void AddLine(std::string_view text);
  // Continues the last line.
  void AddText(std::string_view text);
  // A line of 80 "-" after one blank.
  void AddSep();

  // Completes each text with a full stop when it ends in neither "." nor a
  // digit (the texts are changed, as the callers see), then records the
  // problem as a CStringBag with "Status", "Description" and "Details".
  void AddProblem(std::string& status, std::string& description, std::string& details);
  // The same for texts the caller does not keep.
  void AddProblem(std::string status, std::string description, std::string details,
                  bool /*byValue*/);

  void ClearProblems() { problems_.clear(); }
  const std::vector<std::string>& Problems() const { return problems_; }

  // "SUMMARY: " with the numbered problems, then the closing separators and
  // "FINISHED".
  void WriteSummary();

  const std::string& Text() const { return text_; }
  // The text as saved to a file: the report and a final CRLF.
  std::string FileContents() const { return text_ + "\r\n"; }

 private:
  void Changed();
  std::function<std::string()> timeOfDay_;
  std::function<void(const std::string&)> changed_;
  std::string text_;
  std::vector<std::string> problems_;
};

// "." appended unless the text ends in "." or a digit.
std::string WithFullStop(std::string text);

// "December 05 2003".
std::string HeadingDate(const DiagDate& date);

// The "Application error" box's text.
std::string ApplicationErrorText(std::string_view description, std::string_view source, int line);

// The four labels of the status sentence in each phase of the window.
enum class StatusPhase { kReady, kRunning, kFinished, kReportShown };
struct StatusLabel {
  std::string text;
  bool bold = false;
};
std::array<StatusLabel, 4> StatusSentence(StatusPhase phase);

// Left edges of the labels: each from the second on 45 twips right of the
// one before. lefts[0] is kept; widths are the labels' auto-sized widths.
std::array<int, 4> StatusLayout(int firstLeft, const std::array<int, 4>& widths);

// The procedure trap of the diagnostics program: a failing statement is
// shown in the error box with "MwDiag.<owner>.<procedure>" and the
// statement's number (100, 102, ...), and the procedure goes on.
class DiagTrap {
 public:
  DiagTrap(IDiagHost& host, std::string owner, std::string procedure)
      : host_(host), owner_(std::move(owner)), procedure_(std::move(procedure)) {}

  template <class Statement>
  bool Step(int line, Statement&& statement) noexcept {
    try {
      statement();
      return true;
    } catch (...) {
      Report(line);
      return false;
    }
  }

 private:
  void Report(int line) noexcept;
  IDiagHost& host_;
  std::string owner_;
  std::string procedure_;
};

}  // namespace mw::diag
