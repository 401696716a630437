// The applier's folders and journal: folders an update empties, a run that
// stops part way (its process gone) undone from the journal on disk, and the
// journal's own lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/engine/apply_journal.h"
#include "core/engine/patch_applier.h"
#include "core/engine/patcher_reader.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "support/demo_update.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Every file and folder below root: files with their contents, folders as
// "name\" with no contents.
using Snapshot = std::map<std::string, std::string>;

// Walks root depth first and records each entry under its path relative to the first root. A
// folder's key ends in a backslash, so a folder and a file of the same name stay apart, and an
// empty folder still shows, so a folder left behind fails a comparison. A file that cannot be read
// is stored as "<unreadable>", which makes a comparison fail instead of stopping the walk.
void SnapshotInto(const std::string& root, const std::string& prefix, Snapshot& out) {
  for (const auto& entry : platform::ListDirectory(root, "*")) {
    // Without this skip the walk would descend into the folder itself or its parent and never end.
    if (entry.name == "." || entry.name == "..") continue;
    const std::string relative = prefix + entry.name;
    const std::string path = platform::FromNativePath(root) + "\\" + entry.name;
    if (entry.isDirectory) {
      out[relative + "\\"] = "";
      SnapshotInto(path, relative + "\\", out);
    } else {
      out[relative] = platform::ReadWholeFile(path).value_or("<unreadable>");
    }
  }
}

// The empty prefix makes every key relative to root, so snapshots of different folders with the
// same contents compare equal.
Snapshot TakeSnapshot(const std::string& root) {
  Snapshot snapshot;
  SnapshotInto(root, "", snapshot);
  return snapshot;
}

// Freezes the installation folder at item `freezeAt` (or at the first
// registration): a copy of everything on the disk at that moment, which is
// what a run killed there leaves behind.
class Host : public IApplyHost {
 public:
  bool AskOverwrite(const std::string&) override { return true; }
  bool AskDeleteReadOnly(const std::string&) override { return true; }
  InUseAnswer FileInUse(const std::string&) override { return InUseAnswer::kCancel; }
  bool RegisterServer(const std::string&, bool registering, std::string& failure) override {
    // Here the copy is taken at the point where the applier asks for a registration, which lands
    // inside an item rather than between items.
    if (freezeInRegistration) Freeze();
    failure = "refused by the test";
    // Only a registration can fail, and only when refuseRegistration is set; unregistering always
    // succeeds. The failure text is written either way but matters only when false is returned.
    return !(registering && refuseRegistration);
  }
  void Progress(std::size_t index, std::size_t, const PatcherItemRecord&) override {
    // With the default freezeAt of SIZE_MAX this never matches, so no copy is taken.
    if (index == freezeAt) Freeze();
  }
  void Freeze() {
    // Only the first call copies. An empty frozen path turns freezing off, and once the copy
    // exists later calls leave it as the moment of the first freeze.
    if (frozen.empty() || platform::FolderExists(frozen)) return;
    CopyTree(platform::FromNativePath(folder), platform::FromNativePath(frozen));
  }
  // Read as the system lets a second program read files a run holds open.
  static void CopyTree(const std::string& from, const std::string& to) {
    // ASSERT_TRUE in a void function returns only from this call, and the failure is recorded
    // against the running test.
    ASSERT_TRUE(platform::CreateFolders(to));
    for (const auto& entry : platform::ListDirectory(from, "*")) {
      if (entry.name == "." || entry.name == "..") continue;
      if (entry.isDirectory) {
        CopyTree(from + "\\" + entry.name, to + "\\" + entry.name);
      } else {
        const auto data = platform::ReadWholeFile(from + "\\" + entry.name);
        ASSERT_TRUE(data);
        ASSERT_TRUE(platform::WriteWholeFile(to + "\\" + entry.name, *data));
      }
    }
  }
  // SIZE_MAX means never; a test sets an item index to freeze before that item's progress.
  std::size_t freezeAt = SIZE_MAX;
  bool refuseRegistration = false;
  bool freezeInRegistration = false;
  std::string folder;  // what is frozen
  std::string frozen;  // where the copy goes
};

// Puts the frozen state of the folder back in its place.
void Thaw(const std::string& folder, const std::string& frozen) {
  // The live folder, which the run finished, is replaced by the copy, so the disk looks as if the
  // process had died at the freeze. The journal folder inside it comes along with the copy.
  std::filesystem::remove_all(folder);
  std::filesystem::rename(frozen, folder);
}

class ApplyJournalTest : public ::testing::Test {
 protected:
  // The old tree in "old", the new one in "new", the installation in "app".
  void Prepare(const test::FileTree& oldTree, const test::FileTree& newTree,
               const std::vector<std::string>& extraFolders = {}) {
    ASSERT_TRUE(test::WriteFileTree(dir_.File("old"), oldTree));
    ASSERT_TRUE(test::WriteFileTree(dir_.File("new"), newTree));
    // The installation starts as the old tree; any extra folders are then made inside it alone, so
    // they exist in the installation but are unknown to the update.
    ASSERT_TRUE(test::WriteFileTree(App(), oldTree));
    for (const auto& folder : extraFolders) {
      ASSERT_TRUE(platform::CreateFolders(platform::FromNativePath(App()) + "\\" + folder));
    }
    const std::string oldRoot = platform::FromNativePath(dir_.File("old"));
    const std::string newRoot = platform::FromNativePath(dir_.File("new"));
    // An old file missing from the new tree becomes a remove, one whose contents differ becomes an
    // update, and an unchanged file gets no item. For "gone\deep\x.txt" the last backslash splits
    // it into path "{app}\gone\deep" and name "x.txt"; for "keep.txt" there is none, so the path
    // is "{app}" and the name is the whole string.
    for (const auto& [relative, data] : oldTree) {
      const auto slash = relative.rfind('\\');
      const std::string path =
          slash == std::string::npos ? "{app}" : "{app}\\" + relative.substr(0, slash);
      const std::string name = relative.substr(slash == std::string::npos ? 0 : slash + 1);
      if (!newTree.count(relative)) {
        test::AddItem(set_, kActionRemove, path, name, "", "");
      } else if (newTree.at(relative) != data) {
        test::AddItem(set_, kActionUpdate, path, name, oldRoot + "\\" + relative,
                      newRoot + "\\" + relative);
      }
    }
    // Adds are written after every remove and update, which the failed-run test relies on when it
    // expects the add items to come last.
    for (const auto& [relative, data] : newTree) {
      if (oldTree.count(relative)) continue;
      const auto slash = relative.rfind('\\');
      const std::string path =
          slash == std::string::npos ? "{app}" : "{app}\\" + relative.substr(0, slash);
      test::AddItem(set_, kActionAdd, path,
                    relative.substr(slash == std::string::npos ? 0 : slash + 1), "",
                    newRoot + "\\" + relative);
    }
    // The work folder must exist before the test patcher is written into it.
    ASSERT_TRUE(platform::CreateFolders(platform::FromNativePath(dir_.File("work"))));
    test::WriteTestPatcher(set_, dir_.File("work"), dir_.File("patcher.exe"));
    // The items are read back from the built patcher, so a test can change their registration
    // flags before Apply.
    data_ = ReadPatcherFile(dir_.File("patcher.exe"));
  }

  std::string App() const { return dir_.File("app"); }
  FolderMap Folders() const { return {{"{app}", App()}}; }

  // Backups and the log are off, so the run keeps only what its journal needs. The patcher is
  // reopened on every call, and host_ is passed by reference, so each call sees the fields the
  // host holds at that moment.
  ApplyResult Apply() {
    ApplyOptions options;
    options.folders = Folders();
    options.createBackups = false;
    options.writeLog = false;
    auto patcher = platform::FileSource::Open(dir_.File("patcher.exe"));
    return ApplyPatcher(*patcher, data_, options, host_);
  }

  test::TempDir dir_;
  CPatchSet set_;
  PatcherData data_;
  Host host_;
};

// app.exe is an update because only its tail differs. "gone" holds only files the update removes,
// and "mixed" also holds a file that only the first test leaves unknown to the update.
test::FileTree OldTree() {
  return {{"keep.txt", "kept"},       {"app.exe", std::string(5000, 'a') + "old"},
          {"gone\\deep\\x.txt", "x"}, {"gone\\y.txt", "y"},
          {"mixed\\z.txt", "z"},      {"mixed\\user.txt", "the user's own"}};
}

test::FileTree NewTree() {
  return {{"keep.txt", "kept"},
          {"app.exe", std::string(5000, 'a') + "new version"},
          {"added\\sub\\n.txt", "n"}};
}

TEST_F(ApplyJournalTest, FoldersAnUpdateEmptiesGoThoseWithAnythingElseStay) {
  test::FileTree oldTree = OldTree();
  // Erased here so the update has no item for it, and then written into the installation after
  // Prepare, as a file of the user's.
  oldTree.erase("mixed\\user.txt");
  Prepare(oldTree, NewTree(), {"gone\\user-folder-empty", "empty"});
  // A file of the user's that the update does not know keeps its folder.
  ASSERT_TRUE(test::WriteFileTree(App(), {{"mixed\\user.txt", "the user's own"}}));
  ASSERT_EQ(Apply().status, PatcherExitCode::kSuccess);
  const Snapshot after = TakeSnapshot(App());
  // "gone\deep\" is gone because the update emptied it. "gone\" stays for its user folder,
  // "empty\" was never touched, and "mixed\" stays because user.txt remains in it.
  EXPECT_EQ(after, (Snapshot{{"added\\", ""},
                             {"added\\sub\\", ""},
                             {"added\\sub\\n.txt", "n"},
                             {"app.exe", std::string(5000, 'a') + "new version"},
                             {"empty\\", ""},
                             {"gone\\", ""},
                             {"gone\\user-folder-empty\\", ""},
                             {"keep.txt", "kept"},
                             {"mixed\\", ""},
                             {"mixed\\user.txt", "the user's own"}}));
}

TEST_F(ApplyJournalTest, TheResultIsTheNewTreeWithNoFolderOrFileLeftOver) {
  test::FileTree oldTree = OldTree();
  oldTree.erase("mixed\\user.txt");
  // With no extra folders, "gone\" and "mixed\" end up empty and must be removed, so the result
  // equals the new tree exactly.
  Prepare(oldTree, NewTree());
  ASSERT_EQ(Apply().status, PatcherExitCode::kSuccess);
  Snapshot expected;
  SnapshotInto(platform::FromNativePath(dir_.File("new")), "", expected);
  EXPECT_EQ(TakeSnapshot(App()), expected);
}

TEST_F(ApplyJournalTest, AFailedRunRestoresTheFoldersItEmptied) {
  test::FileTree oldTree = OldTree();
  oldTree.erase("mixed\\user.txt");
  Prepare(oldTree, NewTree());
  // The add items come last; the first of them fails to register.
  for (auto& item : data_.items) {
    // Asking for a registration of each added file makes the host refuse it, so the run fails
    // after the removes and updates are done and must put the emptied folders back.
    if (item.dataKind == kDataAdd) item.RegisterServer = kRegisterAfterCopy;
  }
  host_.refuseRegistration = true;
  const Snapshot before = TakeSnapshot(App());
  const ApplyResult result = Apply();
  EXPECT_EQ(result.status, PatcherExitCode::kRolledBack) << result.message;
  EXPECT_TRUE(result.rolledBack) << result.message;
  EXPECT_EQ(TakeSnapshot(App()), before);
}

// A run stopped between items and in the middle of an item (after
// its copy and its "ready" line, before its target changes): the restore
// alone gives the old folder exactly, and the next run the new one.
TEST_F(ApplyJournalTest, AnInterruptedRunIsUndoneByTheRestoreAndRedoneByTheNextRun) {
  test::FileTree oldTree = OldTree();
  oldTree.erase("mixed\\user.txt");
  Prepare(oldTree, NewTree());
  const Snapshot before = TakeSnapshot(App());
  Snapshot expected;
  SnapshotInto(platform::FromNativePath(dir_.File("new")), "", expected);
  // Before the first item, after a few, before the last, and in the middle of one.
  const std::size_t count = data_.items.size();
  // Stop 0 freezes before anything changes and count-1 before the last item. The value count is
  // not an index: it selects a freeze inside the app.exe update instead.
  for (const std::size_t stop : {std::size_t(0), std::size_t(2), count - 1, count}) {
    SCOPED_TRACE("stopped at item " + std::to_string(stop) + " of " + std::to_string(count));
    // A fresh host clears the freeze flags of the previous round. Thaw renamed the previous copy
    // away, so Freeze can take a new one to the same path.
    host_ = Host();
    host_.folder = App();
    host_.frozen = dir_.File("frozen");
    // Flags set for a mid-item stop in an earlier round must not leak into this one.
    for (auto& item : data_.items) item.RegisterServer = 0;
    if (stop == count) {
      // In the middle of the update of app.exe, between its "ready" line and the rename.
      for (auto& item : data_.items) {
        // The reregister flag makes the applier call RegisterServer during the app.exe update, and
        // the host freezes there.
        if (item.Name == "app.exe") item.RegisterServer = kReregister;
      }
      host_.freezeInRegistration = true;
    } else {
      host_.freezeAt = stop;
    }
    // The run itself completes; only the frozen copy stands for the killed process.
    ASSERT_EQ(Apply().status, PatcherExitCode::kSuccess);
    ASSERT_TRUE(platform::FolderExists(host_.frozen));
    Thaw(App(), host_.frozen);
    // The thawed folder still holds the journal, which is what the restore looks for.
    EXPECT_TRUE(platform::FolderExists(platform::FromNativePath(App()) + "\\" +
                                       std::string(kJournalFolderName)));

    // The new host has an empty frozen path, so nothing is copied during the restore or the next
    // run.
    host_ = Host();
    const RecoveryResult restored = RestoreInterruptedUpdate(Folders(), host_, "");
    EXPECT_TRUE(restored.found);
    EXPECT_TRUE(restored.restoredAll) << restored.message;
    EXPECT_EQ(TakeSnapshot(App()), before);

    for (auto& item : data_.items) item.RegisterServer = 0;
    ApplyResult result = Apply();
    EXPECT_EQ(result.status, PatcherExitCode::kSuccess) << result.message;
    // An empty recovery shows that the restore left no journal for this run to act on.
    EXPECT_EQ(result.recovery, "");
    EXPECT_EQ(TakeSnapshot(App()), expected);

    // The next stop starts again from the old installation.
    std::filesystem::remove_all(App());
    ASSERT_TRUE(test::WriteFileTree(App(), oldTree));
  }
}

TEST_F(ApplyJournalTest, TheNextRunRestoresBeforeItApplies) {
  Prepare({{"a.txt", "old a"}, {"b.txt", "old b"}}, {{"a.txt", "new a"}, {"b.txt", "new b"}});
  host_.folder = App();
  host_.frozen = dir_.File("frozen");
  // The freeze at index 1 comes after a.txt is updated and before b.txt, so the thawed folder is
  // half old and half new, as the next two checks show.
  host_.freezeAt = 1;
  ASSERT_EQ(Apply().status, PatcherExitCode::kSuccess);
  Thaw(App(), host_.frozen);
  EXPECT_EQ(platform::ReadWholeFile(platform::FromNativePath(App()) + "\\a.txt"), "new a");
  EXPECT_EQ(platform::ReadWholeFile(platform::FromNativePath(App()) + "\\b.txt"), "old b");
  host_ = Host();
  const ApplyResult result = Apply();
  EXPECT_EQ(result.status, PatcherExitCode::kSuccess) << result.message;
  // Here no separate restore was called; the run reports that it found the journal and restored
  // first, and only then applied the whole update.
  EXPECT_NE(result.recovery.find("was found; every file it had changed was restored"),
            std::string::npos)
      << result.recovery;
  EXPECT_EQ(TakeSnapshot(App()), (Snapshot{{"a.txt", "new a"}, {"b.txt", "new b"}}));
}

TEST(ApplyJournalLineTest, LinesCarryACheckThatFindsALineCutShort) {
  const std::string line = JournalLine({"item", "3", "update", "C:\\App\\a b.dll"});
  EXPECT_EQ(line.back(), '\n');
  // The trailing newline is dropped before parsing, so a parse of the line without it must give
  // back the same four fields.
  const auto fields = ParseJournalLine(std::string_view(line).substr(0, line.size() - 1));
  ASSERT_TRUE(fields);
  EXPECT_EQ(*fields, (std::vector<std::string>{"item", "3", "update", "C:\\App\\a b.dll"}));
  // Each damaged text must be rejected. The changed-byte case also leaves out the final newline,
  // and the cut-in-the-check case loses two characters before the newline.
  const struct {
    const char* name;
    std::string text;
  } damaged[] = {
      {"cut in the check", line.substr(0, line.size() - 3)},
      {"cut in a field", line.substr(0, 12)},
      {"a byte changed", "itam" + line.substr(4, line.size() - 5)},
      {"empty", ""},
  };
  for (const auto& c : damaged) EXPECT_FALSE(ParseJournalLine(c.text)) << c.name;
  // A field holding a tab is refused with ApplyFailure instead of being written.
  EXPECT_THROW(JournalLine({"item", "a\tb"}), ApplyFailure);
}

TEST_F(ApplyJournalTest, ATornLastLineIsIgnoredAndAnUnreadableJournalIsLeftAlone) {
  Prepare({{"a.txt", "old a"}, {"b.txt", "old b"}}, {{"a.txt", "new a"}, {"b.txt", "new b"}});
  host_.folder = App();
  host_.frozen = dir_.File("frozen");
  host_.freezeAt = 1;
  ASSERT_EQ(Apply().status, PatcherExitCode::kSuccess);
  Thaw(App(), host_.frozen);
  const std::string journal = platform::FromNativePath(App()) + "\\" +
                              std::string(kJournalFolderName) + "\\" +
                              std::string(kJournalFileName);
  // This appends a last line with no newline, as a write cut off part way leaves. The restore must
  // skip it and still undo the item recorded before it.
  ASSERT_TRUE(platform::AppendToFile(journal, "ready\t2\t0000"));
  const RecoveryResult restored = RestoreInterruptedUpdate(Folders(), host_, "");
  EXPECT_TRUE(restored.restoredAll) << restored.message;
  EXPECT_EQ(TakeSnapshot(App()), (Snapshot{{"a.txt", "old a"}, {"b.txt", "old b"}}));

  // A journal whose first line is not one: nothing is touched, and it stays.
  ASSERT_TRUE(platform::CreateFolders(platform::FromNativePath(App()) + "\\" +
                                      std::string(kJournalFolderName)));
  // The folder is made again, since the restore above removed it. Its journal is replaced by text
  // that is not a journal line.
  ASSERT_TRUE(platform::WriteWholeFile(journal, "not a journal\n"));
  const RecoveryResult refused = RestoreInterruptedUpdate(Folders(), host_, "");
  EXPECT_FALSE(refused.restoredAll);
  EXPECT_TRUE(platform::FileExists(journal));
  // A run that finds the unreadable journal does not apply; it reports a rollback and a.txt keeps
  // its old contents.
  const ApplyResult result = Apply();
  EXPECT_EQ(result.status, PatcherExitCode::kRolledBack);
  EXPECT_EQ(TakeSnapshot(App()).count("a.txt"), 1u);
  EXPECT_EQ(platform::ReadWholeFile(platform::FromNativePath(App()) + "\\a.txt"), "old a");
}

}  // namespace
}  // namespace mw
