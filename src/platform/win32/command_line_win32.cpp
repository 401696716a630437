#include <windows.h>

#include "platform/command_line.h"

namespace mw::platform {

std::string ProcessArgumentText() {
  const char* commandLine = ::GetCommandLineA();
  return std::string(SkipProgramName(commandLine ? commandLine : ""));
}

}  // namespace mw::platform
