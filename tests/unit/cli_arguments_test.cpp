/*
 * Checks ParseArguments against one fixed rule set by rendering each accepted result into a single
 * line with Describe and comparing that line with the expected text. Each refused command line
 * must raise a UsageError with an exact message. A copy of the rules with firstRepeats set tests
 * extra positionals without touching the shared rules. ParseFolderAssignment is tested on its own
 * for splitting token=folder text.
 */
#include "core/cli/cli_arguments.h"

#include <gtest/gtest.h>

namespace mw::cli {
namespace {

// As the cases below show, output takes one value, folder takes a value and may repeat, yes takes
// none, and jobs takes one value and also answers to -j. OLD and NEW are both required.
const ArgumentRules kRules = {.options = {{"output", true, false},
                                          {"folder", true, true},
                                          {"yes", false, false},
                                          {"jobs", true, false, 'j'}},
                              .positionalNames = {"OLD", "NEW"}};

// Prints the fields in a fixed order whatever order the command line used. An absent output shows
// as '-', so the empty value from --output= still prints as 'output='.
std::string Describe(const ParsedArguments& parsed) {
  std::string text;
  for (const auto& p : parsed.positional) text += "[" + p + "]";
  text += " output=" + parsed.Value("output").value_or("-");
  for (const auto& f : parsed.Values("folder")) text += " folder=" + f;
  if (parsed.Has("yes")) text += " yes";
  if (const auto jobs = parsed.Value("jobs")) text += " jobs=" + *jobs;
  return text;
}

TEST(CliArgumentsTest, AcceptedCommandLines) {
  struct Case {
    std::vector<std::string> arguments;
    const char* parsed;
  };
  // A value-taking option swallows the next word even when that word looks like an option
  // (--output --yes). Only the first '=' splits an inline value (x=y.pts). After '--' every word
  // is positional, including '-' and '-j'.
  const Case cases[] = {
      {{"a", "b"}, "[a][b] output=-"},
      {{"a", "--output", "x.pts", "b"}, "[a][b] output=x.pts"},
      {{"--output=x=y.pts", "a", "b"}, "[a][b] output=x=y.pts"},
      {{"--output=", "a", "b"}, "[a][b] output="},
      {{"a", "b", "--folder", "{app}=1", "--folder={sys}=2", "--yes"},
       "[a][b] output=- folder={app}=1 folder={sys}=2 yes"},
      {{"--", "--yes", "-"}, "[--yes][-] output=-"},
      {{"a", "--output", "--yes", "b"}, "[a][b] output=--yes"},
      {{"a", "-j", "4", "b"}, "[a][b] output=- jobs=4"},
      {{"-j2", "a", "b"}, "[a][b] output=- jobs=2"},
      {{"a", "b", "--jobs=3"}, "[a][b] output=- jobs=3"},
      {{"a", "--", "-j"}, "[a][-j] output=-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(ParseArguments(c.arguments, kRules)), c.parsed) << c.parsed;
  }
}

TEST(CliArgumentsTest, RefusedCommandLinesSayWhy) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // Missing positionals are named in order. -y is unknown because only jobs has a short letter. -j
  // followed by --jobs counts as one option given twice and is reported under its long name.
  const Case cases[] = {
      {{"a"}, "missing NEW"},
      {{}, "missing OLD NEW"},
      {{"a", "b", "c"}, "unexpected argument 'c'"},
      {{"a", "b", "--frob"}, "unknown option '--frob'"},
      {{"a", "b", "-y"}, "unknown option '-y'"},
      {{"a", "b", "--output"}, "option '--output' needs a value"},
      {{"a", "b", "--yes=1"}, "option '--yes' takes no value"},
      {{"a", "b", "--output", "x", "--output", "y"}, "option '--output' is given more than once"},
      {{"a", "b", "--yes", "--yes"}, "option '--yes' is given more than once"},
      {{"a", "b", "-j"}, "option '-j' needs a value"},
      {{"a", "b", "-j", "1", "--jobs", "2"}, "option '--jobs' is given more than once"},
      {{"a", "b", "-o", "x"}, "unknown option '-o'"},
  };
  for (const auto& c : cases) {
    try {
      ParseArguments(c.arguments, kRules);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(CliArgumentsTest, AFirstArgumentThatRepeats) {
  ArgumentRules rules = kRules;
  // With firstRepeats set, positionals beyond the two names are kept in order, yet fewer than two
  // still fails as before.
  rules.firstRepeats = true;
  EXPECT_EQ(Describe(ParseArguments({"a", "b"}, rules)), "[a][b] output=-");
  EXPECT_EQ(Describe(ParseArguments({"a", "b", "--yes", "c", "d"}, rules)),
            "[a][b][c][d] output=- yes");
  try {
    ParseArguments({"a"}, rules);
    ADD_FAILURE() << "accepted one argument";
  } catch (const UsageError& error) {
    EXPECT_STREQ(error.what(), "missing NEW");
  }
}

TEST(CliArgumentsTest, FolderAssignments) {
  EXPECT_EQ(ParseFolderAssignment("{app}=/srv/app"),
            (std::pair<std::string, std::string>{"{app}", "/srv/app"}));
  // The token is lowercased ({SYS} becomes {sys}) and only the first '=' splits, so the folder
  // keeps any later '=' signs.
  EXPECT_EQ(ParseFolderAssignment("{SYS}=C:\\Windows\\System32=x"),
            (std::pair<std::string, std::string>{"{sys}", "C:\\Windows\\System32=x"}));
  struct Case {
    const char* text;
    const char* message;
  };
  // Refused here: text with no '=', an unknown or unbraced token, text after the closing brace,
  // and a folder made only of blanks.
  const Case refused[] = {
      {"{app}", "'{app}' is not of the form {token}=FOLDER"},
      {"{nope}=x", "'{nope}' is not a folder token such as {app} or {sys}"},
      {"app=x", "'app' is not a folder token such as {app} or {sys}"},
      {"{app}\\bin=x", "'{app}\\bin' is not a folder token such as {app} or {sys}"},
      {"{app}=  ", "no folder is given for {app}"},
  };
  for (const auto& c : refused) {
    try {
      ParseFolderAssignment(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const UsageError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace mw::cli
