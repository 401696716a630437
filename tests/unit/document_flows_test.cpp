/*
 * Checks how PatchDocument runs its new, open, load, recent-file, start-up and close flows. It
 * drives the document through the fixture's scripted prompt and file dialogs. Results are read
 * from the document's patch set, the files in the temporary folder, the recorded view calls, and
 * the settings store and recent list that the document itself writes. Scripted answers are used up
 * in the order the document asks its questions. Several tests loop over case tables with one
 * shared document, so the open set, recent entries and prompt history carry over from one case to
 * the next.
 */
#include "document_flows_test.h"

#include <algorithm>
#include <filesystem>

namespace mw::test {
namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

// The title that every warning and save question must carry, compared character for character.
const std::string kTitle = "Quiverly Mendwell 2001";

// Checks that a prompt was a plain warning: the given text, the fixed title, an Ok button alone
// and the exclamation icon.
void ExpectWarning(const platform::PromptRequest& request, const std::string& text) {
  EXPECT_EQ(request.text, text);
  EXPECT_EQ(request.title, kTitle);
  EXPECT_EQ(request.buttons, PromptButtons::Ok);
  EXPECT_EQ(request.icon, PromptIcon::Exclamation);
}

// A fresh fixture has no set, so creating one needs no save question. The view is told to clear
// the status first and then show the new set under the name Untitled.pts.
TEST_F(DocumentFlowsTest, NewOnACleanSetAsksNothingAndOpensAnUntitledSet) {
  ASSERT_TRUE(document_.CreateNewPatchSet());
  const CPatchSet* set = document_.PatchSet();
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->IsNew);
  EXPECT_FALSE(set->IsDirty());
  EXPECT_EQ(set->PathFileName, "Untitled.pts");
  EXPECT_TRUE(prompt_.Asked().empty());
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"ClearStatus", "ShowNew:Untitled.pts"}));
  // Replacing an untitled set records nothing.
  ASSERT_TRUE(document_.CreateNewPatchSet());
  // "<unset>" is the fallback the Setting helper returns for a key that was never written.
  EXPECT_TRUE(RecentFiles().empty());
  EXPECT_EQ(Setting("Settings\\Actions", "LoadLastName"), "<unset>");
}

// Each case loads changed.pts holding "Before", changes the name to "After" and marks the set
// changed, so the scripted answer alone decides the outcome. Cancel keeps the loaded set and
// returns false. No drops the change. Yes writes "After" to disk before the new set replaces the
// old one.
TEST_F(DocumentFlowsTest, TheSaveQuestionDecidesWhetherANewSetReplacesAChangedOne) {
  struct Case {
    PromptAnswer answer;
    bool created;
    bool savedToDisk;
  };
  const Case cases[] = {
      {PromptAnswer::Cancel, false, false},
      {PromptAnswer::No, true, false},
      {PromptAnswer::Yes, true, true},
  };
  for (const Case& c : cases) {
    const std::string path = LoadNamed("changed.pts", "Before");
    document_.PatchSet()->ApplicationName = "After";
    document_.MarkChanged();
    // The prompt count taken before the call lets the check below require exactly one question per
    // case, whatever earlier cases asked.
    const std::size_t asked = prompt_.Asked().size();
    prompt_.Script({c.answer});
    EXPECT_EQ(document_.CreateNewPatchSet(), c.created);
    ASSERT_EQ(prompt_.Asked().size(), asked + 1);
    const auto& question = prompt_.Asked().back();
    EXPECT_EQ(question.text, "Save changes to changed.pts?");
    EXPECT_EQ(question.title, kTitle);
    EXPECT_EQ(question.buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(question.icon, PromptIcon::Question);
    // Only Yes leaves "After" on disk. If the file cannot be read, Read returns "<missing>", and
    // that fails the search too.
    EXPECT_EQ(Read(path).find("ApplicationName=After") != std::string::npos, c.savedToDisk);
    EXPECT_EQ(document_.PatchSet()->PathFileName, c.created ? "Untitled.pts" : path);
    // When the changed named set is replaced, it becomes the first recent file and the stored
    // LoadLastName, whether or not it was saved.
    if (c.created) {
      EXPECT_EQ(RecentFiles().front(), path);
      EXPECT_EQ(Setting("Settings\\Actions", "LoadLastName"), path);
    }
  }
}

// Yes on an untitled set needs a file name. The scripted nullopt cancels the Save dialog, so the
// save fails, no new set is made and the old set is still dirty.
TEST_F(DocumentFlowsTest, ANewSetIsNotMadeWhenTheAnsweredSaveFails) {
  ASSERT_TRUE(document_.CreateNewPatchSet());
  document_.MarkChanged();
  prompt_.Script({PromptAnswer::Yes});
  dialogs_.Script({std::nullopt});  // the save dialog is cancelled
  EXPECT_FALSE(document_.CreateNewPatchSet());
  EXPECT_TRUE(document_.PatchSet()->IsDirty());
  ASSERT_EQ(dialogs_.AskedDialogs().size(), 1u);
  EXPECT_EQ(dialogs_.AskedDialogs()[0].kind, ScriptedFileDialogs::Kind::Save);
}

// NewPatchSetCommand returns the answer to the follow-up question, while the new set exists either
// way, as the status text shows. The set being replaced is clean or absent, so no save question
// uses up the scripted answer.
TEST_F(DocumentFlowsTest, TheNewCommandOffersToStartAddingItems) {
  const std::pair<PromptAnswer, bool> cases[] = {{PromptAnswer::Yes, true}, {PromptAnswer::No, false}};
  for (const auto& [answer, addItems] : cases) {
    prompt_.Script({answer});
    EXPECT_EQ(document_.NewPatchSetCommand(), addItems);
    const auto& question = prompt_.Asked().back();
    EXPECT_EQ(question.text, "Start adding items to the newly created patch set?");
    EXPECT_EQ(question.title, "");  // the application's own title shows
    EXPECT_EQ(question.buttons, PromptButtons::YesNo);
    EXPECT_EQ(question.icon, PromptIcon::Question);
    EXPECT_EQ(view_.statusText, "New empty patch set created.");
  }
}

// The dialog script gives cancel, then a path, then cancel. A cancelled dialog changes nothing: no
// set at first, and at the end still the set loaded from first.pts.
TEST_F(DocumentFlowsTest, OpenShowsTheOpenDialogWhereTheLastOneEnded) {
  const std::string path = Write("first.pts", PatchSetText());
  dialogs_.Script({std::nullopt, path, std::nullopt});
  EXPECT_FALSE(document_.OpenPatchSet());  // cancelled
  EXPECT_EQ(document_.PatchSet(), nullptr);
  EXPECT_TRUE(document_.OpenPatchSet());
  EXPECT_FALSE(document_.OpenPatchSet());
  const auto& asked = dialogs_.AskedDialogs();
  ASSERT_EQ(asked.size(), 3u);
  for (const auto& dialog : asked) {
    EXPECT_EQ(dialog.kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(dialog.request.filter, "Mendwell documents (*.pts)|*.pts");
    EXPECT_EQ(dialog.request.filterIndex, 1);
    EXPECT_EQ(dialog.request.defaultExtension, "pts");
    EXPECT_TRUE(dialog.request.fileMustExist);
  }
  // Before any open, the dialog starts in the program folder given to the document by the fixture.
  EXPECT_EQ(asked[0].request.initialFolder, Folder() + "\\Program\\");
  // After a successful open, the chosen file's folder is remembered, with a trailing backslash,
  // and the next dialog starts there.
  EXPECT_EQ(asked[2].request.initialFolder, Folder() + "\\");
  EXPECT_EQ(Setting("LastPaths", "OpenPatchDir"), Folder() + "\\");
  ASSERT_NE(document_.PatchSet(), nullptr);
  EXPECT_EQ(document_.PatchSet()->PathFileName, path);
  EXPECT_EQ(document_.PatchSet()->ApplicationName, "App");
}

// Cancel on the save question ends the open before any file dialog is shown.
TEST_F(DocumentFlowsTest, OpenAsksToSaveFirstAndCancelEndsIt) {
  ASSERT_TRUE(document_.CreateNewPatchSet());
  document_.MarkChanged();
  prompt_.Script({PromptAnswer::Cancel});
  EXPECT_FALSE(document_.OpenPatchSet());
  EXPECT_TRUE(dialogs_.AskedDialogs().empty());
  EXPECT_EQ(prompt_.Asked().back().text, "Save changes to Untitled.pts?");
}

// The recorded order shows that loading is switched on first and off last. The tree is built from
// the file's two items, and the caption gets the bare file name, which MainWindowCaption puts in
// brackets after the title.
TEST_F(DocumentFlowsTest, ALoadTellsTheWindowEachStepInOrder) {
  const std::string path = Write("steps.pts", PatchSetText());
  ASSERT_TRUE(document_.LoadPatchSet(path, false, false));
  EXPECT_EQ(view_.calls, (std::vector<std::string>{
                             "Loading:on", "ClearStatus", "Status:Reading file: '" + path + "'",
                             "Status:Opening patch set: '" + path + "'", "BuildTree:2", "Status:",
                             "Caption:steps.pts", "FocusTreeRoot",
                             "Status:Patch set '" + path + "' loaded.", "Loading:off"}));
  EXPECT_FALSE(document_.PatchSet()->IsDirty());
  EXPECT_EQ(MainWindowCaption(document_.PatchSet()->FileName()),
            "Quiverly Mendwell 2001 - [steps.pts]");
}

// The file about to be loaded is put on the recent list first. After the load it has been taken
// off, and first.pts, the set it replaced, is the only entry left.
TEST_F(DocumentFlowsTest, LoadingAnotherFileRecordsTheReplacedOneAndRemovesTheLoadedOne) {
  const std::string first = LoadNamed("first.pts");
  const std::string second = Write("second.pts", PatchSetText());
  recent_.AddEntry(second);
  ASSERT_TRUE(document_.LoadPatchSet(second, false, false));
  EXPECT_EQ(RecentFiles(), (std::vector<std::string>{first}));
  EXPECT_TRUE(view_.Saw("RecentFilesChanged"));
  EXPECT_EQ(document_.PatchSet()->PathFileName, second);
}

// The same missing path gives a different text depending on the third argument. False gives the
// long check-the-spelling text; true gives the short one announcing a new set. In both cases the
// only view call is HideSplash, and no set exists afterwards.
TEST_F(DocumentFlowsTest, AMissingFileGivesTheNotFoundTextForItsOrigin) {
  const std::string path = Path("gone.pts");
  const std::pair<bool, std::string> cases[] = {
      {false, "'" + path + "' could not be found. Check the spelling of the file name, and verify "
              "that the file location is correct.\r\n\r\nIf you are tying to open the file from "
              "your list of most recently used files on the File menu, make sure that the file has "
              "not been renamed, moved or deleted."},
      {true, "'" + path + "' could not be found.\r\nA new patch set will be created instead."},
  };
  for (const auto& [fromRegistry, text] : cases) {
    view_.calls.clear();
    EXPECT_FALSE(document_.LoadPatchSet(path, true, fromRegistry));
    ASSERT_FALSE(prompt_.Asked().empty());
    ExpectWarning(prompt_.Asked().back(), text);
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"HideSplash"}));
    EXPECT_EQ(document_.PatchSet(), nullptr);
  }
}

TEST_F(DocumentFlowsTest, AFileThatIsNoPatchSetLeavesTheOpenSetAlone) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Each file breaks the expected layout in one way: an extra section, the two sections reversed,
  // no [List] section, no text at all, raw bytes after [List], or no sections. The binary literal
  // has an explicit length of 23: 11 characters for "[General]\r\n", 8 for "[List]\r\n" and 4
  // bytes. Without that length the string would end at the embedded NUL.
  const Case cases[] = {
      {"other.pts", "[General]\r\n[List]\r\n[Other]\r\n"},
      {"reversed.pts", "[List]\r\n[General]\r\n"},
      {"one.pts", "[General]\r\nApplicationName=x\r\n"},
      {"empty.pts", ""},
      {"binary.pts", std::string("[General]\r\n[List]\r\n\0\x01\x02\xff", 23)},
      {"words.pts", "Dear user, this is a letter."},
  };
  // The changed open set must come through every refused file with its name, its "Kept" name, its
  // two items and its dirty state.
  const std::string open = LoadNamed("open.pts", "Kept");
  document_.MarkChanged();
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.text);
    recent_.AddEntry(path);
    EXPECT_FALSE(document_.LoadPatchSet(path, true, false)) << c.name;
    ExpectWarning(prompt_.Asked().back(), "Unable to load the patch set file '" + path +
                                              "'\r\nThis file is not in a recognizable format.");
    EXPECT_EQ(document_.PatchSet()->PathFileName, open) << c.name;
    EXPECT_EQ(document_.PatchSet()->ApplicationName, "Kept");
    EXPECT_EQ(document_.PatchSet()->Items.Count(), 2);
    EXPECT_TRUE(document_.PatchSet()->IsDirty());
    EXPECT_EQ(RecentFiles().front(), path) << "the list is left alone";
  }
  // At start-up the text says what happens next.
  const std::string path = Write("startup.pts", "[Other]\r\n");
  // A second document with no set loaded. With the start-up flag set, the warning adds that a new
  // set will be created, yet this call does not create one.
  PatchDocument fresh({prompt_, dialogs_, settings_, recent_, view_, "C:\\"});
  EXPECT_FALSE(fresh.LoadPatchSet(path, true, true));
  ExpectWarning(prompt_.Asked().back(), "Unable to load the patch set file '" + path +
                                            "'\r\nThis file is not in a recognizable format."
                                            "\r\n\r\nA new patch set will be created instead.");
  EXPECT_EQ(fresh.PatchSet(), nullptr);
}

// The file is grown to one byte past kLargestPatchSetFile. It is refused with the same format
// warning as unreadable content, and the open set stays as it was.
TEST_F(DocumentFlowsTest, AHugeFileIsNotRead) {
  const std::string path = Write("huge.pts", PatchSetText());
  // ToNativePath turns the core's path form into one that std::filesystem accepts.
  std::filesystem::resize_file(platform::ToNativePath(path), kLargestPatchSetFile + 1);
  LoadNamed("open.pts", "Kept");
  EXPECT_FALSE(document_.LoadPatchSet(path, true, false));
  ExpectWarning(prompt_.Asked().back(), "Unable to load the patch set file '" + path +
                                            "'\r\nThis file is not in a recognizable format.");
  EXPECT_EQ(document_.PatchSet()->ApplicationName, "Kept");
}

TEST_F(DocumentFlowsTest, ASetThatFailsToLoadKeepsTheOpenOneOrMakesANewOneAtStartUp) {
  // A value out of its range makes the model give up on the whole file.
  const std::string bad = Write("bad.pts", "[General]\r\nHasAppPath=99999\r\n[List]\r\n");
  const std::string open = LoadNamed("open.pts", "Kept");
  // Clearing the recorded calls makes back() the last call of this load.
  view_.calls.clear();
  EXPECT_FALSE(document_.LoadPatchSet(bad, true, false));
  ExpectWarning(prompt_.Asked().back(), "Unable to load the patch set file '" + bad +
                                            "'\r\nThis file is not in a recognizable format.");
  EXPECT_EQ(document_.PatchSet()->PathFileName, open);
  // Loading is switched off even though the load failed, so the view is not left in its loading
  // state.
  EXPECT_EQ(view_.calls.back(), "Loading:off");
  EXPECT_FALSE(view_.loading);

  const std::string newInstead = "Unable to load the patch set file '" + bad +
                                 "'\r\nThis file is not in a recognizable format.\r\n\r\nA new "
                                 "patch set will be created instead.";
  // With no open set and neither flag set, the document reports the failure and then creates
  // Untitled.pts itself.
  PatchDocument fromCommandLine({prompt_, dialogs_, settings_, recent_, view_, "C:\\"});
  EXPECT_FALSE(fromCommandLine.LoadPatchSet(bad, false, false));
  ExpectWarning(prompt_.Asked().back(), newInstead);
  ASSERT_NE(fromCommandLine.PatchSet(), nullptr);
  EXPECT_EQ(fromCommandLine.PatchSet()->PathFileName, "Untitled.pts");

  // With the start-up flag set, the warning is the same, but no set is made here, because start-up
  // makes it.
  PatchDocument fromRegistry({prompt_, dialogs_, settings_, recent_, view_, "C:\\"});
  EXPECT_FALSE(fromRegistry.LoadPatchSet(bad, false, true));
  ExpectWarning(prompt_.Asked().back(), newInstead);
  EXPECT_EQ(fromRegistry.PatchSet(), nullptr);  // start-up makes the new one
}

// The set loads in every case, and any item that cannot be read is reported after the load.
// cut.pts declares 3 items but holds one good line and a cut-off one, so 2 are left out.
// bad-line.pts has an item with an action of 9 that is refused, so 1 of 2 is left out.
// no-count.pts has no count line, so its three item lines give the total and 2 of 3 are left out.
TEST_F(DocumentFlowsTest, ItemsThatCouldNotBeReadAreReported) {
  struct Case {
    const char* name;
    std::string list;
    std::string warning;  // "" for none
  };
  const std::string good = "1=Action:1|Name:a.dll|Old:|New:a.dll|Dest:{app}|Reg:0\r\n";
  const Case cases[] = {
      {"complete.pts", "List item count=1\r\n" + good, ""},
      {"cut.pts", "List item count=3\r\n" + good + "2=Action:1|Name:b.d",
       "2 of 3 items were left out."},
      {"bad-line.pts", "List item count=2\r\n" + good + "2=Action:9|Name:b|Old:|New:b|Dest:{app}|Reg:0\r\n",
       "1 of 2 items were left out."},
      {"no-count.pts", good + "2=garbage\r\n3=more garbage\r\n", "2 of 3 items were left out."},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name, "[General]\r\n[List]\r\n" + c.list);
    // The prompt count taken before the load shows that the complete file causes no warning at
    // all.
    const std::size_t asked = prompt_.Asked().size();
    ASSERT_TRUE(document_.LoadPatchSet(path, true, false)) << c.name;
    if (c.warning.empty()) {
      EXPECT_EQ(prompt_.Asked().size(), asked) << c.name;
    } else {
      ASSERT_EQ(prompt_.Asked().size(), asked + 1) << c.name;
      ExpectWarning(prompt_.Asked().back(), "Some items of the patch set file '" + path +
                                                "' could not be read.\r\n" + c.warning);
    }
  }
}

// A path made only of spaces is refused before any prompt or view call.
TEST_F(DocumentFlowsTest, ABlankPathLoadsNothing) {
  EXPECT_FALSE(document_.LoadPatchSet("  ", false, false));
  EXPECT_TRUE(prompt_.Asked().empty());
  EXPECT_TRUE(view_.calls.empty());
}

// No drops the untitled changes. OpenRecentFile(1) loads the first list entry, which then leaves
// the list. The untitled set it replaced adds no entry.
TEST_F(DocumentFlowsTest, ARecentFileIsLoadedAfterTheSaveQuestion) {
  const std::string path = Write("recent.pts", PatchSetText("Recent"));
  recent_.AddEntry(path);
  ASSERT_TRUE(document_.CreateNewPatchSet());
  document_.MarkChanged();
  prompt_.Script({PromptAnswer::No});
  EXPECT_TRUE(document_.OpenRecentFile(1));
  EXPECT_EQ(prompt_.Asked().back().text, "Save changes to Untitled.pts?");
  EXPECT_EQ(document_.PatchSet()->ApplicationName, "Recent");
  EXPECT_TRUE(RecentFiles().empty());
}

// A missing file leaves the list and the view is told. A damaged file stays listed and the view is
// not told. Either way the kept set stays open.
TEST_F(DocumentFlowsTest, ARecentFileThatIsGoneIsWarnedAboutAndLeavesTheList) {
  const std::string gone = Path("gone.pts");
  const std::string damaged = Write("damaged.pts", "[General]\r\n[List]\r\n[Other]\r\n");
  const std::string kept = LoadNamed("kept.pts");
  struct Case {
    std::string path;
    std::string warningStart;
    bool stays;
  };
  const Case cases[] = {
      {gone, "'" + gone + "' could not be found. Check the spelling", false},
      {damaged, "Unable to load the patch set file '" + damaged + "'", true},
  };
  for (const Case& c : cases) {
    // Each case puts its path at position 1, so OpenRecentFile(1) picks it.
    recent_.AddEntry(c.path);
    view_.calls.clear();
    EXPECT_FALSE(document_.OpenRecentFile(1)) << c.path;
    ASSERT_FALSE(prompt_.Asked().empty());
    // rfind with a start position of 0 returns 0 only when the text starts with the expected
    // words.
    EXPECT_EQ(prompt_.Asked().back().text.rfind(c.warningStart, 0), 0u) << prompt_.Asked().back().text;
    EXPECT_EQ(!RecentFiles().empty() && RecentFiles().front() == c.path, c.stays) << c.path;
    const bool told = std::find(view_.calls.begin(), view_.calls.end(), "RecentFilesChanged") !=
                      view_.calls.end();
    EXPECT_EQ(told, !c.stays) << c.path;
    EXPECT_EQ(document_.PatchSet()->PathFileName, kept);  // the open set stays
  }
}

// Cancel ends the open before the file is looked for, so the missing entry stays listed.
TEST_F(DocumentFlowsTest, ACancelledSaveQuestionKeepsAMissingRecentFileListed) {
  recent_.AddEntry(Path("gone.pts"));
  ASSERT_TRUE(document_.CreateNewPatchSet());
  document_.MarkChanged();
  prompt_.Script({PromptAnswer::Cancel});
  EXPECT_FALSE(document_.OpenRecentFile(1));
  EXPECT_EQ(RecentFiles(), (std::vector<std::string>{Path("gone.pts")}));
}

// The command-line file wins over the last file. A LoadLast value that is not stored counts as on.
// "False", or an empty LoadLastName, gives a new set. A deleted last file gives a warning and a
// new set, and clears LoadLastName.
TEST_F(DocumentFlowsTest, StartUpOpensTheCommandLineFileTheLastOneOrANewOne) {
  const std::string named = Write("named.pts", PatchSetText("Named"));
  const std::string last = Write("last.pts", PatchSetText("Last"));
  struct Case {
    std::string commandLine;
    const char* loadLast;  // nullptr: not stored (on by default)
    std::string lastName;
    std::string opened;    // the set's path afterwards
    std::string lastNameAfter;
  };
  const Case cases[] = {
      {named, "True", last, named, last},
      {"", nullptr, last, last, last},
      {"", "False", last, "Untitled.pts", last},
      {"", "True", "", "Untitled.pts", ""},
      {"", "True", Path("deleted.pts"), "Untitled.pts", ""},
  };
  for (const Case& c : cases) {
    // A fresh empty registry, so settings stored by one case do not reach the next.
    registry_ = platform::MemoryRegistry();
    if (c.loadLast) settings_.SaveSetting("Settings\\Actions", "LoadLast", c.loadLast);
    settings_.SaveSetting("Settings\\Actions", "LoadLastName", c.lastName);
    // Each case gets its own recent list holding last.pts, plus its own view, so counts and calls
    // start clean.
    CMruList recent;
    recent.Init(&settings_);
    recent.AddEntry(last);
    RecordingDocumentView view;
    PatchDocument document({prompt_, dialogs_, settings_, recent, view, "C:\\"});
    document.OpenAtStartup(c.commandLine);
    ASSERT_NE(document.PatchSet(), nullptr);
    EXPECT_EQ(document.PatchSet()->PathFileName, c.opened);
    EXPECT_EQ(Setting("Settings\\Actions", "LoadLastName"), c.lastNameAfter);
    // The reopened last file leaves the recent files; nothing else changes them.
    EXPECT_EQ(recent.Count(), c.opened == last ? 0 : 1) << c.opened;
    // A new set at start-up shows the splash label, then the empty-set status.
    if (c.opened == "Untitled.pts") {
      EXPECT_TRUE(view.Saw("Splash:Creating a new patch set..."));
      EXPECT_EQ(view.statusText, "New empty patch set created.");
    }
  }
  // The deleted-file case comes last, so the last prompt is its warning.
  ExpectWarning(prompt_.Asked().back(), "'" + Path("deleted.pts") +
                                            "' could not be found.\r\nA new patch set will be "
                                            "created instead.");
}

// An unchanged set closes without a question. No closes without saving, Cancel keeps the set open,
// and Yes saves and closes. Yes on a read-only file fails, so the set stays open. Only a close
// records the file, both as LoadLastName and as the first recent entry.
TEST_F(DocumentFlowsTest, ClosingAsksToSaveAndRecordsTheFile) {
  struct Case {
    bool changed;
    std::optional<PromptAnswer> answer;
    bool saveFails;
    bool closes;
  };
  const Case cases[] = {
      {false, std::nullopt, false, true},
      {true, PromptAnswer::No, false, true},
      {true, PromptAnswer::Cancel, false, false},
      {true, PromptAnswer::Yes, false, true},
      {true, PromptAnswer::Yes, true, false},
  };
  for (const Case& c : cases) {
    registry_ = platform::MemoryRegistry();
    const std::string path = LoadNamed("close.pts");
    if (c.changed) document_.MarkChanged();
    if (c.saveFails) {
      // A read-only file makes the answered save fail.
      ASSERT_TRUE(platform::SetReadOnly(path, true));
    }
    if (c.answer) prompt_.Script({*c.answer});
    const std::size_t asked = prompt_.Asked().size();
    EXPECT_EQ(document_.QueryClose(), c.closes);
    // A question is asked exactly when the set was changed; Asked()[asked] is the first one this
    // close asked.
    EXPECT_EQ(prompt_.Asked().size() > asked, c.changed);
    if (c.changed) {
      EXPECT_EQ(prompt_.Asked()[asked].text, "Save changes to close.pts?");
    }
    EXPECT_EQ(Setting("Settings\\Actions", "LoadLastName"), c.closes ? path : "<unset>");
    if (c.closes) {
      EXPECT_EQ(RecentFiles().front(), path);
    }
    // Read-only is cleared so that the next case's LoadNamed can rewrite close.pts.
    platform::SetReadOnly(path, false);
  }
  // An untitled set is not recorded.
  ASSERT_TRUE(document_.CreateNewPatchSet());
  // The registry is reset after creating the untitled set, because replacing the loaded close.pts
  // records it. That way only what QueryClose writes is checked.
  registry_ = platform::MemoryRegistry();
  EXPECT_TRUE(document_.QueryClose());
  EXPECT_EQ(Setting("Settings\\Actions", "LoadLastName"), "<unset>");
}

}  // namespace
}  // namespace mw::test
