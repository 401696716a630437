// Names of the system's exception codes, as the crash report writes them.
//
// The codes are the numeric values of the Windows EXCEPTION_* constants, so the
// table is usable (and testable) without any Windows header.
#pragma once

#include <cstdint>
#include <string>

namespace mw {

// The failure number under which an unhandled system exception is logged.
inline constexpr std::int32_t kErrUnhandledException = 10000;

// The source a crash report names when no trapped procedure was running.
inline constexpr const char* kExceptionHandlerSource = "ExceptionHandler";

// The readable name of an exception code ("Access Violation" for 0xC0000005);
// any code outside the table gives "Unknown (&H" + 8 upper-case hex digits + ")".
std::string ExceptionName(std::uint32_t code);

}  // namespace mw
