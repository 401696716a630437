/*
 * Keeps the program-wide error sink and a per-thread stack of live procedure traps. Each
 * ProcedureTrap pushes itself when constructed and removes itself when destroyed. Failures it
 * catches are formatted and written to the sink, and InnermostActiveProcedure reads the top of the
 * calling thread's stack.
 */
#include "core/common/trap.h"

#include <algorithm>

namespace mw {

namespace {
// There is one sink for all threads, while each thread keeps its own trap stack.
IErrorSink* g_sink = nullptr;

// Traps of the procedures running on this thread, innermost last.
std::vector<const ProcedureTrap*>& ActiveTraps() {
  thread_local std::vector<const ProcedureTrap*> traps;
  return traps;
}
}  // namespace

void SetErrorSink(IErrorSink* sink) { g_sink = sink; }

IErrorSink* CurrentErrorSink() { return g_sink; }

std::string FailureText(const FailureInfo& failure, FailureTextStyle style) {
  if (style == FailureTextStyle::kDescriptionOnly) return failure.description;
  return "(" + std::to_string(failure.number) + ") '" + failure.description + "'";
}

ProcedureTrap::ProcedureTrap(std::string_view owner, std::string_view procedure,
                             FailureTextStyle style)
    : owner_(owner), procedure_(procedure), style_(style) {
  ActiveTraps().push_back(this);
}

ProcedureTrap::~ProcedureTrap() {
  auto& traps = ActiveTraps();
  // The stack is searched from its innermost end, and the trap is erased wherever it is found, so
  // a trap destroyed out of nesting order leaves the others in place.
  const auto found = std::find(traps.rbegin(), traps.rend(), this);
  if (found != traps.rend()) traps.erase(std::next(found).base());
}

std::string ProcedureTrap::Source() const {
  return std::string(kProcedurePrefix) + std::string(owner_) + "." + std::string(procedure_);
}

void ProcedureTrap::LogCurrentException(int line) noexcept {
  // Formatting allocates strings and can throw; the catch keeps this noexcept function from ending
  // the program.
  try {
    IErrorSink* sink = CurrentErrorSink();
    if (!sink) return;
    sink->Write(FailureText(DescribeException(std::current_exception()), style_), Source(), line);
  } catch (...) {
    // The log is the end of every failure path; a failure to log is dropped.
  }
}

std::optional<ActiveProcedure> InnermostActiveProcedure() {
  const auto& traps = ActiveTraps();
  if (traps.empty()) return std::nullopt;
  return ActiveProcedure{traps.back()->Source(), traps.back()->Line()};
}

}  // namespace mw
