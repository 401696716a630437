// The process's last word on a crash: a filter for unhandled system exceptions
// (access violations, stack overflows, ...) that writes the crash to the error
// log before the process ends.
//
// The filter does not resume the crashed code: after an access violation the
// C++ state of the procedure is unknown. It logs the failure as
// "(10000) '<exception name>'" under the innermost trapped procedure running
// on the crashed thread (or "ExceptionHandler", line 0, when none is), through
// CurrentErrorSink(), and lets the process end with the exception code as its
// exit code.
#pragma once

#include <windows.h>

namespace mw::platform {

// Makes the filter the process's unhandled-exception filter. A second call
// while it is installed does nothing. UI thread only.
void InstallExceptionFilter();

// Puts back the filter that InstallExceptionFilter replaced; nothing when the
// filter is not installed.
void RemoveExceptionFilter();

bool ExceptionFilterInstalled();

// The code of the last record of an exception's record chain (the exception
// that started it all). A chain longer than 64 records stops there.
DWORD InnermostExceptionCode(const EXCEPTION_RECORD& record);

// The filter itself: logs the exception as described above and returns
// EXCEPTION_EXECUTE_HANDLER. An exception raised while a previous one is being
// logged is not logged again. Never throws.
LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* exception) noexcept;

}  // namespace mw::platform
