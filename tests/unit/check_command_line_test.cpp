#include "core/app/command_line_options.h"

#include <gtest/gtest.h>

#include "support/recording_sink.h"

namespace mw {
namespace {

struct Case {
  std::string argumentText;
  std::string fileName;
  bool build = false;
  bool quit = false;
  bool minimized = false;
};

void ExpectOptions(const CommandLineOptions& options, const Case& expected) {
  EXPECT_EQ(options.FileName, expected.fileName) << "[" << expected.argumentText << "]";
  EXPECT_EQ(options.Build, expected.build) << "[" << expected.argumentText << "]";
  EXPECT_EQ(options.Quit, expected.quit) << "[" << expected.argumentText << "]";
  EXPECT_EQ(options.Minimized, expected.minimized) << "[" << expected.argumentText << "]";
}

TEST(CheckCommandLineTest, ReadsFileAndSwitches) {
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"\"C:\\Sets\\My set.pts\" /b /q", "C:\\Sets\\My set.pts", true, true},
      {"C:\\Sets\\My set.pts /build /quit", "C:\\Sets\\My set.pts", true, true},
      {"/Q", "", false, true},
      {"/B", "", true},
      {"/m", "", false, false, true},
      {"/MIN /Build /QUIT", "", true, true, true},
      {"/b /B /q", "", true, true},
      {"C:\\Sets\\UPPER.PTS", "C:\\Sets\\UPPER.PTS"},
      {"C:\\Sets\\Mixed.Pts /m", "C:\\Sets\\Mixed.Pts", false, false, true},
      {"C:\\Sets\\readme.txt /b", "", true},
      {"C:\\Sets\\x.ptsx", ""},
      {"C:\\Sets\\first.pts /C:\\Sets\\second.pts", "C:\\Sets\\second.pts"},
      {"C:/Sets/x.pts", "x.pts"},
      {"/file=C:\\Sets\\a.pts /b", "C:\\Sets\\a.pts", true},
      {"/x=b /y=q", "", true, true},  // the value of a name=value pair is what counts
      {"/ b  / q ", "", true, true},
      {"/bb /quiet /minimize /build=no", ""},
      {"/\"C:\\a b.pts\" /b", "C:\\a b.pts", true},  // one quote gone at each end
      {"/\"C:\\a.pts /b", "C:\\a.pts", true},
      {"/C:\\a.pts\" /b", "C:\\a.pts", true},
      {"/\"\"C:\\a.pts\"\" /b", "", true},  // a second quote stays and hides the extension
      {"\"\"C:\\a.pts\"\"", "C:\\a.pts"},   // the process text loses one pair, the argument another
  };
  for (const auto& c : cases) ExpectOptions(CheckCommandLine(c.argumentText), c);
}

TEST(CheckCommandLineTest, NormalArgumentsLogNothing) {
  test::RecordingSink sink;
  CheckCommandLine("\"C:\\Sets\\My set.pts\" /b /q /m /unknown /=");
  EXPECT_TRUE(sink.Entries().empty());
}

TEST(CheckCommandLineTest, AFailureIsLoggedAndStartUpGoesOn) {
  // So many arguments that the parser cannot count them: the failure comes
  // before any argument is looked at, so /b and the file are not taken.
  std::string text = "/b /C:\\Sets\\a.pts";
  for (int i = 0; i < 33000; ++i) text += "/" + std::to_string(i);
  test::RecordingSink sink;
  const CommandLineOptions options = CheckCommandLine(text);
  ExpectOptions(options, {text, ""});
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].source, "QvPatchManager.MMain.CheckCommandLine");
  EXPECT_EQ(sink.Entries()[0].text, "(-2147203280) 'CCommandArgs component failure'");
}

}  // namespace
}  // namespace mw
