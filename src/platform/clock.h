// The current local date and time as the user reads them, for time stamps in
// logs.
#pragma once

#include <string>

namespace mw::platform {

struct LocalTimestamp {
  std::string date;  // the short date format ("5/17/2001" in the US)
  std::string time;  // the long time format ("3:04:05 PM" in the US)
  // The same moment in numbers, for names that must sort by time whatever
  // the user's formats; 0 when the clock cannot be read.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Now, in the user's formats: on Windows the user locale's short date and time
// formats; on POSIX strftime's %x and %X in the locale that LC_ALL / LC_TIME /
// LANG of the environment choose (the C locale when none is set or the named
// one is not installed). Never throws; a field that cannot be formatted is empty.
LocalTimestamp LogTimestamp() noexcept;

}  // namespace mw::platform
