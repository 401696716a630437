/*
 * Exercises CPatchEngine::RunPatcher against scripted prompts and recording launchers. The
 * table-driven test varies three things: whether the patcher file exists, whether the set changed
 * since its last build, and whether the compiler can be found. For each case it checks the
 * questions asked, whether the file was rebuilt and whether the patcher was started. The patcher
 * start is only recorded, while the compiler runs for real. The second test uses the real launcher
 * on a file that is not a program, and expects one log entry and a cleared status line.
 */
#include <gtest/gtest.h>

#include "support/recording_sink.h"
#include "unit/patch_engine_fixture.h"

namespace mw {
namespace {

using platform::PromptAnswer;

// In each case the answers are handed out in the order the questions come, and an empty question
// stands for any "could not be found" message.
TEST_F(PatchEngineTest, RunPatcherAsksOnlyWhenThePatcherIsMissingOrOutOfDate) {
  struct Case {
    const char* name;
    bool patcherExists;
    bool dirty;
    bool compilerPresent;
    std::vector<PromptAnswer> answers;
    std::vector<std::string> questions;
    bool built;
    bool started;
  };
  const std::string notBuilt = "The patcher was not built yet. Do you want to build it?";
  const std::string changed = "The patch set has changed. Do you want to rebuild it?";
  // A missing patcher is only started after a successful build, but a changed one still starts
  // when the rebuild is declined. Rebuilding over an existing file adds an overwrite question,
  // which takes the second Yes.
  const Case cases[] = {
      {"built and unchanged", true, false, true, {}, {}, false, true},
      {"missing, No", false, false, true, {PromptAnswer::No}, {notBuilt}, false, false},
      {"missing, Yes", false, false, true, {PromptAnswer::Yes}, {notBuilt}, true, true},
      {"missing, Yes, build fails",
       false,
       false,
       false,
       {PromptAnswer::Yes},
       {notBuilt, ""},
       false,
       false},
      {"changed, No", true, true, true, {PromptAnswer::No}, {changed}, false, true},
      {"changed, Yes",
       true,
       true,
       true,
       {PromptAnswer::Yes, PromptAnswer::Yes},
       {changed, "The file '" + Path("demo.exe") + "' already exists. Overwrite it?"},
       true,
       true},
  };
  // One update item gives the set something to compile.
  AddUpdate("a.dll", 1);
  const std::string patcher = Path("demo.exe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is removed before every case so that a patcher rebuilt by one case cannot turn the
    // next case's "missing" into "exists".
    platform::RemoveFile(patcher);
    if (c.patcherExists) Write("demo.exe", "an earlier patcher");
    set_.IsDirtySinceLastBuild = c.dirty;
    test::ScriptedPrompt prompt;
    for (PromptAnswer answer : c.answers) prompt.Script({answer});
    test::RecordingEvents events;
    test::RecordingLauncher launcher;
    launcher.delegate = false;
    test::RecordingLauncher compiler;
    compiler.delegate = true;
    CPatchEngine engine(set_, events, prompt, settings_);
    engine.SetResourceLibrary(resources_);
    // Pointing the program folder at the empty temp folder leaves no compiler to find, so the
    // build in "missing, Yes, build fails" cannot succeed.
    if (!c.compilerPresent) engine.SetProgramFolder(dir_.Path());
    // The compiler runs for real; only the patcher's start is recorded.
    struct Router : IProgramLauncher {
      test::RecordingLauncher& patcherRuns;
      test::RecordingLauncher& compilerRuns;
      Router(test::RecordingLauncher& p, test::RecordingLauncher& q)
          : patcherRuns(p), compilerRuns(q) {}
      int LaunchProgram(const std::string& program, const std::string& arguments,
                        const std::string& folder, platform::WindowShow show) override {
        // The two launches are told apart by their arguments: the patcher is expected to start
        // with none, and the compiler with some. A patcher started with arguments would land in
        // the compiler's recorder and fail the started checks.
        return (arguments.empty() ? patcherRuns : compilerRuns)
            .LaunchProgram(program, arguments, folder, show);
      }
    } router(launcher, compiler);
    engine.SetProgramLauncher(router);

    engine.RunPatcher();

    std::vector<std::string> asked;
    // The not-found prompt is reduced to "" so the table need not spell out its full text.
    for (const auto& request : prompt.Asked()) {
      asked.push_back(request.text.find("could not be found") != std::string::npos ? ""
                                                                                   : request.text);
    }
    EXPECT_EQ(asked, c.questions);
    const std::string now = platform::ReadWholeFile(patcher).value_or("");
    // A real build begins with runtime resource 101, and the "an earlier patcher" text does not,
    // so this tells a rebuilt file from an untouched one.
    EXPECT_EQ(now.starts_with(RuntimeBytes(101)), c.built);
    // The status text is set and appended at the start and cleared at the end, whichever way the
    // run goes.
    EXPECT_EQ(events.Log().front(), "StatusText:Running " + patcher);
    EXPECT_EQ(events.Log()[1], "AddStatusText:Running " + patcher);
    EXPECT_EQ(events.Log().back(), "StatusText:");
    if (c.started) {
      ASSERT_EQ(launcher.Launches().size(), 1u);
      EXPECT_EQ(launcher.Launches()[0].program, patcher);
      EXPECT_EQ(launcher.Launches()[0].startFolder, platform::FromNativePath(dir_.Path()));
      EXPECT_EQ(launcher.Launches()[0].show, platform::WindowShow::kNormal);
      const auto& log = events.Log();
      // When the patcher starts, its start and end events come right before the final status
      // clear.
      EXPECT_EQ(log[log.size() - 3], "ProcessIsStarting");
      EXPECT_EQ(log[log.size() - 2], "ProcessEnded");
    } else {
      EXPECT_TRUE(launcher.Launches().empty());
      EXPECT_EQ(events.Entries("ProcessIsStarting").size(), 0u);
    }
  }
}

// The file holds text, so creating the process fails. The run is expected to log exactly one
// entry, from RunPatcher, and still clear the status line.
TEST_F(PatchEngineTest, APatcherThatCannotBeStartedIsLoggedAndTheRunEnds) {
  test::RecordingSink log;
  Write("demo.exe", "not a program");
  auto engine = MakeEngine();
  engine->RunPatcher();  // the real launcher: the file is no program
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].source, "QvPatchManager.CPatchEngine.RunPatcher");
  EXPECT_NE(log.Entries()[0].text.find("Cannot create process"), std::string::npos)
      << log.Entries()[0].text;
  EXPECT_EQ(events_.Log().back(), "StatusText:");
}

}  // namespace
}  // namespace mw
