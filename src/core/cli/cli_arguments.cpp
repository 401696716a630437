/*
 * Splits a command's arguments into positional arguments and option values according to an
 * ArgumentRules table, and raises UsageError with a message for the user at the first problem.
 * ParseArguments walks the list once and sorts each argument into one of four kinds: positional,
 * the "--" marker, a one-letter option or a long option. It stores every value through
 * ParsedArguments::Add under the option's long name, so "-j 4" and "--jobs 4" land in the same
 * entry, which Value and Values read back. ParseFolderAssignment separately splits one
 * "{token}=FOLDER" text.
 */
#include "core/cli/cli_arguments.h"

#include <algorithm>

#include "core/common/strings.h"
#include "core/model/folder_tokens.h"

namespace mw::cli {

std::optional<std::string> ParsedArguments::Value(const std::string& option) const {
  const auto found = options_.find(option);
  // A flag is stored with one empty string, so Value gives "" for it rather than nullopt. For a
  // repeated option only the first value comes back.
  if (found == options_.end() || found->second.empty()) return std::nullopt;
  return found->second.front();
}

std::vector<std::string> ParsedArguments::Values(const std::string& option) const {
  const auto found = options_.find(option);
  return found == options_.end() ? std::vector<std::string>{} : found->second;
}

namespace {

const OptionRule* FindOption(const ArgumentRules& rules, const std::string& name) {
  const auto found = std::find_if(rules.options.begin(), rules.options.end(),
                                  [&](const OptionRule& option) { return option.name == name; });
  return found == rules.options.end() ? nullptr : &*found;
}

const OptionRule* FindLetter(const ArgumentRules& rules, char letter) {
  const auto found =
      std::find_if(rules.options.begin(), rules.options.end(),
                   [&](const OptionRule& option) { return option.letter == letter; });
  return found == rules.options.end() ? nullptr : &*found;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  // Names are joined by single blanks with none in front: {"OLD", "NEW"} gives "OLD NEW".
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const ArgumentRules& rules) {
  ParsedArguments parsed;
  bool onlyPositional = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument, a lone "-", anything not starting with '-', and every argument after "--"
    // is positional. Any other argument starting with '-' is read as an option, so "-5" is looked
    // up as the letter '5'.
    if (onlyPositional || argument.empty() || argument[0] != '-' || argument == "-") {
      parsed.positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      onlyPositional = true;
      continue;
    }
    // Here the argument is at least two characters and starts with a single '-', so argument[1] is
    // the letter.
    if (argument.rfind("--", 0) != 0) {
      // "-j 4" or "-j4": a one-letter form, which always takes a value.
      const OptionRule* rule = FindLetter(rules, argument[1]);
      // A letter whose rule takes no value is refused as unknown, so flags have only their long
      // form.
      if (!rule || !rule->takesValue) throw UsageError("unknown option '" + argument + "'");
      // Repeats are counted under the long name, so "-j 4 --jobs 8" counts as the same option
      // given twice.
      if (parsed.Has(rule->name) && !rule->repeatable) {
        throw UsageError("option '--" + rule->name + "' is given more than once");
      }
      // "-j4" takes "4". A bare "-j" takes the next argument even if it starts with '-', and the
      // loop skips that argument.
      if (argument.size() > 2) {
        parsed.Add(rule->name, argument.substr(2));
      } else if (i + 1 < arguments.size()) {
        parsed.Add(rule->name, arguments[++i]);
      } else {
        throw UsageError("option '" + argument + "' needs a value");
      }
      continue;
    }
    const std::size_t equals = argument.find('=');
    // "--output=a.txt": equals is 8, so substr(2, 6) gives "output". Without '=', npos takes the
    // rest of the argument. "--=x" yields an empty name, which is reported as unknown.
    const std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
    const OptionRule* rule = FindOption(rules, name);
    if (!rule) throw UsageError("unknown option '--" + name + "'");
    if (parsed.Has(name) && !rule->repeatable) {
      throw UsageError("option '--" + name + "' is given more than once");
    }
    if (!rule->takesValue) {
      if (equals != std::string::npos) {
        throw UsageError("option '--" + name + "' takes no value");
      }
      // The empty value records the flag so that Has sees it.
      parsed.Add(name, "");
      continue;
    }
    if (equals != std::string::npos) {
      parsed.Add(name, argument.substr(equals + 1));
    } else if (i + 1 < arguments.size()) {
      parsed.Add(name, arguments[++i]);
    } else {
      throw UsageError("option '--" + name + "' needs a value");
    }
  }
  const std::size_t expected = rules.positionalNames.size();
  // Names of the missing arguments only: with names {"OLD", "NEW"} and one argument given, the
  // message is "missing NEW".
  if (parsed.positional.size() < expected) {
    throw UsageError("missing " + JoinNames(std::vector<std::string>(
                                      rules.positionalNames.begin() + parsed.positional.size(),
                                      rules.positionalNames.end())));
  }
  // Extra positional arguments pass only when firstRepeats is set and at least one name is
  // declared; then any number of extras is accepted. The message names the first extra one.
  if (parsed.positional.size() > expected && !(rules.firstRepeats && expected > 0)) {
    throw UsageError("unexpected argument '" + parsed.positional[expected] + "'");
  }
  return parsed;
}

std::pair<std::string, std::string> ParseFolderAssignment(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) {
    throw UsageError("'" + text + "' is not of the form {token}=FOLDER");
  }
  // The text splits at the first '='. Only the token is trimmed and lowered; "{APP} = C:\x" gives
  // "{app}" and " C:\x", leading blank kept.
  const std::string token = ToLower(TrimBlanks(std::string_view(text).substr(0, equals)));
  const std::string folder = text.substr(equals + 1);
  if (!IsSpecialFolder(token)) {
    throw UsageError("'" + token + "' is not a folder token such as {app} or {sys}");
  }
  // A folder made only of blanks is refused, but the folder returned is the untrimmed text.
  if (TrimBlanks(folder).empty()) throw UsageError("no folder is given for " + token);
  return {token, folder};
}

}  // namespace mw::cli
