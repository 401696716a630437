#include "platform/clock.h"

#include <windows.h>

namespace mw::platform {

namespace {
// The API counts the terminating zero in its result.
std::string FromBuffer(const char* buffer, int lengthWithZero) {
  return lengthWithZero > 0 ? std::string(buffer, static_cast<std::size_t>(lengthWithZero - 1))
                            : std::string();
}
}  // namespace

LocalTimestamp LogTimestamp() noexcept {
  try {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char date[128];
    char time[128];
    const int dateLength =
        ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, sizeof date);
    const int timeLength =
        ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, sizeof time);
    return {FromBuffer(date, dateLength), FromBuffer(time, timeLength)};
  } catch (...) {
    return {};
  }
}

}  // namespace mw::platform
