/*
 * Builds the log's timestamp from the local time. It formats the date and time in the user's
 * locale and adds the numeric fields, returning a default value if anything throws.
 */
#include "platform/clock.h"

#include <windows.h>

#include "platform/win32/wide_path.h"

namespace mw::platform {

namespace {
// The API counts the terminating zero in its result.
std::string FromBuffer(const wchar_t* buffer, int lengthWithZero) {
  // A length of zero is the API's failure and gives an empty text. A result of 9 with its zero
  // gives 8 characters.
  return lengthWithZero > 0
             ? NarrowText(std::wstring_view(buffer, static_cast<std::size_t>(lengthWithZero - 1)))
             : std::string();
}
}  // namespace

LocalTimestamp LogTimestamp() noexcept {
  try {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t date[128];
    wchar_t time[128];
    const int dateLength =
        ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 128);
    const int timeLength = ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, 128);
    return {FromBuffer(date, dateLength),
            FromBuffer(time, timeLength),
            now.wYear,
            now.wMonth,
            now.wDay,
            now.wHour,
            now.wMinute,
            now.wSecond};
  } catch (...) {
    return {};
  }
}

}  // namespace mw::platform
