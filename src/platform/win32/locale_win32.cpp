/*
 * Formats a number in the user's locale. The value is first printed in fixed notation, and
 * GetNumberFormatW then regroups it and applies the locale's separators, leading-zero rule and
 * negative form.
 */
#include "platform/locale.h"

#include <windows.h>

#include "platform/win32/wide_path.h"

#include <cstdio>
#include <string>

namespace mw::platform {

namespace {
std::wstring LocaleText(LCTYPE type, const wchar_t* fallback) {
  wchar_t buffer[16] = {};
  // A setting longer than 15 characters makes the call fail and gets the fallback.
  return ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 16) > 0 ? buffer : fallback;
}

UINT LocaleNumber(LCTYPE type, UINT fallback) {
  UINT number = 0;
  // With LOCALE_RETURN_NUMBER the value arrives as a number in the buffer, whose size is counted
  // in wide characters: two for a UINT.
  return ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type | LOCALE_RETURN_NUMBER,
                          reinterpret_cast<LPWSTR>(&number), sizeof number / sizeof(wchar_t)) > 0
             ? number
             : fallback;
}

// LOCALE_SGROUPING as NUMBERFMT wants it: "3;0" (threes, repeated) is 3,
// "3;2;0" is 32, and "3" (one group of three, not repeated) is 30.
UINT GroupingOf(const std::wstring& pattern) {
  UINT grouping = 0;
  for (wchar_t c : pattern) {
    if (c >= L'0' && c <= L'9') grouping = grouping * 10 + static_cast<UINT>(c - L'0');
  }
  const bool repeated = pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, L";0") == 0;
  return repeated ? grouping / 10 : grouping * 10;
}
}  // namespace

std::string FormatNumber(double value, int decimals) {
  char plain[64];
  std::snprintf(plain, sizeof plain, "%.*f", decimals, value);

  std::wstring decimalSeparator = LocaleText(LOCALE_SDECIMAL, L".");
  std::wstring thousandSeparator = LocaleText(LOCALE_STHOUSAND, L",");
  NUMBERFMTW format{};
  format.NumDigits = static_cast<UINT>(decimals);
  format.LeadingZero = LocaleNumber(LOCALE_ILZERO, 1);
  format.Grouping = GroupingOf(LocaleText(LOCALE_SGROUPING, L"3;0"));
  // The separator strings are locals because the structure only points at them, so they must
  // outlive the call below.
  format.lpDecimalSep = decimalSeparator.data();
  format.lpThousandSep = thousandSeparator.data();
  format.NegativeOrder = LocaleNumber(LOCALE_INEGNUMBER, 1);

  wchar_t buffer[128] = {};
  if (::GetNumberFormatW(LOCALE_USER_DEFAULT, 0, WideText(plain).c_str(), &format, buffer, 128) ==
      0) {
    // If the system refuses, the fixed-notation text is returned as it was printed.
    return plain;
  }
  return NarrowText(buffer);
}

}  // namespace mw::platform
