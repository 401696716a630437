/*
 * Tests CCommandArgs, which splits a command line into entries at a delimiter and reads each
 * entry's name and value at an assignment sign. It answers by 1-based position or by
 * case-insensitive key. Settings go either through Init or through setters one at a time; parsing
 * waits for the first question, and any later change makes it parse again. Failures are raised as
 * CError with the class's own numbers, source and descriptions. The last test checks how the
 * process argument text becomes the command line that Init() uses.
 */
#include "core/common/command_args.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/common/error.h"
#include "platform/command_line.h"
#include "support/raised.h"

namespace mw {
namespace {

// key is what a lookup by name uses; name and value are what both position and key lookups return.
struct Entry {
  std::string key;
  std::string name;
  std::string value;
};

struct ParseCase {
  std::string commandLine;
  std::vector<Entry> entries;
  std::int32_t style = 1;
  std::string delimiter = "/";
  std::string assignment = "=";
};

TEST(CommandArgsTest, SplitsNamesAndValuesByTheRules) {
  // Blank pieces are dropped, and text before the first delimiter is an entry (C:). Without an
  // assignment the value is the name, trailing blank kept. With one, the value is trimmed, and an
  // empty value falls back to the whole piece (/name=). A later piece whose lowercased key matches
  // an earlier one is dropped, yet 'b ' and 'b' differ. Quotes have no meaning. Under style 2,
  // name and value are the whole piece while the key still stops at the assignment.
  const ParseCase cases[] = {
      {"", {}},
      {"    ", {}},
      {"/ / /", {}},
      {"/b /q", {{"b ", "b ", "b "}, {"q", "q", "q"}}},
      {"/b /B /q", {{"b ", "b ", "b "}, {"q", "q", "q"}}},  // "B " has the key of "b "
      {"/b/B", {{"b", "b", "b"}}},
      {"/b /b", {{"b ", "b ", "b "}, {"b", "b", "b"}}},  // "b " and "b" are different keys
      {"/file=C:\\Sets\\a.pts", {{"file", "file", "C:\\Sets\\a.pts"}}},
      {"/file = C:\\x.pts  /m", {{"file ", "file ", "C:\\x.pts"}, {"m", "m", "m"}}},
      {"/a=1=2", {{"a", "a", "1=2"}}},
      {"/a=1 /A=2 /a =3", {{"a", "a", "1"}, {"a ", "a ", "3"}}},
      {"/name=", {{"name", "name", "name="}}},
      {"/name=   ", {{"name", "name", "name=   "}}},
      {"/=x", {{"", "", "x"}}},
      {"C:/Sets/x.pts",
       {{"C:", "C:", "C:"}, {"Sets", "Sets", "Sets"}, {"x.pts", "x.pts", "x.pts"}}},
      {"x.pts /b", {{"x.pts ", "x.pts ", "x.pts "}, {"b", "b", "b"}}},
      {"\"C:\\My set.pts\" /b \"/q\"",
       {{"\"C:\\My set.pts\" ", "\"C:\\My set.pts\" ", "\"C:\\My set.pts\" "},
        {"b \"", "b \"", "b \""},
        {"q\"", "q\"", "q\""}}},
      {"/file=C:\\a.pts /b", {{"file", "file=C:\\a.pts ", "file=C:\\a.pts "}, {"b", "b", "b"}}, 2},
      {"-a:1 -b:2/c", {{"a", "a", "1"}, {"b", "b", "2/c"}}, 1, "-", ":"},
      {"--x=>1--y=>2", {{"x", "x", "1"}, {"y", "y", "2"}}, 1, "--", "=>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("command line [" + c.commandLine + "]");
    CCommandArgs args;
    args.Init(c.commandLine, c.style, c.delimiter, c.assignment);
    ASSERT_EQ(args.Count(), static_cast<std::int16_t>(c.entries.size()));
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const auto& expected = c.entries[i];
      const auto position = static_cast<std::int32_t>(i + 1);
      EXPECT_EQ(args.Name(position), expected.name) << "position " << position;
      EXPECT_EQ(args.Value(position), expected.value) << "position " << position;
      EXPECT_EQ(args.Name(std::string_view(expected.key)), expected.name)
          << "key [" << expected.key << "]";
      // Looking up the lowercased key must find the same entry, so keys match without regard to
      // case, as the /b /B case also shows.
      EXPECT_EQ(args.Value(std::string_view(ToLower(expected.key))), expected.value)
          << "key [" << expected.key << "]";
    }
  }
}

TEST(CommandArgsTest, BadInputRaisesTheClassErrors) {
  struct Case {
    std::function<void(CCommandArgs&)> operation;
    std::uint32_t number;
    std::string description;
  };
  // Styles 0, 3 and -1 are refused, and positions must run from 1 to Count. Delimiter and
  // assignment must not be empty. An unknown key is a component failure; Value("b") fails because
  // the stored key keeps its trailing blank.
  const Case cases[] = {
      {[](CCommandArgs& a) { a.Init("/b /file=x.pts", 0); }, 0x8004472D, "Invalid argument style"},
      {[](CCommandArgs& a) { a.Init("/b /file=x.pts", 3); }, 0x8004472D, "Invalid argument style"},
      {[](CCommandArgs& a) { a.SetArgumentStyle(-1); }, 0x8004472D, "Invalid argument style"},
      {[](CCommandArgs& a) { a.Name(0); }, 0x8004472E, "Invalid argument"},
      {[](CCommandArgs& a) { a.Value(3); }, 0x8004472E, "Invalid argument"},
      {[](CCommandArgs& a) { a.Name(-1); }, 0x8004472E, "Invalid argument"},
      {[](CCommandArgs& a) { a.Init("/b /file=x.pts", 1, ""); }, 0x8004472F, "Invalid character"},
      {[](CCommandArgs& a) { a.Init("/b /file=x.pts", 1, "/", ""); }, 0x8004472F,
       "Invalid character"},
      {[](CCommandArgs& a) { a.SetDelimiterChar(""); }, 0x8004472F, "Invalid character"},
      {[](CCommandArgs& a) { a.SetAssignmentChar(""); }, 0x8004472F, "Invalid character"},
      {[](CCommandArgs& a) { a.Name("quit"); }, 0x80044730, "CCommandArgs component failure"},
      {[](CCommandArgs& a) { a.Value("b"); }, 0x80044730,
       "CCommandArgs component failure"},  // the key is "b "
  };
  for (const auto& c : cases) {
    CCommandArgs args;
    args.Init("/b /file=x.pts", 1, "/", "=");
    // The error the operation raised is captured so that its number, source and description can be
    // compared.
    const CError error = test::RaisedBy([&] { c.operation(args); });
    EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), c.number) << c.description;
    EXPECT_EQ(error.Source(), "MwBuilder.CCommandArgs");
    EXPECT_EQ(error.Description(), c.description);
    // A refused setting leaves the object as it was.
    EXPECT_EQ(args.ArgumentStyle(), 1);
    EXPECT_EQ(args.DelimiterChar(), "/");
    EXPECT_EQ(args.AssignmentChar(), "=");
    EXPECT_EQ(args.Value("file"), "x.pts");
  }
}

TEST(CommandArgsTest, InitStoresInOrderUpToTheFirstBadSetting) {
  CCommandArgs args;
  // Init applies its settings in order. The command line and style 2 are stored before the empty
  // delimiter is refused, so the delimiter keeps its default '/'.
  EXPECT_THROW(args.Init("/new", 2, "", "="), CError);
  EXPECT_EQ(args.CommandLine(), "/new");
  EXPECT_EQ(args.ArgumentStyle(), 2);
  EXPECT_EQ(args.DelimiterChar(), "/");
}

TEST(CommandArgsTest, EveryChangeIsSeenByTheNextQuestion) {
  struct Case {
    std::string what;
    std::function<void(CCommandArgs&)> change;
    std::int16_t count;
    std::string firstValue;
  };
  // With ';' nothing splits the line, so it is one entry named '/a' with value '1 /b=2'. With 'a'
  // as the assignment, the piece 'a=1 ' splits at its first 'a', leaving the value '=1'. Style 2
  // returns the whole piece 'a=1 '.
  const Case cases[] = {
      {"command line", [](CCommandArgs& a) { a.SetCommandLine("/x=9"); }, 1, "9"},
      {"delimiter", [](CCommandArgs& a) { a.SetDelimiterChar(";"); }, 1, "1 /b=2"},
      {"assignment", [](CCommandArgs& a) { a.SetAssignmentChar("a"); }, 2, "=1"},
      {"style", [](CCommandArgs& a) { a.SetArgumentStyle(2); }, 2, "a=1 "},
      {"init", [](CCommandArgs& a) { a.Init("-k:v", 1, "-", ":"); }, 1, "v"},
  };
  for (const auto& c : cases) {
    CCommandArgs args;
    args.Init("/a=1 /b=2", 1, "/", "=");
    // Init alone does not parse; the first Count does. Every change below must clear Parsed so
    // that the next question sees it.
    EXPECT_FALSE(args.Parsed());
    ASSERT_EQ(args.Count(), 2);
    EXPECT_EQ(args.Value(1), "1");
    EXPECT_TRUE(args.Parsed());
    c.change(args);
    EXPECT_FALSE(args.Parsed()) << c.what;
    EXPECT_EQ(args.Count(), c.count) << c.what;
    EXPECT_EQ(args.Value(1), c.firstValue) << c.what;
  }
}

TEST(CommandArgsTest, MoreThan32767ArgumentsIsAComponentFailure) {
  std::string commandLine;
  // Builds /0 through /32767, which is 32768 entries, one more than Count's 16-bit result can
  // hold.
  for (int i = 0; i < 32768; ++i) commandLine += "/" + std::to_string(i);
  CCommandArgs args;
  args.Init(commandLine);
  // Count fails, yet position 32768 still answers with the last piece '32767'. Dropping that piece
  // brings Count down to 32767.
  const CError error = test::RaisedBy([&] { args.Count(); });
  EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), 0x80044730u);
  EXPECT_EQ(args.Value(32768), "32767");
  args.SetCommandLine(commandLine.substr(0, commandLine.rfind('/')));
  EXPECT_EQ(args.Count(), 32767);
}

TEST(CommandArgsTest, ProcessArgumentTextIsTrimmedAndLosesOneQuoteAtEachEnd) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Only spaces are trimmed; then at most one quote is removed from each end, each end on its own.
  // A lone quote becomes empty, and doubled quotes keep their inner pair.
  const Case cases[] = {
      {"  \"C:\\Sets\\My set.pts\" /b /q  ", "C:\\Sets\\My set.pts\" /b /q"},
      {"\"C:\\a.pts\"", "C:\\a.pts"},
      {"\"\"C:\\a.pts\"\"", "\"C:\\a.pts\""},
      {"/b \"x\"", "/b \"x"},
      {"\"", ""},
      {"\"\"", ""},
      {"", ""},
      {"\t/b\t", "\t/b\t"},  // only blanks are trimmed
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLineFromArgumentText(c.text), c.expected) << c.text;

  CCommandArgs args;
  // Init with no arguments takes the process argument text through the same conversion.
  args.Init();
  EXPECT_EQ(args.CommandLine(), CommandLineFromArgumentText(platform::ProcessArgumentText()));
}

}  // namespace
}  // namespace mw
