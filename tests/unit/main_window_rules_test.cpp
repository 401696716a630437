/*
 * Tests the main window's text and decision rules as plain functions: the caption and save
 * question, untitled detection, the plan for the first activation taken from command-line flags,
 * the busy flags, and the mapping of prompt answers to save outcomes. It also covers the exit
 * codes of an unattended run. UnattendedPrompt answers prompts without a user, counts them and
 * logs each question. A RecordingSink captures that log, so the test can read back each entry's
 * source and text.
 */
#include "core/app/main_window_rules.h"

#include <gtest/gtest.h>

#include "support/recording_sink.h"

namespace mw {
namespace {

using platform::PromptAnswer;
using platform::PromptButtons;

TEST(MainWindowRulesTest, CaptionAndQuestionNameTheFile) {
  EXPECT_EQ(MainCaption("My set.pts"), "Quiverly Mendwell 2001 - [My set.pts]");
  EXPECT_EQ(SaveChangesQuestion("Untitled.pts"), "Save changes to Untitled.pts?");
  // Only the bare name counts, in any case. A path with a folder, or an empty string, is not
  // untitled.
  EXPECT_TRUE(IsUntitledPath("Untitled.pts"));
  EXPECT_TRUE(IsUntitledPath("UNTITLED.PTS"));
  EXPECT_FALSE(IsUntitledPath("C:\\Sets\\Untitled.pts"));
  EXPECT_FALSE(IsUntitledPath(""));
}

TEST(MainWindowRulesTest, FirstActivationFollowsTheCommandLine) {
  struct Case {
    bool build, quit, minimized;
    FirstActivationPlan expected;
  };
  // Plans are closeSplashNow, build, quitAfterBuild, startStartupTimer. Without a build only the
  // startup timer runs. A build closes the splash at once, and quits afterwards only with the quit
  // flag. Minimized never changes the plan.
  const Case cases[] = {
      {false, false, false, {false, false, false, true}},
      {false, true, false, {false, false, false, true}},  // /q alone does nothing
      {true, false, false, {true, true, false, false}},
      {true, true, false, {true, true, true, false}},
      {true, true, true, {true, true, true, false}},
      {false, false, true, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    CommandLineOptions options;
    options.Build = c.build;
    options.Quit = c.quit;
    options.Minimized = c.minimized;
    const FirstActivationPlan plan = PlanFirstActivation(options);
    EXPECT_EQ(plan.closeSplashNow, c.expected.closeSplashNow) << c.build << c.quit << c.minimized;
    EXPECT_EQ(plan.build, c.expected.build) << c.build << c.quit << c.minimized;
    EXPECT_EQ(plan.quitAfterBuild, c.expected.quitAfterBuild) << c.build << c.quit << c.minimized;
    EXPECT_EQ(plan.startStartupTimer, c.expected.startStartupTimer)
        << c.build << c.quit << c.minimized;
    // The startup timer closes the splash only when the window does not start minimized.
    EXPECT_EQ(StartupTimerClosesSplash(options), !c.minimized);
  }
}

TEST(MainWindowRulesTest, BusyAndSaveAnswers) {
  // Any is true as soon as one of the three flags is set.
  EXPECT_FALSE(BusyState{}.Any());
  EXPECT_TRUE((BusyState{true, false, false}.Any()));
  EXPECT_TRUE((BusyState{false, true, false}.Any()));
  EXPECT_TRUE((BusyState{false, false, true}.Any()));
  // Only Yes saves and only No discards. Every other answer, Ok included, cancels.
  EXPECT_EQ(OutcomeOf(PromptAnswer::Yes), SaveQuestionOutcome::Save);
  EXPECT_EQ(OutcomeOf(PromptAnswer::No), SaveQuestionOutcome::Discard);
  EXPECT_EQ(OutcomeOf(PromptAnswer::Cancel), SaveQuestionOutcome::Cancel);
  EXPECT_EQ(OutcomeOf(PromptAnswer::Ok), SaveQuestionOutcome::Cancel);
}

TEST(MainWindowRulesTest, UnattendedExitCodes) {
  // A false first argument gives 1 whatever the second is. A true first with a false second gives
  // 2, and only both true give 0.
  EXPECT_EQ(UnattendedExitCode(true, true), 0);
  EXPECT_EQ(UnattendedExitCode(false, false), 1);
  EXPECT_EQ(UnattendedExitCode(false, true), 1);
  EXPECT_EQ(UnattendedExitCode(true, false), 2);
}

TEST(MainWindowRulesTest, UnattendedPromptTakesTheSafeAnswerAndLogsTheQuestion) {
  test::RecordingSink sink;
  // The name given here becomes the source of each logged entry.
  UnattendedPrompt prompt("QvPatchManager.FPatchCreator.Prompt");
  struct Case {
    PromptButtons buttons;
    PromptAnswer expected;
  };
  // The answer is Cancel when offered, otherwise No, otherwise Ok, whatever defaultButton says.
  const Case cases[] = {{PromptButtons::YesNoCancel, PromptAnswer::Cancel},
                        {PromptButtons::YesNo, PromptAnswer::No},
                        {PromptButtons::Ok, PromptAnswer::Ok},
                        {PromptButtons::OkCancel, PromptAnswer::Cancel}};
  for (const Case& c : cases) {
    platform::PromptRequest request;
    request.text = "'C:\\x.pts' could not be found.\r\nA new patch set will be created instead.";
    request.buttons = c.buttons;
    request.defaultButton = 1;
    EXPECT_EQ(prompt.Ask(request), c.expected);
  }
  // Each Ask call is counted and logs exactly one entry.
  EXPECT_EQ(prompt.Asked(), 4);
  ASSERT_EQ(sink.Entries().size(), 4u);
  // The question is wrapped in single quotes and its CR LF becomes two spaces, so each entry stays
  // on one line.
  EXPECT_EQ(sink.Entries()[0].text,
            "Unattended: ''C:\\x.pts' could not be found.  A new patch set will be created "
            "instead.' answered Cancel");
  EXPECT_EQ(sink.Entries()[1].source, "QvPatchManager.FPatchCreator.Prompt");
  EXPECT_NE(sink.Entries()[1].text.find("answered No"), std::string::npos);
}

}  // namespace
}  // namespace mw
