// The trap convention of the builder's procedures.
//
// A procedure creates one ProcedureTrap with its qualified name and runs its
// statements through Step. A failing statement is handed to the program's
// error sink (the error log) with the procedure's name and the statement's
// line, and the procedure goes on with its next statement:
//
//   void CPatchSet::Reset() {
//     ProcedureTrap trap("CPatchSet", "Reset");
//     trap.Step([&] { items_.Clear(); });
//     trap.Step([&] { dirty_ = false; });
//   }
//
// Traps nest; the innermost one is what a crash report names (see
// InnermostActiveProcedure).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/error.h"

namespace mw {

// Where trapped failures go: the program's error log. Implemented by the log
// writer; tests install a recorder.
class IErrorSink {
 public:
  virtual ~IErrorSink() = default;
  // text: the failure text (see FailureText); source: the qualified procedure
  // name; line: the failing statement's line. Never throws.
  virtual void Write(const std::string& text, const std::string& source, int line) noexcept = 0;
};

// The program's one sink; nullptr (the default) drops failures.
void SetErrorSink(IErrorSink* sink);
IErrorSink* CurrentErrorSink();

enum class FailureTextStyle {
  kNumberAndDescription,  // "(53) 'File not found'"
  kDescriptionOnly,       // "File not found"
};
std::string FailureText(const FailureInfo& failure, FailureTextStyle style);

// The prefix of every qualified procedure name of the builder.
inline constexpr std::string_view kProcedurePrefix = "QvPatchManager.";

class ProcedureTrap {
 public:
  // owner: module, class, window or control name; the source becomes
  // "QvPatchManager.<owner>.<procedure>". Both must outlive the trap (they
  // are string literals in practice): a trap costs nothing until it logs.
  ProcedureTrap(std::string_view owner, std::string_view procedure,
                FailureTextStyle style = FailureTextStyle::kNumberAndDescription);
  ProcedureTrap(const ProcedureTrap&) = delete;
  ProcedureTrap& operator=(const ProcedureTrap&) = delete;
  ~ProcedureTrap();

  // Runs one statement; true when it succeeded. A failure is logged and
  // swallowed.
  template <class Statement>
  bool Step(Statement&& statement, int line = __builtin_LINE()) noexcept {
    // __builtin_LINE as a default argument is the caller's line (GCC and
    // clang); std::source_location is not available to every compiler we use.
    line_ = line;
    try {
      statement();
      return true;
    } catch (...) {
      LogCurrentException(line_);
      return false;
    }
  }

  // Logs the exception being handled (call inside a catch block).
  void LogCurrentException(int line) noexcept;

  std::string Source() const;
  int Line() const { return line_; }

 private:
  std::string_view owner_;
  std::string_view procedure_;
  FailureTextStyle style_;
  int line_ = 0;
};

// The innermost procedure running under a trap on this thread, with the line
// of the statement it is running.
struct ActiveProcedure {
  std::string source;
  int line = 0;
};
std::optional<ActiveProcedure> InnermostActiveProcedure();

}  // namespace mw
