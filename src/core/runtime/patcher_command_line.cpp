/*
 * Turns the patcher's argument text into a PatcherCommandLine: SplitPatcherArguments breaks it
 * into words, and ParsePatcherCommandLine walks them, matching switches without regard to case and
 * stopping at the first word it cannot use. FillPlaceholders stands apart and fills %1 to %9 in
 * translated messages.
 */
#include "core/runtime/patcher_command_line.h"

#include "core/common/strings.h"

namespace mw {

// Backslashes have no meaning here; a quote only toggles grouping and is dropped, and it sets
// inArgument so that "" alone still gives an empty argument.
std::vector<std::string> SplitPatcherArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) arguments.push_back(std::move(current));
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

namespace {

// The value after "name=" when argument starts with it (any case).
std::optional<std::string> SwitchValue(std::string_view argument, std::string_view name) {
  if (argument.size() < name.size() || !EqualsAsciiNoCase(argument.substr(0, name.size()), name)) {
    return std::nullopt;
  }
  return std::string(argument.substr(name.size()));
}

// An unquoted /D= folder with blanks arrives in pieces; when /D= is the last
// switch, the pieces after it belong to the folder.
bool LooksLikeSwitch(std::string_view argument) { return !argument.empty() && argument[0] == '/'; }

}  // namespace

PatcherCommandLine ParsePatcherCommandLine(std::string_view argumentText) {
  PatcherCommandLine line;
  const std::vector<std::string> arguments = SplitPatcherArguments(argumentText);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (EqualsAsciiNoCase(argument, "/S")) {
      line.silent = true;
    } else if (argument == "/?" || EqualsAsciiNoCase(argument, "/HELP")) {
      line.showUsage = true;
    } else if (auto folder = SwitchValue(argument, "/D=")) {
      // Glues the following words that do not start with '/' back on with single blanks:
      // "/D=C:\My", "App", "/S" give "C:\My App". Any following switch ends the folder, and runs
      // of blanks come back as one.
      while (i + 1 < arguments.size() && !LooksLikeSwitch(arguments[i + 1])) {
        *folder += ' ' + arguments[++i];
      }
      line.appFolder = *folder;
    } else if (auto log = SwitchValue(argument, "/LOG=")) {
      line.logFile = *log;
    } else {
      // Parsing stops here, so switches after an unknown argument are never read.
      line.unknownArgument = argument;
      line.showUsage = true;
      break;
    }
    // A switch with nothing after "=" (a bare /D=) is refused like an unknown argument.
    if ((line.appFolder && line.appFolder->empty()) || (line.logFile && line.logFile->empty())) {
      line.unknownArgument = argument;
      line.showUsage = true;
      break;
    }
  }
  return line;
}

std::string FillPlaceholders(std::string_view text,
                             std::initializer_list<std::string_view> values) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone '%' at the end of the text is copied as it is.
    if (text[i] != '%' || i + 1 == text.size()) {
      result += text[i];
      continue;
    }
    const char next = text[i + 1];
    if (next == '%') {
      result += '%';
      ++i;
    } else if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < values.size()) {
      result += values.begin()[next - '1'];
      ++i;
    } else {
      result += '%';
    }
  }
  return result;
}

}  // namespace mw
