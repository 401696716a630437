// The patcher's backups: the names of their folders, which older runs a
// successful update removes, and the applier keeping them below the
// application's folder of a backups root.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/engine/apply_journal.h"
#include "core/engine/backup_folders.h"
#include "core/engine/patch_applier.h"
#include "core/engine/patcher_reader.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "support/demo_update.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

struct NameCase {
  std::string text;
  std::size_t limit;
  std::string expected;
};

TEST(BackupFolderNameTest, AnyTextBecomesOneFolderNameWindowsKeepsAsItIs) {
  const std::vector<NameCase> cases = {
      {"Demo App", 64, "Demo App"},
      {"Tool: 2001 <Pro> \"x\" a/b\\c|d?e*", 64, "Tool_ 2001 _Pro_ _x_ a_b_c_d_e_"},
      {std::string("tab\there\x01"), 64, "tab_here_"},
      {"  Leading blanks", 64, "Leading blanks"},
      {"Trailing dots. . .", 64, "Trailing dots"},
      {"", 64, "_"},
      {" . . ", 64, "_"},
      {"CON", 64, "_CON"},
      {"nul.txt", 64, "_nul.txt"},
      {"Lpt1 ", 64, "_Lpt1"},
      {"Console", 64, "Console"},
      {"abcdefghij", 5, "abcde"},
      {"abcd ef", 5, "abcd"},
      // Never half a character: "é" is two bytes, "日" three.
      {"caf\xC3\xA9", 4, "caf"},
      {"\xE6\x97\xA5\xE6\x97\xA5", 4, "\xE6\x97\xA5"},
      {"CONSOLE", 3, "_CO"},
  };
  for (const auto& c : cases) {
    const std::string name = SafeFolderName(c.text, c.limit);
    EXPECT_EQ(name, c.expected) << c.text;
    EXPECT_LE(name.size(), std::max<std::size_t>(c.limit, 1)) << c.text;
  }
}

TEST(BackupFolderNameTest, ARunIsNamedAfterItsVersionsAndItsTimeInDigitsThatSort) {
  platform::LocalTimestamp now{"14/12/2026", "09:05:07", 2026, 12, 14, 9, 5, 7};
  EXPECT_EQ(BackupRunName("1.0", "2.0 beta", now), "1.0 to 2.0 beta 2026-12-14 09.05.07");
  EXPECT_EQ(BackupRunName("v1/rc?", "", now), "v1_rc_ to _ 2026-12-14 09.05.07");
  const std::string longVersion(100, 'v');
  EXPECT_EQ(BackupRunName(longVersion, "2", now),
            std::string(kBackupVersionLimit, 'v') + " to 2 2026-12-14 09.05.07");
  // A clock that cannot be read still gives a name of the same form.
  EXPECT_EQ(BackupRunName("1", "2", {}), "1 to 2 0000-00-00 00.00.00");
}

struct PruneCase {
  const char* name;
  std::vector<std::string> names;
  std::string current;
  std::vector<std::string> removed;  // in any order
};

TEST(BackupPruningTest, TheNewestRunsStayAndNothingElseIsEverChosen) {
  const std::string a = "1.0 to 2.0 2026-12-14 09.05.07";
  const std::string b = "1.0 to 2.0 2026-12-14 09.05.07 (2)";
  const std::string c = "1.0 to 2.0 2026-12-14 09.05.07 (10)";
  const std::string d = "2.0 to 3.0 2026-12-15 08.00.00";
  const std::string e = "2.0 to 3.0 2027-01-01 00.00.00";
  const std::vector<PruneCase> cases = {
      {"three or fewer", {a, b, c}, c, {}},
      {"the oldest of four", {d, a, e, b}, e, {a}},
      {"by time, not by version", {e, d, c, b, a}, e, {a, b}},
      {"(10) after (2) after none", {a, c, b, d}, d, {a}},
      {"the current run stays whatever its time", {d, e, c, a}, a, {c}},
      {"no current run among them", {a, b, c, d}, "gone", {a}},
      {"anything else stays",
       {a, b, c, d, e, ".", "..", "notes", "1.0 to 2.0", "1.0 to 2.0 2026-12-14 09-05-07",
        "1.0 2026-12-14 09.05.07", "2026-12-14 09.05.07", "1.0 to 2.0 2026-12-14 09.05.07 (x)",
        "1.0 to 2.0 2026-12-14 09.05.07 ()", "1.0 to 2.0 2026-12-14 09.05.07(2)"},
       e,
       {a, b}},
      {"keep none but the current", {a, b}, b, {a}},
  };
  for (const auto& c : cases) {
    const std::size_t keep = std::string(c.name) == "keep none but the current" ? 1 : kBackupsKept;
    std::vector<std::string> removed = BackupsToRemove(c.names, c.current, keep);
    std::vector<std::string> expected = c.removed;
    std::sort(removed.begin(), removed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected) << c.name;
  }
}

class NoQuestionsHost : public IApplyHost {
 public:
  bool AskOverwrite(const std::string&) override { return true; }
  bool AskDeleteReadOnly(const std::string&) override { return true; }
  InUseAnswer FileInUse(const std::string&) override { return InUseAnswer::kCancel; }
  bool RegisterServer(const std::string&, bool registering, std::string& failure) override {
    failure = "refused by the test";
    return !registering;
  }
  // The journal as it stands before the last item: it names every copy taken.
  void Progress(std::size_t index, std::size_t count, const PatcherItemRecord&) override {
    if (index + 1 == count) journal = platform::ReadWholeFile(journalFile).value_or("");
  }
  std::string journalFile;
  std::string journal;
};

// An update of "Demo: App" from 1.0 to 2.0 that changes a.txt, removes
// b.txt and adds c.txt, applied again and again to fresh copies of the old
// version with backups below root().
class BackupRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const test::FileTree oldTree = {{"a.txt", "old a"}, {"b.txt", "b to remove"}};
    ASSERT_TRUE(test::WriteFileTree(dir_.File("old"), oldTree));
    ASSERT_TRUE(test::WriteFileTree(dir_.File("new"), {{"a.txt", "new a"}, {"c.txt", "c"}}));
    set_.ApplicationName = "Demo: App";
    set_.OldVersionName = "1.0";
    set_.NewVersionName = "2.0";
    const std::string oldRoot = platform::FromNativePath(dir_.File("old"));
    const std::string newRoot = platform::FromNativePath(dir_.File("new"));
    test::AddItem(set_, kActionUpdate, "{app}", "a.txt", oldRoot + "\\a.txt", newRoot + "\\a.txt");
    test::AddItem(set_, kActionRemove, "{app}", "b.txt", "", "");
    test::AddItem(set_, kActionAdd, "{app}", "c.txt", "", newRoot + "\\c.txt");
    ASSERT_TRUE(platform::CreateFolders(dir_.File("work")));
    test::WriteTestPatcher(set_, dir_.File("work"), dir_.File("patcher.exe"));
    data_ = ReadPatcherFile(dir_.File("patcher.exe"));
  }

  std::string Root() const { return platform::FromNativePath(dir_.File("backups")); }
  std::string AppBackups() const { return Root() + "\\Demo_ App"; }

  // A fresh installation of the old version, updated; the log is log<run>.txt.
  ApplyResult Run(const std::string& root, bool failing = false,
                  const test::FileTree& installed = {{"a.txt", "old a"},
                                                     {"b.txt", "b to remove"}}) {
    const std::string app = dir_.File("app" + std::to_string(++runs_));
    EXPECT_TRUE(test::WriteFileTree(app, installed));
    ApplyOptions options;
    options.folders = {{"{app}", app}};
    options.createBackups = true;
    options.backupRoot = root;
    options.logFile = Log();
    host_.journalFile =
        app + "/" + std::string(kJournalFolderName) + "/" + std::string(kJournalFileName);
    // A registration of the added file that fails fails the last item: a rollback.
    PatcherData data = data_;
    for (auto& item : data.items) {
      if (failing && item.Name == "c.txt") item.RegisterServer = kRegisterAfterCopy;
    }
    auto patcher = platform::FileSource::Open(dir_.File("patcher.exe"));
    return ApplyPatcher(*patcher, data, options, host_);
  }
  std::string Log() const { return dir_.File("log" + std::to_string(runs_) + ".txt"); }
  std::string LogText() const { return platform::ReadWholeFile(Log()).value_or(""); }

  // The names of the folders in the application's backups folder.
  std::vector<std::string> Runs() const {
    std::vector<std::string> names;
    for (const auto& entry : platform::ListDirectory(AppBackups(), "*")) {
      if (entry.isDirectory && entry.name != "." && entry.name != "..") {
        names.push_back(entry.name);
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string NameOf(const std::string& folder) {
    return folder.substr(folder.find_last_of('\\') + 1);
  }

  test::TempDir dir_;
  CPatchSet set_;
  PatcherData data_;
  NoQuestionsHost host_;
  int runs_ = 0;
};

TEST_F(BackupRunsTest, ASuccessfulRunKeepsItsCopiesInAFolderOfItsOwnBelowTheApplication) {
  const ApplyResult result = Run(Root());
  ASSERT_EQ(result.status, PatcherExitCode::kSuccess) << result.message;
  const std::string folder = result.backupFolder;
  ASSERT_EQ(folder.rfind(AppBackups() + "\\1.0 to 2.0 ", 0), 0u) << folder;
  EXPECT_EQ(Runs(), std::vector<std::string>{NameOf(folder)});
  EXPECT_EQ(platform::ReadWholeFile(folder + "\\app\\a.txt"), "old a");
  EXPECT_EQ(platform::ReadWholeFile(folder + "\\app\\b.txt"), "b to remove");
  EXPECT_NE(LogText().find("Backup copies are in " + platform::ToNativePath(folder)),
            std::string::npos)
      << LogText();
  // The journal names the copies where they are kept, so that a restore
  // after an interruption finds them there.
  EXPECT_NE(host_.journal.find(folder + "\\app\\a.txt"), std::string::npos) << host_.journal;
  EXPECT_NE(host_.journal.find(folder + "\\app\\b.txt"), std::string::npos) << host_.journal;
}

TEST_F(BackupRunsTest, AFourthRunRemovesTheOldestAndAFailedRunRemovesNothing) {
  // What else is there stays: a folder of the user's, a name that only looks
  // like a run's, and another application's runs.
  ASSERT_TRUE(platform::CreateFolders(AppBackups() + "\\notes"));
  ASSERT_TRUE(platform::CreateFolders(AppBackups() + "\\1.0 to 2.0"));
  const std::string other = Root() + "\\Other\\1.0 to 2.0 2001-01-01 00.00.00";
  ASSERT_TRUE(platform::CreateFolders(other));
  std::vector<std::string> folders;
  for (int run = 0; run < 3; ++run) {
    const ApplyResult result = Run(Root());
    ASSERT_EQ(result.status, PatcherExitCode::kSuccess) << result.message;
    folders.push_back(result.backupFolder);
  }
  std::vector<std::string> expected = {"1.0 to 2.0", "notes"};
  for (const auto& folder : folders) expected.push_back(NameOf(folder));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Runs(), expected);

  const ApplyResult fourth = Run(Root());
  ASSERT_EQ(fourth.status, PatcherExitCode::kSuccess) << fourth.message;
  expected.erase(std::find(expected.begin(), expected.end(), NameOf(folders[0])));
  expected.push_back(NameOf(fourth.backupFolder));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Runs(), expected);
  EXPECT_NE(LogText().find("Removed the older backup " + platform::ToNativePath(folders[0])),
            std::string::npos)
      << LogText();
  EXPECT_TRUE(platform::FolderExists(other));

  const ApplyResult failed = Run(Root(), true);
  ASSERT_EQ(failed.status, PatcherExitCode::kRolledBack) << failed.message;
  EXPECT_TRUE(failed.rolledBack);
  // Its own copies stay with the others: nothing is removed after a failure.
  ASSERT_FALSE(failed.backupFolder.empty());
  expected.push_back(NameOf(failed.backupFolder));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Runs(), expected);
  EXPECT_EQ(LogText().find("Removed the older backup"), std::string::npos) << LogText();
}

TEST_F(BackupRunsTest, ABackupRootThatCannotBeMadeTurnsBackupsOffAndTheUpdateGoesOn) {
  ASSERT_TRUE(platform::WriteWholeFile(dir_.File("a file"), "not a folder"));
  const std::string root = platform::FromNativePath(dir_.File("a file")) + "\\Backups";
  const ApplyResult result = Run(root);
  EXPECT_EQ(result.status, PatcherExitCode::kSuccess) << result.message;
  EXPECT_EQ(result.backupFolder, "");
  EXPECT_EQ(platform::ReadWholeFile(dir_.File("app1/a.txt")), "new a");
  EXPECT_FALSE(platform::FileExists(dir_.File("app1/b.txt")));
  EXPECT_NE(LogText().find("Backup copies are off for this run: The folder " +
                           platform::ToNativePath(root)),
            std::string::npos)
      << LogText();
  // The journal kept its own copies instead, and removed them at the end.
  EXPECT_FALSE(platform::FolderExists(dir_.File("app1/" + std::string(kJournalFolderName))));
}

TEST_F(BackupRunsTest, ARunThatCopiesNothingLeavesNoFolder) {
  // a.txt is new already and b.txt gone: only c.txt is added, over nothing.
  const ApplyResult result = Run(Root(), false, {{"a.txt", "new a"}});
  EXPECT_EQ(result.status, PatcherExitCode::kSuccess) << result.message;
  EXPECT_EQ(result.backupFolder, "");
  EXPECT_EQ(platform::ReadWholeFile(dir_.File("app1/c.txt")), "c");
  EXPECT_FALSE(platform::FolderExists(AppBackups()));
}

}  // namespace
}  // namespace mw
