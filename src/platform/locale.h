// Numbers in the user's regional format.
#pragma once

#include <string>

namespace mw::platform {

// value rounded to `decimals` places, with the user's decimal separator and
// digit grouping (Windows: the regional settings; elsewhere "1,234.50").
std::string FormatNumber(double value, int decimals);

}  // namespace mw::platform
