/*
 * Reads the local date and the current time of day, formatted in the user's locale, for the
 * diagnostics report.
 */
#include "programs/diag/diag_clock_win32.h"

#include <windows.h>

#include "platform/win32/wide_path.h"

namespace mw::diag {

DiagDate LocalDate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay};
}

std::string LocalTimeOfDay() {
  wchar_t text[128];
  const int length = GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, 128);
  // The returned length counts the terminating NUL, so length - 1 drops it; a failed call gives an
  // empty string.
  return length > 0 ? platform::NarrowText(std::wstring_view(text, length - 1)) : std::string();
}

}  // namespace mw::diag
