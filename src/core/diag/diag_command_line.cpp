/*
 * Reads the arguments in order into one DiagCommandLine: a help switch returns usage at once, an
 * unknown or empty argument returns kBad with the reason, and no arguments leave the window mode.
 */
#include "core/diag/diag_command_line.h"

#include "core/common/strings.h"

namespace mw::diag {

DiagCommandLine ParseDiagCommandLine(const std::vector<std::string>& arguments) {
  DiagCommandLine result;
  for (const std::string& argument : arguments) {
    const bool isSwitch = !argument.empty() && (argument[0] == '/' || argument[0] == '-');
    const std::string body = isSwitch ? argument.substr(1) : argument;
    if (isSwitch && (body == "?" || EqualsNoCase(body, "h") || EqualsNoCase(body, "help"))) {
      return {DiagCommandLine::Mode::kUsage, {}, {}};
    }
    // A later /report= replaces an earlier one; the prefix is matched without regard to case, but
    // the path is kept as typed.
    if (isSwitch && EqualsNoCase(body.substr(0, 7), "report=")) {
      const std::string path = body.substr(7);
      if (path.empty()) return {DiagCommandLine::Mode::kBad, {}, "/report= needs a file name"};
      result.mode = DiagCommandLine::Mode::kReport;
      result.reportPath = path;
      continue;
    }
    return {DiagCommandLine::Mode::kBad, {}, "unknown argument '" + argument + "'"};
  }
  return result;
}

}  // namespace mw::diag
