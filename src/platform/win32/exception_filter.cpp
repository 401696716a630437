#include "platform/win32/exception_filter.h"

#include <atomic>

#include "core/common/exception_names.h"
#include "core/common/trap.h"

namespace mw::platform {

namespace {
bool g_installed = false;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
std::atomic<bool> g_reporting{false};

constexpr int kMaxChainLength = 64;
}  // namespace

void InstallExceptionFilter() {
  if (g_installed) return;
  g_previousFilter = ::SetUnhandledExceptionFilter(&ReportUnhandledException);
  g_installed = true;
}

void RemoveExceptionFilter() {
  if (!g_installed) return;
  ::SetUnhandledExceptionFilter(g_previousFilter);
  g_previousFilter = nullptr;
  g_installed = false;
}

bool ExceptionFilterInstalled() { return g_installed; }

DWORD InnermostExceptionCode(const EXCEPTION_RECORD& record) {
  const EXCEPTION_RECORD* innermost = &record;
  for (int depth = 1; innermost->ExceptionRecord && depth < kMaxChainLength; ++depth) {
    innermost = innermost->ExceptionRecord;
  }
  return innermost->ExceptionCode;
}

LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* exception) noexcept {
  // A crash inside the log writer (or on a second thread meanwhile) must not
  // recurse into it.
  if (g_reporting.exchange(true)) return EXCEPTION_EXECUTE_HANDLER;
  try {
    IErrorSink* sink = CurrentErrorSink();
    if (sink && exception && exception->ExceptionRecord) {
      const std::string name = ExceptionName(InnermostExceptionCode(*exception->ExceptionRecord));
      const std::string text =
          FailureText({kErrUnhandledException, name}, FailureTextStyle::kNumberAndDescription);
      // The filter runs on the crashed thread, so this is the procedure that crashed.
      const auto active = InnermostActiveProcedure();
      if (active) {
        sink->Write(text, active->source, active->line);
      } else {
        sink->Write(text, kExceptionHandlerSource, 0);
      }
    }
  } catch (...) {
    // The process ends either way.
  }
  g_reporting = false;
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace mw::platform
