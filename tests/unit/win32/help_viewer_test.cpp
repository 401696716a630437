// The builder's help opener: what it asks HTML Help for each request, and
// what it says when the help file is not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "programs/builder/app/help_viewer.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw::test {
namespace {

using builder::HelpViewer;

// One recorded HTML Help request; a null file is stored as "(none)".
struct Call {
  std::string file;
  UINT command;
};

class HelpViewerTest : public ::testing::Test {
 protected:
  HelpViewerTest() {
    helpFile = dir.File("Mendwell.chm");
    // The file only needs to exist for the viewer to treat it as present.
    platform::WriteWholeFile(helpFile, "ITSF");
  }
  // Gives a call that records each request and returns answer; a null answer makes HTML Help seem
  // to refuse.
  HelpViewer::HelpCall Recorder(HWND answer) {
    return [this, answer](HWND, const char* file, UINT command) {
      calls.push_back({file ? file : "(none)", command});
      return answer;
    };
  }
  TempDir dir;
  std::string helpFile;
  std::vector<Call> calls;
  ScriptedPrompt prompt;
};

// Any non-null handle here means a window was shown.
HWND Shown() { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x1234)); }

TEST_F(HelpViewerTest, EachRequestOpensTheMainWindowTypeAndTheTopicAfterTheContents) {
  struct Case {
    const char* request;
    std::vector<std::pair<std::string, UINT>> expected;  // file suffix, command
  };
  const Case cases[] = {
      {"contents", {{">Main", 1}}},
      {"index", {{">Main", 2}}},
      {"topic",
       {{">Main", 1}, {"::/htm/MendwellBuilderOptions.htm>Main", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    calls.clear();
    {
      // The viewer sits in its own block, so the close call it makes when destroyed is recorded
      // before the calls are counted.
      HelpViewer help(helpFile, Recorder(Shown()));
      const std::string request = c.request;
      HelpViewer::Outcome outcome = HelpViewer::Outcome::kFailed;
      if (request == "contents") outcome = help.ShowContents(nullptr, &prompt);
      if (request == "index") outcome = help.ShowIndex(nullptr, &prompt);
      if (request == "topic") {
        outcome = help.ShowTopic(nullptr, "htm/MendwellBuilderOptions.htm", &prompt);
      }
      EXPECT_EQ(outcome, HelpViewer::Outcome::kShown);
    }
    // Every request is expected to make one more call than listed, the final close.
    ASSERT_EQ(calls.size(), c.expected.size() + 1) << "the help windows are closed at the end";
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(calls[i].file, helpFile + c.expected[i].first);
      EXPECT_EQ(calls[i].command, c.expected[i].second);
    }
    EXPECT_EQ(calls.back().command, 0x12u);  // HH_CLOSE_ALL
  }
  EXPECT_TRUE(prompt.Asked().empty());
}

// Both requests report the missing file with the same prompt, and HTML Help is never called, not
// even to close.
TEST_F(HelpViewerTest, AMissingHelpFileIsSaidAndHtmlHelpIsNotAsked) {
  platform::RemoveFile(helpFile);
  HelpViewer help(helpFile, Recorder(Shown()));
  EXPECT_EQ(help.ShowTopic(nullptr, "htm/MendwellBuilderOptions.htm", &prompt),
            HelpViewer::Outcome::kMissingFile);
  EXPECT_EQ(help.ShowContents(nullptr, &prompt), HelpViewer::Outcome::kMissingFile);
  ASSERT_EQ(prompt.Asked().size(), 2u);
  EXPECT_EQ(prompt.Asked()[0].text, "The help file '" + helpFile +
                                        "' could not be found. Install Quiverly Mendwell 2001 "
                                        "again to restore it.");
  EXPECT_EQ(prompt.Asked()[0].title, "Quiverly Mendwell 2001");
  EXPECT_TRUE(calls.empty());
}

TEST_F(HelpViewerTest, ARefusalOfHtmlHelpIsNotReported) {
  {
    // A null answer means no window opened: the outcome is kFailed and nothing is shown to the
    // user.
    HelpViewer help(helpFile, Recorder(nullptr));
    EXPECT_EQ(help.ShowContents(nullptr, &prompt), HelpViewer::Outcome::kFailed);
  }
  EXPECT_TRUE(prompt.Asked().empty());
  // Nothing was opened, so nothing is closed.
  ASSERT_EQ(calls.size(), 1u);
  // Only the one request is recorded, with no close call after it.
  EXPECT_EQ(calls[0].command, 1u);
}

TEST(HelpViewerFile, TheDefaultHelpFileIsBesideTheProgram) {
  EXPECT_EQ(builder::DefaultHelpFile(), platform::ProgramFolder() + "\\Mendwell.chm");
}

}  // namespace
}  // namespace mw::test
