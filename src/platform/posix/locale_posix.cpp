/*
 * Formats a number with a fixed count of decimals and commas between thousands: -1234.5 with 2
 * decimals gives "-1,234.50".
 */
#include "platform/locale.h"

#include <cmath>
#include <cstdio>

namespace mw::platform {

std::string FormatNumber(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
  std::string digits = buffer;
  const auto point = digits.find('.');
  const std::string integer = digits.substr(0, point);
  std::string grouped;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0) grouped += ',';
    grouped += integer[i];
  }
  if (point != std::string::npos) grouped += digits.substr(point);
  // The minus sign is dropped when the rounded digits are all zeros, so -0.001 with 2 decimals
  // gives "0.00".
  const bool negative = value < 0 && grouped.find_first_not_of("0.,") != std::string::npos;
  return negative ? "-" + grouped : grouped;
}

}  // namespace mw::platform
