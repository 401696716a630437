// The engine's events raised under the running procedure's trap: a handler
// that fails is logged with the caller's line and the operation goes on.
#pragma once

#include <cstdint>
#include <string>

#include "core/common/trap.h"
#include "core/engine/patch_engine_events.h"

namespace mw {

// Wraps each IPatchEngineEvents call in `trap_.Step`, passing the caller's line, so that a handler
// that fails is logged against the call site rather than against this header.
class EngineEventRaiser {
 public:
  // Only references are held: the events object and the trap must outlive the raiser, and the
  // raiser cannot be reassigned.
  EngineEventRaiser(IPatchEngineEvents& events, ProcedureTrap& trap)
      : events_(events), trap_(trap) {}

  // `__builtin_LINE()` is a GCC and Clang builtin. Used as a default argument, it is evaluated
  // where the method is called, which gives each method the caller's line.
  void StatusText(const std::string& text, int line = __builtin_LINE()) {
    // The lambda captures `text` by reference, which is valid only while the call runs.
    trap_.Step([&] { events_.StatusText(text); }, line);
  }
  void AddStatusLine(const std::string& text, int line = __builtin_LINE()) {
    trap_.Step([&] { events_.AddStatusLine(text); }, line);
  }
  void AddStatusText(const std::string& text, int line = __builtin_LINE()) {
    trap_.Step([&] { events_.AddStatusText(text); }, line);
  }
  void Progress(std::int16_t percent, int line = __builtin_LINE()) {
    trap_.Step([&] { events_.Progress(percent); }, line);
  }
  void ProgressOn(int line = __builtin_LINE()) {
    trap_.Step([&] { events_.ProgressOn(); }, line);
  }
  void ProgressOff(int line = __builtin_LINE()) {
    trap_.Step([&] { events_.ProgressOff(); }, line);
  }
  void ProcessIsStarting(int line = __builtin_LINE()) {
    trap_.Step([&] { events_.ProcessIsStarting(); }, line);
  }
  void ProcessEnded(int line = __builtin_LINE()) {
    trap_.Step([&] { events_.ProcessEnded(); }, line);
  }
  void Done(int line = __builtin_LINE()) {
    trap_.Step([&] { events_.Done(); }, line);
  }
  void ProcessPendingMessages(int line = __builtin_LINE()) {
    trap_.Step([&] { events_.ProcessPendingMessages(); }, line);
  }
  void EnableStopBuild(bool enabled, int line = __builtin_LINE()) {
    trap_.Step([&] { events_.EnableStopBuild(enabled); }, line);
  }
  void ShowWaitCursor(bool waiting, int line = __builtin_LINE()) {
    trap_.Step([&] { events_.ShowWaitCursor(waiting); }, line);
  }

 private:
  // Not owned; every method forwards to this object unchanged.
  IPatchEngineEvents& events_;
  ProcedureTrap& trap_;
};

}  // namespace mw
