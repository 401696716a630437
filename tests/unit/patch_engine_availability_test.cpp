/*
 * Exercises CPatchEngine::TestFilesAvailability through the fixture's recorded events and tree
 * double. A visible run (argument false) writes a start line, one line for the description file
 * when one is set, one line per item in the order the items were added, and a closing message
 * chosen by which checks failed. A silent run (true) writes only its start line and never touches
 * the tree. The result is true only when every check passes, and an empty set passes in both
 * modes.
 */
#include <gtest/gtest.h>

#include "unit/patch_engine_fixture.h"

namespace mw {
namespace {

using ::testing::ElementsAre;

constexpr const char* kAllAvailable =
    "Files availability test finished - all files in the current patch set are available.";
constexpr const char* kProblems =
    "Files availability test finished - there are problems with some files in the current patch "
    "set (see the highlighted items).";
// Used only when the description file is missing but every item is OK; if any item also fails,
// kProblems is written instead.
constexpr const char* kNoDescription =
    "Files availability test finished - the description file could not be found.";

TEST_F(PatchEngineTest, VisibleTestReportsEveryItemAndEndsWithTheRightMessage) {
  struct Case {
    const char* name;
    bool readmePresent;
    bool newFilePresent;
    bool result;
    std::vector<std::string> pane;
  };
  const std::string readme = Path("readme.txt");
  const std::string searching = "Searching for description file '" + readme + "'...";
  // Each case changes only which files exist; the items and the description file name stay the
  // same across all cases.
  const Case cases[] = {
      {"all present",
       true,
       true,
       true,
       {"Files availability test started...", searching + " OK",
        "Testing patch item '{app}\\a.dll'... OK", "Testing patch item '{app}\\gone.dll'... OK",
        "Testing patch item '{app}\\new.txt'... OK", kAllAvailable}},
      {"an add item's file missing",
       true,
       false,
       false,
       {"Files availability test started...", searching + " OK",
        "Testing patch item '{app}\\a.dll'... OK", "Testing patch item '{app}\\gone.dll'... OK",
        "Testing patch item '{app}\\new.txt'... INVALID", kProblems}},
      {"description missing",
       false,
       true,
       false,
       {"Files availability test started...", searching + " INVALID",
        "Testing patch item '{app}\\a.dll'... OK", "Testing patch item '{app}\\gone.dll'... OK",
        "Testing patch item '{app}\\new.txt'... OK", kNoDescription}},
      {"both missing",
       false,
       false,
       false,
       {"Files availability test started...", searching + " INVALID",
        "Testing patch item '{app}\\a.dll'... OK", "Testing patch item '{app}\\gone.dll'... OK",
        "Testing patch item '{app}\\new.txt'... INVALID", kProblems}},
  };
  AddUpdate("a.dll", 1);
  // A remove item has no old or new file, and it is reported OK in every case.
  AddItem(kActionRemove, "gone.dll");  // no file fields at all
  // An add item needs only its new file, so the old file name is left empty.
  AddItem(kActionAdd, "new.txt", "", Path("new.txt"));
  set_.ReadmeFile = readme;
  // All cases share one folder and one set, so each pass writes or deletes both files to reach its
  // own state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.readmePresent)
      Write("readme.txt", "text");
    else
      platform::RemoveFile(readme);
    if (c.newFilePresent)
      Write("new.txt", "new");
    else
      platform::RemoveFile(Path("new.txt"));
    test::RecordingEvents events;
    CPatchEngine engine(set_, events, prompt_, settings_);
    EXPECT_EQ(engine.TestFilesAvailability(false), c.result);
    EXPECT_EQ(events.Pane(), c.pane);
    // Each of the three items advances the progress: 1/3, 2/3 and 3/3 give 33, 67 and 100.
    EXPECT_THAT(events.Entries("Progress:"), ElementsAre("33", "67", "100"));
    // The status text is cleared at the end, and the log then closes with "Done".
    EXPECT_EQ(events.Entries("StatusText:").back(), "");
    EXPECT_EQ(events.Log().back(), "Done");
  }
}

TEST_F(PatchEngineTest, VisibleTestColoursFaultyItemsRedAndBoldAndRestoresPresentOnes) {
  AddUpdate("a.dll", 1);
  AddItem(kActionUpdate, "b.dll", Path("missing_old.dll"), Write("b_new.dll", "b"));
  AddItem(kActionAdd, "c.dll", "", Path("c_new.dll"));
  test::RecordingTree tree;
  // c.dll is in the set but has no node in the tree, so it gets a faulty status line but no look.
  tree.knownKeys = {ItemKey("{app}", "a.dll"), ItemKey("{app}", "b.dll")};  // c.dll has no node
  auto engine = MakeEngine();
  engine->SetPatchTree(&tree);
  EXPECT_FALSE(engine->TestFilesAvailability(false));
  EXPECT_THAT(events_.Entries("StatusText:"),
              ElementsAre("Item '{app}\\a.dll' - testing...", "Item '{app}\\a.dll' - OK",
                          "Item '{app}\\b.dll' - testing...", "Item '{app}\\b.dll' - faulty",
                          "Item '{app}\\c.dll' - testing...", "Item '{app}\\c.dll' - faulty", ""));
  // Only items known to the tree get a look, so there are two here, not three.
  ASSERT_EQ(tree.Looks().size(), 2u);
  const auto& good = tree.Looks().at(ItemKey("{app}", "a.dll"));
  EXPECT_EQ(good.colour, kWindowTextColour);
  // A present item has its colour set and its bold left alone.
  EXPECT_FALSE(good.bold.has_value());
  const auto& bad = tree.Looks().at(ItemKey("{app}", "b.dll"));
  EXPECT_EQ(bad.colour, kRedColour);
  EXPECT_EQ(bad.bold, true);

  // Found again later: the normal colour comes back, the bold text stays.
  Write("missing_old.dll", "old");
  // b.dll's old file now exists, but c.dll's new file was never written, so the result stays
  // false.
  EXPECT_FALSE(engine->TestFilesAvailability(false));  // c.dll is still missing
  EXPECT_EQ(tree.Looks().at(ItemKey("{app}", "b.dll")).colour, kWindowTextColour);
  EXPECT_EQ(tree.Looks().at(ItemKey("{app}", "b.dll")).bold, true);
}

TEST_F(PatchEngineTest, SilentTestReportsOnlyItsStartAndLeavesTheTreeAlone) {
  AddUpdate("a.dll", 1);
  AddItem(kActionAdd, "c.dll", "", Path("c_new.dll"));
  set_.ReadmeFile = Path("missing_readme.txt");
  test::RecordingTree tree;
  tree.knownKeys = {ItemKey("{app}", "a.dll"), ItemKey("{app}", "c.dll")};
  auto engine = MakeEngine();
  engine->SetPatchTree(&tree);
  // The description file and c.dll's new file are both missing, so the result is false even though
  // nothing is reported.
  EXPECT_FALSE(engine->TestFilesAvailability(true));
  // The silent run logs no progress values, no item lines and no closing message.
  EXPECT_THAT(events_.Log(), ElementsAre("AddStatusLine:Files availability test started...",
                                         "ProgressOn", "Done"));
  EXPECT_TRUE(tree.Looks().empty());
}

TEST_F(PatchEngineTest, AnEmptySetPassesTheTest) {
  for (bool silent : {false, true}) {
    test::RecordingEvents events;
    CPatchEngine engine(set_, events, prompt_, settings_);
    // An empty set writes its own closing message and never turns progress on.
    EXPECT_TRUE(engine.TestFilesAvailability(silent));
    EXPECT_THAT(
        events.Log(),
        ElementsAre("AddStatusLine:Files availability test started...",
                    "AddStatusLine:Files availability test finished - empty patch set.", "Done"));
  }
}

TEST_F(PatchEngineTest, AnItemWithAnUnknownActionFails) {
  // Action 7 is none of the known actions, so the item fails even though both of its files exist.
  AddItem(7, "odd.dll", Write("odd_old.dll", "o"), Write("odd_new.dll", "n"));
  EXPECT_FALSE(MakeEngine()->TestFilesAvailability(false));
  // No description file is set, so the item's line directly follows the start line.
  EXPECT_EQ(events_.Pane()[1], "Testing patch item '{app}\\odd.dll'... INVALID");
}

}  // namespace
}  // namespace mw
