// The local date and the time of day in the user's format, for the report.
#pragma once

#include <string>

#include "core/diag/diag_seams.h"

namespace mw::diag {

DiagDate LocalDate();
// The time in the user locale's time format ("3:04:05 PM").
std::string LocalTimeOfDay();

}  // namespace mw::diag
