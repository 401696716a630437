// The arguments of one mwbuild command: positional arguments and options in
// the GNU style ("--output FILE" or "--output=FILE", "--yes"). An option may
// also have a one-letter form ("-j 4" or "-j4" for "--jobs 4"). Anything else
// that starts with "-" is an unknown option; after "--" every argument is
// positional.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mw::cli {

// A command line that cannot be used; the message says why, for the user.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionRule {
  std::string name;  // without the dashes: "output"
  bool takesValue = false;
  bool repeatable = false;  // may be given more than once ("--folder")
  char letter = 0;          // the one-letter form ('j' for "-j"), if any
};

struct ArgumentRules {
  std::vector<OptionRule> options;
  // The names of the positional arguments for messages ("SET.pts"); the
  // command takes exactly that many.
  std::vector<std::string> positionalNames;
  // The first positional argument may be given more than once ("OLD... NEW").
  bool firstRepeats = false;
};

class ParsedArguments {
 public:
  std::vector<std::string> positional;

  bool Has(const std::string& option) const { return options_.count(option) != 0; }
  // The value of an option given once; nullopt when it was not given.
  std::optional<std::string> Value(const std::string& option) const;
  // Every value of a repeatable option, in command-line order.
  std::vector<std::string> Values(const std::string& option) const;

  void Add(const std::string& option, std::string value) {
    options_[option].push_back(std::move(value));
  }

 private:
  std::map<std::string, std::vector<std::string>> options_;
};

// Parses the arguments that follow the command's name. Raises UsageError for
// an unknown option, an option without its value or with a value it does not
// take, an option repeated that may be given once, and a wrong number of
// positional arguments.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const ArgumentRules& rules);

// "{app}=C:\Program Files\Tool" -> {"{app}", "C:\Program Files\Tool"}: the
// token in lower case and the folder as given. Raises UsageError when there
// is no "=", no folder, or the token is not one of the folder tokens.
std::pair<std::string, std::string> ParseFolderAssignment(const std::string& text);

}  // namespace mw::cli
