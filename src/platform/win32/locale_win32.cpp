#include "platform/locale.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace mw::platform {

namespace {
std::string LocaleText(LCTYPE type, const char* fallback) {
  char buffer[16] = {};
  return ::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer) > 0 ? buffer : fallback;
}

UINT LocaleNumber(LCTYPE type, UINT fallback) {
  UINT number = 0;
  return ::GetLocaleInfoA(LOCALE_USER_DEFAULT, type | LOCALE_RETURN_NUMBER,
                          reinterpret_cast<LPSTR>(&number), sizeof number / sizeof(char)) > 0
             ? number
             : fallback;
}

// LOCALE_SGROUPING as NUMBERFMT wants it: "3;0" (threes, repeated) is 3,
// "3;2;0" is 32, and "3" (one group of three, not repeated) is 30.
UINT GroupingOf(const std::string& pattern) {
  UINT grouping = 0;
  for (char c : pattern) {
    if (c >= '0' && c <= '9') grouping = grouping * 10 + static_cast<UINT>(c - '0');
  }
  const bool repeated = pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ";0") == 0;
  return repeated ? grouping / 10 : grouping * 10;
}
}  // namespace

std::string FormatNumber(double value, int decimals) {
  char plain[64];
  std::snprintf(plain, sizeof plain, "%.*f", decimals, value);

  std::string decimalSeparator = LocaleText(LOCALE_SDECIMAL, ".");
  std::string thousandSeparator = LocaleText(LOCALE_STHOUSAND, ",");
  NUMBERFMTA format{};
  format.NumDigits = static_cast<UINT>(decimals);
  format.LeadingZero = LocaleNumber(LOCALE_ILZERO, 1);
  format.Grouping = GroupingOf(LocaleText(LOCALE_SGROUPING, "3;0"));
  format.lpDecimalSep = decimalSeparator.data();
  format.lpThousandSep = thousandSeparator.data();
  format.NegativeOrder = LocaleNumber(LOCALE_INEGNUMBER, 1);

  char buffer[128] = {};
  if (::GetNumberFormatA(LOCALE_USER_DEFAULT, 0, plain, &format, buffer, sizeof buffer) == 0) {
    return plain;
  }
  return buffer;
}

}  // namespace mw::platform
