/*
 * Builds the error log's timestamp from the local time: the date and the time as text in the
 * user's LC_TIME format, plus the year, month, day, hour, minute and second as numbers.
 */
#include "platform/clock.h"

#include <locale.h>
#include <time.h>

namespace mw::platform {

namespace {
// A locale of its own rather than setlocale: the process's global locale
// stays untouched, so number formatting elsewhere keeps the C rules.
class TimeLocale {
 public:
  // The name "" takes LC_TIME from the environment; when that fails, "C". If both fail locale_
  // stays null and Format uses strftime with the global locale.
  TimeLocale() : locale_(::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
    if (!locale_) locale_ = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  }
  TimeLocale(const TimeLocale&) = delete;
  TimeLocale& operator=(const TimeLocale&) = delete;
  ~TimeLocale() {
    if (locale_) ::freelocale(locale_);
  }
  locale_t get() const { return locale_; }

 private:
  locale_t locale_;
};

std::string Format(const char* format, const struct tm& when, locale_t locale) {
  char buffer[128];
  const std::size_t length = locale ? ::strftime_l(buffer, sizeof buffer, format, &when, locale)
                                    : ::strftime(buffer, sizeof buffer, format, &when);
  // strftime gives 0 when the text does not fit in 128 bytes, so such a field comes out empty.
  return std::string(buffer, length);
}
}  // namespace

LocalTimestamp LogTimestamp() noexcept {
  try {
    const time_t now = ::time(nullptr);
    struct tm local {};
    // A time that cannot be converted gives the default LocalTimestamp.
    if (!::localtime_r(&now, &local)) return {};
    const TimeLocale locale;
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    return {Format("%x", local, locale.get()),
            Format("%X", local, locale.get()),
            local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec};
  } catch (...) {
    return {};
  }
}

}  // namespace mw::platform
