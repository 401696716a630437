/*
 * Checks ChosenFolder, which takes the folder part of a path picked in a dialog, and
 * ScriptedFileDialogs, which answers open, save and folder requests from a prepared list while
 * recording each request.
 */
#include "platform/file_dialogs.h"

#include <gtest/gtest.h>

#include "support/scripted_file_dialogs.h"

namespace mw {
namespace {

// Everything up to and including the last backslash or slash is kept, so UNC and forward-slash
// paths behave alike; a bare name or an empty path gives an empty folder.
TEST(FileDialogsTest, ChosenFolderKeepsTheLastSeparator) {
  struct Case {
    const char* path;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\Sets\\a.pts", "C:\\Sets\\"},
      {"C:\\a.pts", "C:\\"},
      {"\\\\server\\share\\x\\b.pts", "\\\\server\\share\\x\\"},
      {"/home/u/b.pts", "/home/u/"},
      {"b.pts", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ChosenFolder(c.path), c.folder) << c.path;
}

TEST(FileDialogsTest, ScriptedDialogsAnswerInOrderAndRecordEachRequest) {
  test::ScriptedFileDialogs dialogs;
  // Answers come from one queue in call order, whatever the dialog kind; nullopt stands for a
  // cancelled dialog.
  dialogs.Script({"C:\\a.pts", std::nullopt, "C:\\Out"});
  platform::FileDialogRequest open;
  open.title = "Open";
  open.filter = "Mendwell documents (*.pts)|*.pts";
  platform::FileDialogRequest save;
  save.fileName = "Untitled.pts";
  platform::FileDialogRequest folder;
  folder.initialFolder = "C:\\";

  EXPECT_EQ(dialogs.OpenFile(open), "C:\\a.pts");
  EXPECT_EQ(dialogs.SaveFile(save), std::nullopt);
  EXPECT_EQ(dialogs.PickFolder(folder), "C:\\Out");
  EXPECT_EQ(dialogs.OpenFile(open), std::nullopt);  // the script has run out: cancel

  using Kind = test::ScriptedFileDialogs::Kind;
  // Each recorded request keeps its kind and the fields set before the call, in the order the
  // calls were made.
  const auto& asked = dialogs.AskedDialogs();
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].kind, Kind::Open);
  EXPECT_EQ(asked[0].request.filter, "Mendwell documents (*.pts)|*.pts");
  EXPECT_EQ(asked[1].kind, Kind::Save);
  EXPECT_EQ(asked[1].request.fileName, "Untitled.pts");
  EXPECT_EQ(asked[2].kind, Kind::Folder);
  EXPECT_EQ(asked[2].request.initialFolder, "C:\\");
}

}  // namespace
}  // namespace mw
