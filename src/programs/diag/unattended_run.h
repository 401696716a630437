// MwDiag.exe /report=FILE: the diagnosis without a window, for support
// scripts. Every repair question is answered "&No", failures that the window
// would show in its error box go to the standard error output, and the report
// is written to FILE.
#pragma once

#include <string>

namespace mw::diag {

inline constexpr int kExitNoProblems = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitReportNotWritten = 2;
inline constexpr int kExitUsage = 3;

// Runs the diagnosis and writes the report. 0 when no problem was found, 1
// when problems were found, 2 when the report could not be written.
int RunUnattended(const std::string& reportPath);

// The usage text of /?.
std::string UsageText();

}  // namespace mw::diag
