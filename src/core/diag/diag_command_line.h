// The diagnostics program's command line: nothing (the window),
// /report=FILE (the unattended run) or /? (the usage text). Switches may
// start with "/" or "-" and are read without regard to case.
#pragma once

#include <string>
#include <vector>

namespace mw::diag {

struct DiagCommandLine {
  enum class Mode { kWindow, kReport, kUsage, kBad };
  Mode mode = Mode::kWindow;
  std::string reportPath;  // kReport
  std::string problem;     // kBad: what was wrong, for the message
};

DiagCommandLine ParseDiagCommandLine(const std::vector<std::string>& arguments);

}  // namespace mw::diag
