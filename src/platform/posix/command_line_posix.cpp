/*
 * Gives the process's arguments without the program name, as a list from argv or as one text
 * joined from /proc/self/cmdline; console output needs no setup here.
 */
#include "platform/command_line.h"

#include "core/common/strings.h"
#include "platform/file_system.h"

namespace mw::platform {

std::string ProcessArgumentText() {
  // /proc/self/cmdline holds every argument followed by a NUL, argv[0] first.
  const auto raw = ReadWholeFile("/proc/self/cmdline");
  if (!raw || raw->empty()) return {};
  std::string_view text(*raw);
  // Without this the final NUL would add an empty last argument: "prog\0a\0" becomes "prog\0a",
  // splits to "prog" and "a", and only "a" remains.
  if (text.back() == '\0') text.remove_suffix(1);
  std::vector<std::string> arguments = Split(text, std::string_view("\0", 1));
  arguments.erase(arguments.begin());
  return JoinArguments(arguments);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // With argc 0 both ends are argv, so the list is empty.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void UseUtf8ConsoleOutput() {}

}  // namespace mw::platform
