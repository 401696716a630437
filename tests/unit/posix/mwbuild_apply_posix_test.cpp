// mwbuild info and apply on patchers made from the demo application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/patch_item.h"
#include "platform/file_system.h"
#include "support/demo_update.h"
#include "support/temp_dir.h"
#include "unit/posix/mwbuild_runner.h"

namespace mw {
namespace {

using test::Quoted;

// Each test gets a temporary folder holding the old and new demo trees, a work folder for compiled
// item data, and a patch set of four items: two updates, one add and one remove. A test may change
// set_ before it calls WritePatcher, which builds the patcher from set_ as it is at that moment.
class MwbuildApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteFileTree(Old(), test::DemoOldTree()));
    ASSERT_TRUE(test::WriteFileTree(New(), test::DemoNewTree()));
    ASSERT_TRUE(platform::CreateFolders(dir_.File("work")));
    set_.ApplicationName = "Demo";
    set_.OldVersionName = "1.0";
    set_.NewVersionName = "2.0";
    // Backups and the log are off so that the output and the folder match the plain expectations;
    // the backup test turns backups back on.
    set_.CreateBackupsCheckboxSet = false;
    set_.CreateLogCheckboxSet = false;
    // Target folders are written with Windows backslashes after the {app} token, while source
    // paths use this system's form.
    test::AddItem(set_, kActionUpdate, "{app}", "app.exe", Old() + "/app.exe", New() + "/app.exe");
    test::AddItem(set_, kActionUpdate, "{app}\\bin", "core.dll", Old() + "/bin/core.dll",
                  New() + "/bin/core.dll");
    test::AddItem(set_, kActionAdd, "{app}\\docs", "notes.txt", "", New() + "/docs/notes.txt");
    // A remove item needs neither an old nor a new file.
    test::AddItem(set_, kActionRemove, "{app}", "legacy.txt", "", "");
  }

  std::string Old() const { return dir_.File("old"); }
  std::string New() const { return dir_.File("new"); }
  std::string Patcher() const { return dir_.File("demo.exe"); }
  // The compiled item data is left in work, which the info test reads back for the expected sizes
  // ("item0.ptc" and so on).
  void WritePatcher() { test::WriteTestPatcher(set_, dir_.File("work"), Patcher()); }

  // A fresh copy of the old version to update.
  std::string Target(const std::string& name) {
    const std::string target = dir_.File(name);
    EXPECT_TRUE(test::WriteFileTree(target, test::DemoOldTree()));
    return target;
  }

  // `more` is appended after the {app} mapping, for example another --folder or --yes.
  test::MwbuildResult Apply(const std::string& patcher, const std::string& target,
                            const std::string& more = "") {
    return mwbuild_.Run("apply " + Quoted(patcher) + " --folder " + Quoted("{app}=" + target) +
                        " " + more);
  }

  test::TempDir dir_;
  test::MwbuildRunner mwbuild_;
  CPatchSet set_;
};

TEST_F(MwbuildApplyTest, InfoShowsTheHeaderAndTheItems) {
  set_.ReadmeFile = dir_.File("readme.txt");
  ASSERT_TRUE(platform::WriteWholeFile(set_.ReadmeFile, "Demo 2.0\r\nFaster.\r\n"));
  WritePatcher();
  const test::MwbuildResult result = mwbuild_.Run("info " + Quoted(Patcher()));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // The sizes of the data are those of the compiler's output for the pairs.
  const auto dataSize = [&](const std::string& name) {
    return std::to_string(*platform::FileSize(dir_.File("work/" + name)));
  };
  const std::string expectedStart = "Patcher:         " + Patcher() +
                                    "\n"
                                    "Runtime:         ";
  // rfind at position 0 checks that the output starts with this text; the runtime size that
  // follows is not fixed, so it is not compared.
  ASSERT_EQ(result.out.rfind(expectedStart, 0), 0u) << result.out;
  const std::size_t afterRuntime = result.out.find(" bytes\nChecksum:        0x");
  ASSERT_NE(afterRuntime, std::string::npos) << result.out;
  const std::size_t afterChecksum = result.out.find(" (verified)\n", afterRuntime);
  // The text searched for at afterRuntime is 26 characters long: " bytes\n" (7), the padded label
  // (17) and "0x" (2). Adding 34 therefore requires exactly 8 hex digits of checksum before "
  // (verified)".
  ASSERT_EQ(afterChecksum, afterRuntime + 34) << result.out;
  EXPECT_EQ(result.out.substr(afterChecksum),
            " (verified)\n"
            "Application:     Demo\n"
            "Old version:     1.0\n"
            "New version:     2.0\n"
            "Default folder:  {programfiles}\\Untitled\n"
            "Partial update:  not allowed\n"
            "Asks for folder: no\n"
            "Backups:         off\n"
            "Log:             off\n"
            "Read-only files: asked\n"
            "Description:     17 characters\n"
            "  | Demo 2.0\n"
            "  | Faster.\n"
            "Items:           4\n"
            "  1  update   {app}\\app.exe  " +
                dataSize("item0.ptc") +
                " bytes\n"
                "  2  update   {app}\\bin\\core.dll  " +
                dataSize("item1.ptc") +
                " bytes\n"
                "  3  add      {app}\\docs\\notes.txt  " +
                dataSize("item2.ptc") +
                " bytes\n"
                "  4  remove   {app}\\legacy.txt\n");
}

TEST_F(MwbuildApplyTest, ApplyTurnsTheOldVersionIntoTheNewOne) {
  WritePatcher();
  const std::string target = Target("installed");
  const test::MwbuildResult result = Apply(Patcher(), target);
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  // Matching the new tree means app.exe and core.dll were updated, notes.txt was added and
  // legacy.txt was removed.
  EXPECT_EQ(test::ReadFileTree(target), test::DemoNewTree());
  // Paths as this system writes them.
  EXPECT_EQ(result.out,
            "Updating Demo from 1.0 to 2.0 (4 items)\n"
            "  done             " +
                target +
                "/app.exe: Written.\n"
                "  done             " +
                target +
                "/bin/core.dll: Written.\n"
                "  done             " +
                target +
                "/docs/notes.txt: Written.\n"
                "  done             " +
                target +
                "/legacy.txt: Removed.\n"
                "The update was applied.\n");
  // A second run finds everything current and changes nothing.
  const test::MwbuildResult again = Apply(Patcher(), target);
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  // The second run reports each file as already current instead of writing it.
  EXPECT_NE(again.out.find("  already current  " + target + "/app.exe"), std::string::npos)
      << again.out;
  EXPECT_EQ(test::ReadFileTree(target), test::DemoNewTree());
}

// On Linux the backups go below XDG_DATA_HOME, one folder per application
// and run, named on the last lines.
TEST_F(MwbuildApplyTest, BackupsGoBelowTheUsersDataFolder) {
  set_.CreateBackupsCheckboxSet = true;
  WritePatcher();
  const std::string target = Target("installed");
  const test::MwbuildResult result = Apply(Patcher(), target);
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  // One folder per application name sits below the runner's backups folder.
  const std::string home = mwbuild_.BackupsFolder() + "/Demo";
  std::vector<std::string> runs;
  // "." and ".." are skipped in case the listing includes them, so only the run folders are
  // counted.
  for (const auto& entry : platform::ListDirectory(home, "*")) {
    if (entry.isDirectory && entry.name != "." && entry.name != "..") runs.push_back(entry.name);
  }
  ASSERT_EQ(runs.size(), 1u) << result.out;
  // The run folder name starts with the old and new version names; only this prefix is checked,
  // since the rest is not fixed.
  EXPECT_TRUE(runs[0].starts_with("1.0 to 2.0 ")) << runs[0];
  const std::string folder = home + "/" + runs[0];
  EXPECT_NE(result.out.find("Backup copies: " + folder + "\n"), std::string::npos) << result.out;
  // legacy.txt is removed by the update, so finding its old contents under app/ shows that a
  // backup was taken before the removal.
  EXPECT_EQ(platform::ReadWholeFile(folder + "/app/legacy.txt"),
            test::DemoOldTree().at("legacy.txt"));
}

TEST_F(MwbuildApplyTest, RefusedInputChangesNothing) {
  WritePatcher();
  const std::string good = *platform::ReadWholeFile(Patcher());
  const auto variant = [&](const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(platform::WriteWholeFile(dir_.File(name), bytes));
    return dir_.File(name);
  };
  // A bit of the add item's data, which the last record (51 bytes) follows.
  std::string flipped = good;
  // Flips the lowest bit of the byte 60 from the end. With the last record being 51 bytes, that
  // byte lies 9 bytes before the record, inside the add item's data, where the checksum must catch
  // it.
  flipped[flipped.size() - 60] ^= 0x01;
  // Dropping the last 7 bytes leaves the file ending inside its final record.
  const std::string cut = variant("cut.exe", good.substr(0, good.size() - 7));
  const std::string damaged = variant("damaged.exe", flipped);
  const std::string text = variant("text.exe", "not a program\r\n");

  struct Case {
    std::string name;
    std::string arguments;  // after "apply"
    // Compared as a prefix, so the cases whose reason text varies fix only "refused <path>: ".
    std::string error;      // the start of what is said on the error stream
  };
  const std::string target = Target("installed");
  const std::string folder = " --folder " + Quoted("{app}=" + target);
  const Case cases[] = {
      {"cut", Quoted(cut) + folder,
       "mwbuild: refused " + cut + ": The update data is cut short: the file ends inside "},
      {"damaged", Quoted(damaged) + folder,
       "mwbuild: refused " + damaged +
           ": The update data is damaged: its checksum does not "
           "match.\n"},
      {"not a patcher", Quoted(text) + folder, "mwbuild: refused " + text + ": "},
      {"missing patcher", Quoted(dir_.File("none.exe")) + folder,
       "mwbuild: refused " + dir_.File("none.exe") + ": "},
      {"missing folder", Quoted(Patcher()) + " --folder " + Quoted("{app}=" + dir_.File("none")),
       "mwbuild: refused: the folder " + dir_.File("none") + " given for {app} does not exist\n"},
  };
  // Every case uses the same target, which must stay the old tree, and nothing may be written to
  // standard output.
  for (const auto& c : cases) {
    const test::MwbuildResult result = mwbuild_.Run("apply " + c.arguments);
    EXPECT_EQ(result.exitCode, 1) << c.name << "\n" << result.err;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_EQ(result.err.rfind(c.error, 0), 0u) << c.name << "\n" << result.err;
    EXPECT_EQ(test::ReadFileTree(target), test::DemoOldTree()) << c.name;
  }
  // info refuses the same damaged patchers.
  for (const std::string& patcher : {cut, damaged, text}) {
    const test::MwbuildResult result = mwbuild_.Run("info " + Quoted(patcher));
    EXPECT_EQ(result.exitCode, 1) << patcher;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("mwbuild: refused " + patcher + ": ", 0), 0u) << result.err;
  }
}

TEST_F(MwbuildApplyTest, WrongOldFilesOrAnUnmappedTokenRefuseTheWholeUpdate) {
  // Adds an item under {sys}, a token that the first apply maps to no folder.
  test::AddItem(set_, kActionAdd, "{sys}", "helper.dll", "", New() + "/app.exe");
  WritePatcher();
  const std::string target = Target("installed");
  test::MwbuildResult result = Apply(Patcher(), target);
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  // The unmapped token is named on standard output, and even the {app} items are left undone.
  EXPECT_NE(result.out.find("{sys}"), std::string::npos) << result.out;
  EXPECT_EQ(test::ReadFileTree(target), test::DemoOldTree());

  const std::string system = dir_.File("system");
  ASSERT_TRUE(platform::CreateFolders(system));
  test::FileTree changed = test::DemoOldTree();
  // The appended bytes make core.dll match neither version. With {sys} now mapped, the refusal can
  // come only from this file.
  changed["bin\\core.dll"] += "local change";
  ASSERT_TRUE(test::WriteFileTree(target, changed));
  result = Apply(Patcher(), target, "--folder " + Quoted("{sys}=" + system));
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_EQ(test::ReadFileTree(target), changed);
  // The add into {sys} must not happen either: none of the items is written.
  EXPECT_EQ(test::ReadFileTree(system), test::FileTree{});
}

TEST_F(MwbuildApplyTest, AnExistingFileIsKeptUnlessYesIsGiven) {
  WritePatcher();
  struct Case {
    const char* options;
    int exitCode;
    const char* answer;
    bool overwritten;
  };
  // Without --yes the existing file is kept and the run ends with exit code 3, while the other
  // items are still applied, as the app.exe check shows.
  const Case cases[] = {
      {"", 3, "Overwrite it? No (the safe answer; --yes says yes)\n", false},
      {"--yes", 0, "Overwrite it? Yes (--yes)\n", true},
  };
  for (const auto& c : cases) {
    // Each case gets its own target, named "installed" or "installed--yes".
    const std::string target = Target(std::string("installed") + c.options);
    ASSERT_TRUE(platform::CreateFolders(target + "/docs"));
    ASSERT_TRUE(platform::WriteWholeFile(target + "/docs/notes.txt", "my own notes"));
    const test::MwbuildResult result = Apply(Patcher(), target, c.options);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.options << "\n" << result.out << result.err;
    const std::string question = "'" + target + "/docs/notes.txt' exists already. " + c.answer;
    EXPECT_NE(result.out.find(question), std::string::npos) << result.out;
    EXPECT_EQ(*platform::ReadWholeFile(target + "/docs/notes.txt"),
              c.overwritten ? "Release notes\r\n" : "my own notes")
        << c.options;
    EXPECT_EQ(*platform::ReadWholeFile(target + "/app.exe"), test::DemoNewTree()["app.exe"]);
  }
}

TEST_F(MwbuildApplyTest, RegistrationIsRefusedWhereThereIsNoCom) {
  // Item(1) is the core.dll update; asking for re-registration needs COM, which this system lacks.
  set_.Items.Item(1)->RegisterServer = kReregister;
  WritePatcher();
  const std::string target = Target("installed");
  const test::MwbuildResult result = Apply(Patcher(), target);
  // Exit code 2 with the target unchanged: the refusal comes before any file is touched.
  EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
  EXPECT_NE(result.out.find("is only possible on Windows"), std::string::npos) << result.out;
  EXPECT_EQ(test::ReadFileTree(target), test::DemoOldTree());
}

}  // namespace
}  // namespace mw
