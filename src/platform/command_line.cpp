#include "platform/command_line.h"

namespace mw::platform {

std::string_view SkipProgramName(std::string_view commandLine) {
  std::size_t end = 0;
  if (commandLine.starts_with('"')) {
    const auto closing = commandLine.find('"', 1);
    end = closing == std::string_view::npos ? commandLine.size() : closing + 1;
  } else {
    end = commandLine.find_first_of(" \t");
    if (end == std::string_view::npos) end = commandLine.size();
  }
  const auto rest = commandLine.find_first_not_of(" \t", end);
  return rest == std::string_view::npos ? std::string_view() : commandLine.substr(rest);
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (const auto& argument : arguments) {
    if (!text.empty()) text += ' ';
    const bool quote = argument.empty() || argument.find(' ') != std::string::npos;
    if (quote) text += '"';
    text += argument;
    if (quote) text += '"';
  }
  return text;
}

}  // namespace mw::platform
