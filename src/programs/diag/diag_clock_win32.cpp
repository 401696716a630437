#include "programs/diag/diag_clock_win32.h"

#include <windows.h>

namespace mw::diag {

DiagDate LocalDate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay};
}

std::string LocalTimeOfDay() {
  char text[128];
  const int length = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<std::size_t>(length - 1)) : std::string();
}

}  // namespace mw::diag
