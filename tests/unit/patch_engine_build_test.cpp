/*
 * Exercises CPatchEngine::BuildPatcher and its helpers. A build first checks the set's consistency
 * with a silent availability test. It then handles each item: the compiler is launched for update
 * and add items, and a remove item gets a record with no data. The patcher is written as the
 * runtime resource followed by data that ReadPatcherData can parse. The tests check the events and
 * their order, the prompts, the patcher's bytes and the compiler launches, and that failures and
 * stops leave no output file behind. The launcher runs the real compiler unless its delegate flag
 * is cleared.
 */
#include <gtest/gtest.h>

#include "core/engine/patcher_format.h"
#include "platform/command_line.h"
#include "support/recording_sink.h"
#include "unit/patch_engine_fixture.h"

namespace mw {
namespace {

using platform::PromptAnswer;
using platform::PromptIcon;
using ::testing::ElementsAre;

TEST_F(PatchEngineTest, OneUpdateItemBuildsAPatcherAndReportsEveryStepInOrder) {
  // The new file is the old one with 100 bytes at offset 5000 replaced by 300 others, so it is
  // 20200 bytes long and differs from the old file only in that region.
  const std::string oldBytes = SampleBytes(7, 20000);
  std::string newBytes = oldBytes;
  newBytes.replace(5000, 100, SampleBytes(8, 300));
  const std::string oldFile = Write("app_old.exe", oldBytes);
  AddItem(kActionUpdate, "app.exe", oldFile, Write("app_new.exe", newBytes));
  // Set here so the test can show that a successful build clears it.
  set_.IsDirtySinceLastBuild = true;

  // The set is not new, so the bare name is resolved against the set's folder and written back
  // into output.
  std::string output = "demo.exe";
  ASSERT_TRUE(Build(output));
  EXPECT_EQ(output, Path("demo.exe"));
  EXPECT_THAT(events_.Pane(),
              ElementsAre("Build started...", "Checking patch set consistency...",
                          "Files availability test started... OK",
                          "Computing binary difference for patch item '{app}\\app.exe'... done",
                          "Done building '" + output + "'"));
  // The consistency check is the silent availability test ("ProgressOn", "Done") followed by an
  // appended " OK". Only after it passes is Stop enabled. The build ends by clearing the status,
  // turning progress off, showing "Build finished.", disabling Stop and logging "Done".
  EXPECT_THAT(events_.Log(),
              ElementsAre("StatusText:", "AddStatusLine:Build started...",
                          "StatusText:Checking patch set consistency...",
                          "AddStatusLine:Checking patch set consistency...",
                          "AddStatusLine:Files availability test started...", "ProgressOn", "Done",
                          "AddStatusText: OK", "EnableStopBuild", "ProgressOn",
                          "StatusText:Processing item '{app}\\app.exe'", "Progress:100",
                          "AddStatusLine:Computing binary difference for patch item "
                          "'{app}\\app.exe'...",
                          "AddStatusText: done", "AddStatusLine:Done building '" + output + "'",
                          "StatusText:", "ProgressOff", "StatusText:Build finished.",
                          "DisableStopBuild", "Done"));
  // With the settings left at their defaults, a successful build asks nothing.
  EXPECT_TRUE(prompt_.Asked().empty());
  EXPECT_FALSE(set_.IsDirtySinceLastBuild);

  // The runtime, then data the reader accepts, whose item turns old into new.
  const std::string patcher = platform::ReadWholeFile(output).value_or("");
  // The set's default language selects runtime resource 101, whose bytes begin the patcher.
  EXPECT_EQ(patcher.substr(0, RuntimeBytes(101).size()), RuntimeBytes(101));
  const PatcherData data = ReadBuilt(output);
  EXPECT_EQ(data.header.ApplicationName, "Demo");
  ASSERT_EQ(data.items.size(), 1u);
  EXPECT_EQ(data.items[0].dataKind, kDataUpdate);
  // Applying the item's stored difference to the old file must give back the new bytes.
  EXPECT_EQ(Rebuild(output, data.items[0], oldFile), newBytes);

  // The compiler ran hidden with the guard word, on temporary files that are gone.
  ASSERT_EQ(launcher_.Launches().size(), 1u);
  const auto& launch = launcher_.Launches()[0];
  // The compiler is launched with its window hidden.
  EXPECT_EQ(launch.show, platform::WindowShow::kHidden);
  EXPECT_TRUE(launch.arguments.ends_with(" MendwellCompile")) << launch.arguments;
  // Its arguments name temporary files whose paths contain "\ptc".
  EXPECT_NE(launch.arguments.find("\\ptc"), std::string::npos) << launch.arguments;
}

TEST_F(PatchEngineTest, AddRemoveAndUpdateItemsEachGetTheirRecord) {
  const std::string added = SampleBytes(3, 9000);
  AddItem(kActionAdd, "readme.txt", "", Write("readme_new.txt", added));
  AddItem(kActionRemove, "old.dll");
  AddUpdate("core.dll", 4);
  // French selects runtime 103. Runtime 101 is replaced with other bytes so that a build using the
  // wrong runtime cannot look right.
  set_.Language = kLanguageFrench;
  resources_.Add(101, "not the French runtime");

  std::string output = "demo.exe";
  ASSERT_TRUE(Build(output));
  // Three items give the progress values 33, 67 and 100.
  EXPECT_THAT(events_.Entries("Progress:"), ElementsAre("33", "67", "100"));
  // The pane holds three lines before the first item: build start, consistency check and the
  // availability result.
  EXPECT_THAT(events_.Pane()[3], "Adding source file for patch item '{app}\\readme.txt'... done");
  EXPECT_THAT(events_.Pane()[4],
              "Adding remove file information for patch item '{app}\\old.dll'... done");

  const std::string patcher = platform::ReadWholeFile(output).value_or("");
  EXPECT_EQ(patcher.substr(0, RuntimeBytes(103).size()), RuntimeBytes(103));
  auto source = platform::FileSource::Open(output);
  // ReadBuilt assumes runtime 101, so the data is read here at the offset given by runtime 103's
  // size.
  const PatcherData data = ReadPatcherData(*source, RuntimeBytes(103).size());
  ASSERT_EQ(data.items.size(), 3u);
  EXPECT_EQ(data.items[0].dataKind, kDataAdd);
  EXPECT_EQ(data.items[1].dataKind, kDataRemove);
  EXPECT_EQ(data.items[1].dataSize, 0u);
  EXPECT_EQ(data.items[2].dataKind, kDataUpdate);
  // An add item's data, applied to an empty old file, gives back the added bytes.
  EXPECT_EQ(Rebuild(output, data.items[0], Write("empty.bin", "")), added);
  // Two compiler runs, one process after the other.
  EXPECT_EQ(launcher_.Launches().size(), 2u);
  for (const auto& launch : launcher_.Launches()) {
    for (const std::string& file : platform::SplitArgumentText(launch.arguments)) {
      // Both separator forms are checked, because a temporary path may appear with either one.
      if (file.find("\\ptc") != std::string::npos || file.find("/ptc") != std::string::npos) {
        EXPECT_FALSE(platform::FileExists(file)) << file << " was left behind";
      }
    }
  }
}

TEST_F(PatchEngineTest, OutputPathsAreResolvedAgainstTheSetOrTheTemporaryFolder) {
  struct Case {
    bool isNew;
    std::string outputFile;
    std::string expected;
  };
  const std::string temp = platform::FromNativePath(platform::TempFolder());
  // For a set that is not new, a bare name goes into the set's folder; for a new set it goes into
  // the temporary folder. An absolute path is kept as it is, and so is a relative path that has a
  // folder part, even for a new set.
  const Case cases[] = {
      {false, "demo.exe", Path("demo.exe")},
      {true, "demo.exe", temp + "demo.exe"},
      {false, "C:\\Out\\p.exe", "C:\\Out\\p.exe"},
      {true, "sub\\p.exe", "sub\\p.exe"},
  };
  auto engine = MakeEngine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputFile);
    set_.IsNew = c.isNew;
    EXPECT_EQ(engine->ResolveOutputPath(c.outputFile), c.expected);
  }
}

TEST_F(PatchEngineTest, ANewSetIsBuiltIntoTheTemporaryFolder) {
  AddUpdate("a.dll", 1);
  set_.IsNew = true;
  // The name includes the random seed so that it does not clash with other files in the shared
  // temporary folder. The file is deleted before and after the build.
  std::string output = "mw-engine-test-" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".exe";
  const std::string expected = platform::FromNativePath(platform::TempFolder()) + output;
  platform::RemoveFile(expected);
  ASSERT_TRUE(Build(output));
  EXPECT_EQ(output, expected);
  EXPECT_TRUE(platform::FileExists(expected));
  platform::RemoveFile(expected);
}

TEST_F(PatchEngineTest, OverwriteWarningDecidesWhetherAnExistingPatcherIsReplaced) {
  struct Case {
    const char* name;
    bool warn;
    std::vector<PromptAnswer> answers;
    bool built;
    std::vector<std::string> questions;
  };
  const std::string out = Path("demo.exe");
  const std::string question = "The file '" + out + "' already exists. Overwrite it?";
  // If the user answers No, a second, critical prompt follows, the build fails and the old file is
  // kept. If there is no warning, nothing is asked.
  const Case cases[] = {
      {"warn, No", true, {PromptAnswer::No}, false, {question, "Could not build patcher."}},
      {"warn, Yes", true, {PromptAnswer::Yes}, true, {question}},
      {"no warning", false, {}, true, {}},
  };
  AddUpdate("a.dll", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("demo.exe", "the old patcher");
    SetSetting("WarnOverwrite", c.warn);
    test::ScriptedPrompt prompt;
    // Each answer is scripted in turn, in the order the questions are asked.
    for (PromptAnswer answer : c.answers) prompt.Script({answer});
    test::RecordingEvents events;
    CPatchEngine engine(set_, events, prompt, settings_);
    engine.SetResourceLibrary(resources_);
    std::string output = "demo.exe";
    EXPECT_EQ(engine.BuildPatcher(output), c.built);
    std::vector<std::string> asked;
    for (const auto& request : prompt.Asked()) asked.push_back(request.text);
    EXPECT_EQ(asked, c.questions);
    const std::string now = platform::ReadWholeFile(out).value_or("");
    if (c.built) {
      EXPECT_EQ(now.substr(0, RuntimeBytes(101).size()), RuntimeBytes(101));
    } else {
      EXPECT_EQ(now, "the old patcher");
      EXPECT_EQ(events.Pane().back(), "Build failed - canceled by user.");
      EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::Question);
      EXPECT_EQ(prompt.Asked()[1].icon, PromptIcon::Critical);
    }
  }
}

// The overwrite warning is turned off, yet the old patcher is still left untouched: an empty set
// is refused before anything is written.
TEST_F(PatchEngineTest, AnEmptySetIsRefusedAfterTheConsistencyTest) {
  Write("demo.exe", "the old patcher");
  SetSetting("WarnOverwrite", false);
  std::string output = "demo.exe";
  EXPECT_FALSE(Build(output));
  EXPECT_THAT(events_.Pane(), ElementsAre("Build started...", "Checking patch set consistency...",
                                          "Files availability test started...",
                                          "Files availability test finished - empty patch set.",
                                          "Build failed - empty patch set."));
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  EXPECT_EQ(prompt_.Asked()[0].text, "Empty patch set, cannot create patcher.");
  // The prompt's title is the company and product names given to settings_.Init, joined by a
  // space.
  EXPECT_EQ(prompt_.Asked()[0].title, "Quiverly Mendwell 2001");
  EXPECT_EQ(prompt_.Asked()[0].icon, PromptIcon::Exclamation);
  EXPECT_EQ(events_.Entries("StatusText:").back(), "Build failed.");
  EXPECT_EQ(events_.Log().back(), "Done");
  EXPECT_EQ(platform::ReadWholeFile(Path("demo.exe")), "the old patcher");
}

TEST_F(PatchEngineTest, AMissingOldFileStopsTheBuildBeforeAnythingIsWritten) {
  AddUpdate("a.dll", 1);
  AddItem(kActionUpdate, "b.dll", Path("missing.dll"), Write("b_new.dll", "new"));
  std::string output = "demo.exe";
  EXPECT_FALSE(Build(output));
  EXPECT_FALSE(platform::FileAttributes(Path("demo.exe")).has_value());
  EXPECT_TRUE(launcher_.Launches().empty());
  EXPECT_THAT(events_.Pane(),
              ElementsAre("Build started...", "Checking patch set consistency...",
                          "Files availability test started... INCONSISTENT", "Build failed."));
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  EXPECT_EQ(prompt_.Asked()[0].text,
            "Not all the patch set's files exist - please use the 'Test Files Availability' "
            "feature first.");
  // The build fails before the Stop button would be enabled.
  EXPECT_NE(events_.Log().back(), "EnableStopBuild");
}

TEST_F(PatchEngineTest, StopDuringTheThirdOfFiveItemsEndsAfterItAndLeavesNoFile) {
  for (int i = 1; i <= 5; ++i) AddUpdate("f" + std::to_string(i) + ".dll", i);
  auto engine = MakeEngine();
  events_.onEvent = [&](const std::string& entry) {
    // The stop flag is raised while f3's status is shown. The engine finishes f3, which is its
    // third launch, and then stops.
    if (entry == "StatusText:Processing item '{app}\\f3.dll'") engine->m_bStopBuild = true;
  };
  set_.IsDirtySinceLastBuild = true;
  std::string output = "demo.exe";
  EXPECT_FALSE(engine->BuildPatcher(output));
  EXPECT_EQ(launcher_.Launches().size(), 3u);
  const auto& pane = events_.Pane();
  // The pane has three lines before the items, one line for each of f1 to f3, and the cancel line.
  ASSERT_EQ(pane.size(), 7u);
  EXPECT_EQ(pane[5], "Computing binary difference for patch item '{app}\\f3.dll'... done");
  EXPECT_EQ(pane[6], "Build failed - canceled by user.");
  EXPECT_EQ(events_.Entries("StatusText:").back(), "Build stopped.");
  EXPECT_EQ(events_.Log().back(), "Done");
  EXPECT_FALSE(platform::FileAttributes(output).has_value());
  // A stopped build leaves the set marked dirty.
  EXPECT_TRUE(set_.IsDirtySinceLastBuild);
}

TEST_F(PatchEngineTest, ADescriptionFileThatVanishesAfterTheTestIsReportedAndLeftOut) {
  AddUpdate("a.dll", 1);
  set_.ReadmeFile = Write("readme.txt", "Line one\r\nLine two\r\n");
  events_.onEvent = [&](const std::string& entry) {
    // The description file passes the consistency check, then is deleted before the build adds it.
    if (entry == "AddStatusText: OK") platform::RemoveFile(set_.ReadmeFile);
  };
  std::string output = "demo.exe";
  // A description file that disappears does not fail the build; it is reported in two lines and
  // the description is left empty.
  ASSERT_TRUE(Build(output));
  const auto& pane = events_.Pane();
  ASSERT_GE(pane.size(), 5u);
  EXPECT_EQ(pane[3], "Adding description file '" + set_.ReadmeFile + "'... failed");
  EXPECT_EQ(pane[4], "The description file '" + set_.ReadmeFile + "' does not exist.");
  EXPECT_EQ(ReadBuilt(output).header.description, "");
}

TEST_F(PatchEngineTest, ADescriptionFileIsCarriedAsLinesJoinedByCrLf) {
  AddUpdate("a.dll", 1);
  // A lone CR and a CRLF both end a line. The final line ending is dropped, and the lines are
  // joined with CRLF.
  set_.ReadmeFile = Write("readme.txt", "Line one\rLine two\r\n");
  std::string output = "demo.exe";
  ASSERT_TRUE(Build(output));
  EXPECT_EQ(events_.Pane()[3], "Adding description file '" + set_.ReadmeFile + "'... done");
  EXPECT_EQ(ReadBuilt(output).header.description, "Line one\r\nLine two");
}

TEST_F(PatchEngineTest, AMissingCompilerStopsTheBuildAtOnce) {
  AddUpdate("a.dll", 1);
  auto engine = MakeEngine();
  // The test folder holds no compiler, so the build fails before the consistency check runs.
  engine->SetProgramFolder(dir_.Path());
  std::string output = "demo.exe";
  EXPECT_FALSE(engine->BuildPatcher(output));
  const std::string compiler = platform::ExecutableFileName("QvPC");
  EXPECT_THAT(events_.Pane(), ElementsAre("Build started...", "Build failed - could not find the " +
                                                                  compiler + " file."));
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  EXPECT_EQ(prompt_.Asked()[0].text,
            "The '" + Path(compiler).substr(0, Path(compiler).size() - compiler.size()) + compiler +
                "' file could not be found. Please make sure that you are running the Mendwell "
                "Builder from the folder where it was originally installed.");
  // The build fails before the output path is resolved, so output keeps the bare name.
  EXPECT_EQ(output, "demo.exe");
}

TEST_F(PatchEngineTest, FailuresAfterWritingStartedLeaveNoPatcherBehind) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message;
  };
  const std::string out = Path("demo.exe");
  const std::string buildError = "There was an error building the '" + out +
                                 "' patcher file.\r\nPlease make sure that the disk is not full "
                                 "or write-protected and that the file is not currently in use.";
  // Kept so that the second case can restore the runtimes the first case removed.
  const test::MemoryResources allRuntimes = resources_;
  const Case cases[] = {
      {"runtime missing", [&] { resources_ = test::MemoryResources(); }, buildError},
      {"compiler fails",
       [&] {
         resources_ = allRuntimes;
         // With delegate off, the launcher does not run the real compiler; it reports exit code 3
         // instead.
         launcher_.delegate = false;
         launcher_.exitCode = 3;
       },
       buildError},
  };
  AddUpdate("a.dll", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    test::RecordingSink log;
    test::ScriptedPrompt prompt;
    test::RecordingEvents events;
    CPatchEngine engine(set_, events, prompt, settings_);
    engine.SetResourceLibrary(resources_);
    engine.SetProgramLauncher(launcher_);
    std::string output = "demo.exe";
    EXPECT_FALSE(engine.BuildPatcher(output));
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].text, c.message);
    EXPECT_EQ(events.Pane().back(), "Build failed.");
    // These failures end with the status cleared rather than with "Done".
    EXPECT_EQ(events.Log().back(), "StatusText:");
    // The output file is not left on disk after the failure.
    EXPECT_FALSE(platform::FileAttributes(out).has_value());
    ASSERT_FALSE(log.Entries().empty());
    // The failure is logged with the engine method as its source.
    EXPECT_EQ(log.Entries()[0].source, "QvPatchManager.CPatchEngine.BuildPatcher");
  }
}

TEST_F(PatchEngineTest, MessageAfterBuildIsShownOnlyWhenAskedFor) {
  AddUpdate("a.dll", 1);
  // With MsgBoxAfterBuild on, success shows an information prompt naming the resolved output path.
  SetSetting("MsgBoxAfterBuild", true);
  std::string output = "demo.exe";
  ASSERT_TRUE(Build(output));
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  EXPECT_EQ(prompt_.Asked()[0].text, "The '" + output + "' patcher file was built.");
  EXPECT_EQ(prompt_.Asked()[0].icon, PromptIcon::Information);
}

TEST_F(PatchEngineTest, TheBuildCommandSavesTheSetFirstOnlyWithAutoSave) {
  AddUpdate("a.dll", 1);
  for (bool autoSave : {false, true}) {
    SCOPED_TRACE(autoSave);
    platform::RemoveFile(set_.PathFileName);
    SetSetting("AutoSave", autoSave);
    // The command builds from set_.OutputFile. It saves the set file only when AutoSave is on, and
    // it leaves OutputFile unresolved.
    EXPECT_TRUE(MakeEngine()->BuildPatcherCommand());
    EXPECT_EQ(platform::FileExists(set_.PathFileName), autoSave);
    EXPECT_EQ(set_.OutputFile, "demo.exe");
  }
}

TEST(ProgressPercentTest, RoundsToTheNearestWithHalvesToEven) {
  struct Case {
    std::int64_t i, count;
    std::int16_t percent;
  };
  // The value is i * 100 / count rounded to the nearest whole number, with halves going to the
  // even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, 1/40 is 2.5 and gives 2,
  // 3/200 is 1.5 and gives 2, and 1/200 is 0.5 and gives 0.
  const Case cases[] = {{1, 3, 33},  {2, 3, 67},  {1, 8, 12},  {3, 8, 38},
                        {5, 5, 100}, {1, 200, 0}, {3, 200, 2}, {1, 40, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressPercent(c.i, c.count), c.percent) << c.i << "/" << c.count;
  }
}

}  // namespace
}  // namespace mw
