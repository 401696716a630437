/*
 * Checks how PatchDocument saves: when the Save dialog is shown, what is written to disk, and
 * which warnings appear for read-only or unwritable targets. It also checks what a save records in
 * the recent files and settings. The shared fixture supplies scripted dialogs, and a dialog with
 * nothing scripted counts as cancelled.
 */
#include "document_flows_test.h"

namespace mw::test {
namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

const std::string kTitle = "Quiverly Mendwell 2001";

// The expected warning when the chosen file cannot be written.
std::string CannotSave(const std::string& path) {
  return "Cannot save the file '" + path +
         "'. Please make sure that the disk is not full or write-protected and (if applicable) "
         "that the file is not currently in use.";
}

// The expected warning when the chosen file exists and is read-only.
std::string ReadOnly(const std::string& path) {
  return "Cannot save the file '" + path +
         "'. The file exists and is marked Read-Only. Save the file with another file name or to "
         "another location.";
}

// An untitled set asks for a name on each Save until one succeeds, and a cancel leaves it dirty.
// The path is returned with spaces around it and is stored trimmed. Both dialogs propose
// Untitled.pts in the program folder. A successful save stores the chosen folder, with a trailing
// backslash, as SavePatchDir.
TEST_F(DocumentFlowsTest, SavingANewSetAsksForANameEveryTimeUntilItIsSaved) {
  ASSERT_TRUE(document_.CreateNewPatchSet());
  document_.PatchSet()->ApplicationName = "Saved";
  document_.MarkChanged();
  const std::string path = Path("named.pts");
  dialogs_.Script({std::nullopt, "  " + path + "  "});
  EXPECT_FALSE(document_.Save());  // cancelled
  EXPECT_TRUE(document_.PatchSet()->IsDirty());
  EXPECT_TRUE(document_.Save());

  const auto& asked = dialogs_.AskedDialogs();
  ASSERT_EQ(asked.size(), 2u);
  for (const auto& dialog : asked) {
    EXPECT_EQ(dialog.kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(dialog.request.filter, "Mendwell documents (*.pts)|*.pts");
    EXPECT_EQ(dialog.request.filterIndex, 1);
    EXPECT_EQ(dialog.request.defaultExtension, "pts");
    EXPECT_EQ(dialog.request.fileName, "Untitled.pts");
    EXPECT_EQ(dialog.request.initialFolder, Folder() + "\\Program\\");
  }
  const CPatchSet* set = document_.PatchSet();
  EXPECT_EQ(set->PathFileName, path);
  EXPECT_FALSE(set->IsDirty());
  EXPECT_FALSE(set->IsNew);
  EXPECT_NE(Read(path).find("ApplicationName=Saved"), std::string::npos);
  EXPECT_EQ(view_.statusText, "Patch set saved to: '" + path + "'");
  EXPECT_TRUE(view_.Saw("Caption:named.pts"));
  EXPECT_TRUE(view_.Saw("ShowSelection"));
  EXPECT_EQ(Setting("LastPaths", "SavePatchDir"), Folder() + "\\");
  // The first save of an untitled set does not touch the recent files.
  EXPECT_TRUE(RecentFiles().empty());
  EXPECT_EQ(Setting("Settings\\Actions", "LoadLastName"), "<unset>");

  // Now it has a name: Save writes without asking and records the file.
  document_.MarkChanged();
  EXPECT_TRUE(document_.Save());
  EXPECT_EQ(dialogs_.AskedDialogs().size(), 2u);
  EXPECT_EQ(RecentFiles(), (std::vector<std::string>{path}));
  EXPECT_EQ(Setting("Settings\\Actions", "LoadLastName"), path);
  EXPECT_TRUE(view_.Saw("RecentFilesChanged"));
}

// A stored SavePatchDir is where the dialog starts, and the current file name is proposed. The
// original file stays on disk, and only the new path is recorded.
TEST_F(DocumentFlowsTest, SaveAsAsksForANameAndRecordsTheNewPath) {
  const std::string first = LoadNamed("first.pts");
  const std::string second = Path("second.pts");
  settings_.SaveSetting("LastPaths", "SavePatchDir", "C:\\Remembered\\");
  dialogs_.Script({second});
  EXPECT_TRUE(document_.SaveAs());
  ASSERT_EQ(dialogs_.AskedDialogs().size(), 1u);
  EXPECT_EQ(dialogs_.AskedDialogs()[0].request.fileName, "first.pts");
  EXPECT_EQ(dialogs_.AskedDialogs()[0].request.initialFolder, "C:\\Remembered\\");
  EXPECT_EQ(document_.PatchSet()->PathFileName, second);
  EXPECT_NE(Read(second).find("ApplicationName=App"), std::string::npos);
  EXPECT_NE(Read(second).find("Name:b.dll"), std::string::npos);
  EXPECT_TRUE(platform::FileExists(first));
  EXPECT_EQ(RecentFiles(), (std::vector<std::string>{second}));
  EXPECT_EQ(Setting("Settings\\Actions", "LoadLastName"), second);
}

// Choosing the same read-only file again brings the warning and the dialog back. The save then
// goes to the second name, and the locked file is left unchanged.
TEST_F(DocumentFlowsTest, SavingOverAReadOnlyFileWarnsAndAsksForAnotherName) {
  const std::string path = LoadNamed("locked.pts", "Old");
  const std::string before = Read(path);
  ASSERT_TRUE(platform::SetReadOnly(path, true));
  document_.PatchSet()->ApplicationName = "New";
  document_.MarkChanged();
  const std::string other = Path("other.pts");
  dialogs_.Script({path, other});  // the same read-only file again, then another
  EXPECT_TRUE(document_.Save());
  ASSERT_EQ(prompt_.Asked().size(), 2u);
  for (const auto& warning : prompt_.Asked()) {
    EXPECT_EQ(warning.text, ReadOnly(path));
    EXPECT_EQ(warning.title, kTitle);
    EXPECT_EQ(warning.buttons, PromptButtons::Ok);
    EXPECT_EQ(warning.icon, PromptIcon::Exclamation);
  }
  EXPECT_EQ(dialogs_.AskedDialogs().size(), 2u);
  EXPECT_EQ(Read(path), before);
  EXPECT_NE(Read(other).find("ApplicationName=New"), std::string::npos);
  EXPECT_EQ(document_.PatchSet()->PathFileName, other);
  platform::SetReadOnly(path, false);
}

// A folder that does not exist makes the write fail. The set keeps its path and dirty state, and
// neither a recent entry nor SavePatchDir is stored.
TEST_F(DocumentFlowsTest, ASaveThatCannotBeWrittenWarnsAndKeepsTheSetAsItWas) {
  const std::string path = LoadNamed("kept.pts", "Old");
  document_.PatchSet()->ApplicationName = "New";
  document_.MarkChanged();
  const std::string nowhere = Folder() + "\\missing folder\\set.pts";
  dialogs_.Script({nowhere});
  EXPECT_FALSE(document_.SaveAs());
  ASSERT_EQ(prompt_.Asked().size(), 1u);
  EXPECT_EQ(prompt_.Asked()[0].text, CannotSave(nowhere));
  EXPECT_EQ(prompt_.Asked()[0].title, kTitle);
  EXPECT_EQ(prompt_.Asked()[0].icon, PromptIcon::Exclamation);
  const CPatchSet* set = document_.PatchSet();
  EXPECT_EQ(set->PathFileName, path);  // as it was, not in lower case
  EXPECT_TRUE(set->IsDirty());
  EXPECT_FALSE(platform::FileExists(nowhere));
  EXPECT_TRUE(RecentFiles().empty());
  EXPECT_EQ(Setting("LastPaths", "SavePatchDir"), "<unset>");
}

// A folder at the chosen path gives the cannot-save warning and is left in place.
TEST_F(DocumentFlowsTest, AFolderOfTheChosenNameIsNotOverwritten) {
  LoadNamed("kept.pts");
  ASSERT_TRUE(platform::CreateFolders(Path("folder.pts")));
  dialogs_.Script({Path("folder.pts")});
  EXPECT_FALSE(document_.SaveAs());
  EXPECT_EQ(prompt_.Asked().back().text, CannotSave(Path("folder.pts")));
  EXPECT_TRUE(platform::FolderExists(Path("folder.pts")));
}

// The old file held three items. After the third is removed and the set saved, a reload finds two
// and no trace of c.dll, so the save rewrote the whole file.
TEST_F(DocumentFlowsTest, ASavedFileHoldsOnlyTheSetEvenWhenTheOldFileHadMore) {
  const std::string path = Write("shrink.pts", PatchSetText() + "3=Action:1|Name:c.dll|Old:|New:c.dll|Dest:{app}|Reg:0\r\n");
  ASSERT_TRUE(document_.LoadPatchSet(path, true, false));
  ASSERT_EQ(document_.PatchSet()->Items.Count(), 3);
  ASSERT_TRUE(document_.PatchSet()->Items.Remove(std::int64_t{3}));
  document_.MarkChanged();
  ASSERT_TRUE(document_.Save());
  ASSERT_TRUE(document_.LoadPatchSet(path, true, false));
  EXPECT_EQ(document_.PatchSet()->Items.Count(), 2);
  EXPECT_EQ(Read(path).find("c.dll"), std::string::npos);
}

// With AutoSave not stored, nothing is asked. Once it is "True", an untitled set brings up the
// Save dialog, a cancel leaves the set new, and a scripted path writes the file.
TEST_F(DocumentFlowsTest, AutoSaveSavesBeforeABuildAndACancelDoesNotMatter) {
  ASSERT_TRUE(document_.CreateNewPatchSet());
  document_.SaveBeforeBuild();
  EXPECT_TRUE(dialogs_.AskedDialogs().empty());
  settings_.SaveSetting("Settings\\Actions", "AutoSave", "True");
  document_.SaveBeforeBuild();  // the script is empty: the dialog is cancelled
  ASSERT_EQ(dialogs_.AskedDialogs().size(), 1u);
  EXPECT_TRUE(document_.PatchSet()->IsNew);
  const std::string path = Path("auto.pts");
  dialogs_.Script({path});
  document_.SaveBeforeBuild();
  EXPECT_TRUE(platform::FileExists(path));
}

// With no set open, Save and SaveAs fail without a dialog, and closing is allowed.
TEST_F(DocumentFlowsTest, NothingOpenSavesNothing) {
  EXPECT_FALSE(document_.Save());
  EXPECT_FALSE(document_.SaveAs());
  EXPECT_TRUE(dialogs_.AskedDialogs().empty());
  EXPECT_TRUE(document_.QueryClose());
}

}  // namespace
}  // namespace mw::test
