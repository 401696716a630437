/*
 * Handles Windows command-line text. SkipProgramName drops argv[0] and the blanks after it.
 * JoinArguments builds a line from arguments, and SplitArgumentText splits a line back into
 * arguments with the C runtime's quote and backslash rules.
 */
#include "platform/command_line.h"

namespace mw::platform {

std::string_view SkipProgramName(std::string_view commandLine) {
  std::size_t end = 0;
  if (commandLine.starts_with('"')) {
    const auto closing = commandLine.find('"', 1);
    // A name with no closing quote takes up the whole line, so nothing remains.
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
    // Only a blank or an empty argument causes quoting; tabs and quotes inside an argument are
    // copied unchanged.
    const bool quote = argument.empty() || argument.find(' ') != std::string::npos;
    if (quote) text += '"';
    text += argument;
    if (quote) text += '"';
  }
  return text;
}

std::vector<std::string> SplitArgumentText(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) arguments.push_back(std::move(current));
      current.clear();
      inArgument = false;
      ++i;
      continue;
    }
    // Set before a quote is handled, so that "" yields an empty argument.
    inArgument = true;
    if (c == '\\') {
      std::size_t run = 0;
      while (i < text.size() && text[i] == '\\') ++run, ++i;
      if (i < text.size() && text[i] == '"') {
        current.append(run / 2, '\\');
        if (run % 2 == 1) {
          current += '"';
          ++i;
        }
      } else {
        current.append(run, '\\');
      }
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
    } else {
      current += c;
    }
    ++i;
  }
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

}  // namespace mw::platform
