/*
 * Builds the report text line by line and calls the change callback after every edit. Problem
 * records are kept apart as CStringBag strings until WriteSummary prints them, numbered. Also
 * supplies the heading date, the error box text, the status sentence and its label layout, and the
 * trap's error reporting.
 */
#include "core/diag/report.h"

#include <cstdio>
#include <exception>

#include "core/common/error.h"
#include "core/diag/string_bag.h"

namespace mw::diag {
namespace {

constexpr const char* kCrLf = "\r\n";

}  // namespace

CDiagReport::CDiagReport(std::function<std::string()> timeOfDay,
                         std::function<void(const std::string&)> changed)
    : timeOfDay_(std::move(timeOfDay)), changed_(std::move(changed)) {}

void CDiagReport::Changed() {
  if (changed_) changed_(text_);
}

void CDiagReport::AddLine(std::string_view text) {
  // Without a clock the stamp is empty, so the line begins with ": ".
  const std::string stamp = timeOfDay_ ? timeOfDay_() : std::string();
  if (!text_.empty()) {
    text_ += kCrLf;
    text_ += ' ';
  }
  text_ += stamp;
  text_ += ": ";
  text_ += text;
  Changed();
}

void CDiagReport::AddText(std::string_view text) {
  text_ += text;
  Changed();
}

void CDiagReport::AddSep() {
  // The blank before the dashes is added even when the report is empty; only the CRLF depends on
  // earlier text.
  if (!text_.empty()) text_ += kCrLf;
  text_ += ' ';
  text_.append(80, '-');
  Changed();
}

std::string WithFullStop(std::string text) {
  const char last = text.empty() ? '\0' : text.back();
  // "NOT FIXED" becomes "NOT FIXED." and "" becomes ".", while "version 1.2" is kept as is.
  if (last != '.' && !(last >= '0' && last <= '9')) text += '.';
  return text;
}

// The texts are replaced in place, so the caller sees them with their full stops. WriteItem
// refuses a TAB in any text, and that error propagates to the caller.
void CDiagReport::AddProblem(std::string& status, std::string& description, std::string& details) {
  status = WithFullStop(std::move(status));
  description = WithFullStop(std::move(description));
  details = WithFullStop(std::move(details));
  CStringBag record;
  record.WriteItem("Status", status);
  record.WriteItem("Description", description);
  record.WriteItem("Details", details);
  problems_.push_back(record.Contents());
}

void CDiagReport::AddProblem(std::string status, std::string description, std::string details,
                             bool) {
  AddProblem(status, description, details);
}

void CDiagReport::WriteSummary() {
  AddLine("SUMMARY: ");
  if (problems_.empty()) {
    AddText("No problems found.");
  } else {
    // The count continues the "SUMMARY: " line through AddText; each record is then read back by
    // name.
    AddText("A total of " + std::to_string(problems_.size()) + " problem(s) were found.");
    for (std::size_t j = 0; j < problems_.size(); ++j) {
      CStringBag record;
      record.SetContents(problems_[j]);
      AddLine("    Problem " + std::to_string(j + 1) + ":");
      AddLine("        Description: " + record.ReadItem("Description"));
      AddLine("        Status: " + record.ReadItem("Status"));
      AddLine("        Details: " + record.ReadItem("Details"));
    }
  }
  AddSep();
  AddLine("FINISHED");
  AddSep();
}

std::string HeadingDate(const DiagDate& date) {
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  // A month outside 1..12 is printed as January, so the array index stays valid.
  const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
  char text[64];
  std::snprintf(text, sizeof text, "%s %02d %04d", kMonths[month - 1], date.day, date.year);
  return text;
}

std::string ApplicationErrorText(std::string_view description, std::string_view source, int line) {
  std::string text = "An error has occurred in MwDiag";
  text += kCrLf;
  text += kCrLf;
  text += "Error description: ";
  text += description;
  text += kCrLf;
  text += kCrLf;
  text += "The error happened in component '";
  text += source;
  text += "' at line " + std::to_string(line);
  return text;
}

std::array<StatusLabel, 4> StatusSentence(StatusPhase phase) {
  switch (phase) {
    case StatusPhase::kReady:
      return {{{"Click", false}, {"Start", true}, {"to begin the diagnose", false}, {"", false}}};
    case StatusPhase::kRunning:
      return {{{"Working", true}, {"- please wait...", false}, {"", false}, {"", false}}};
    case StatusPhase::kFinished:
      return {{{"Finished.", true},
               {"Click", false},
               {"Report", true},
               {"for a detailed list of results.", false}}};
    case StatusPhase::kReportShown:
      return {{{"Click", false},
               {"Save", true},
               {"to store the report to a file.", false},
               {"", false}}};
  }
  return {};
}

std::array<int, 4> StatusLayout(int firstLeft, const std::array<int, 4>& widths) {
  std::array<int, 4> lefts{firstLeft, 0, 0, 0};
  // Example: firstLeft 100 and widths {300, 200, ...} give lefts 100, 445, 690, since 100+300+45 =
  // 445 and 445+200+45 = 690.
  for (std::size_t k = 1; k < 4; ++k) lefts[k] = lefts[k - 1] + widths[k - 1] + 45;
  return lefts;
}

// Called only from Step's catch block, where std::current_exception names the failure being
// handled.
void DiagTrap::Report(int line) noexcept {
  try {
    const FailureInfo failure = DescribeException(std::current_exception());
    host_.ShowApplicationError(
        ApplicationErrorText(failure.description, "MwDiag." + owner_ + "." + procedure_, line));
  } catch (...) {
    // The error box itself failed; nothing is left to report it with.
  }
}

}  // namespace mw::diag
