// mwbuild compare, and compare followed by a patcher and mwbuild apply.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/model/patch_set.h"
#include "platform/file_system.h"
#include "support/corpus.h"
#include "support/demo_update.h"
#include "support/runtimes.h"
#include "support/temp_dir.h"
#include "unit/posix/interrupted_apply.h"
#include "unit/posix/mwbuild_runner.h"

namespace mw {
namespace {

using test::Quoted;

class MwbuildCompareTest : public ::testing::Test {
 protected:
  // ASSERT inside SetUp stops the test before its body runs. The sets folder gives the output file
  // a folder to land in, and it also serves as a folder with no files for the refusal test.
  void SetUp() override {
    ASSERT_TRUE(test::WriteFileTree(Old(), test::DemoOldTree()));
    ASSERT_TRUE(test::WriteFileTree(New(), test::DemoNewTree()));
    ASSERT_TRUE(platform::CreateFolders(dir_.File("sets")));
  }

  std::string Old() const { return dir_.File("old"); }
  std::string New() const { return dir_.File("new"); }
  std::string Set() const { return dir_.File("sets/demo.pts"); }

  // Paths go through Quoted. The extra options in more are appended as written, with their own
  // quoting, as in the '{app}\\Tool' case.
  test::MwbuildResult Compare(const std::string& oldFolder, const std::string& newFolder,
                              const std::string& more = "") {
    return mwbuild_.Run("compare " + Quoted(oldFolder) + " " + Quoted(newFolder) + " --output " +
                        Quoted(Set()) + " " + more);
  }

  // Applies a patcher made from the patch set to a copy of `oldFolder` and
  // returns the resulting tree.
  test::FileTree PatchACopy(const std::string& oldFolder) {
    // This set is read again from the file that Compare wrote. It is used only by
    // WriteTestPatcher, but the load is checked on both paths.
    CPatchSet set;
    // FromNativePath turns the POSIX path into the form the patch-set model keeps, which joins
    // parts with backslashes, as the OldFilename check in DestinationFilterAndSubfolders shows.
    set.PathFileName = platform::FromNativePath(Set());
    EXPECT_TRUE(set.LoadFromFile());
    const std::string work = dir_.File("work");
    EXPECT_TRUE(platform::CreateFolders(work));
    // patcher.exe comes from mwbuild build when the patcher runtimes are present, and otherwise
    // from WriteTestPatcher, using work as its scratch folder. Either way apply below runs the
    // same file path.
    if (test::CarriesPatcherRuntimes()) {
      // The patcher as a build server makes it.
      const test::MwbuildResult built =
          mwbuild_.Run("build " + Quoted(Set()) + " --output " + Quoted(dir_.File("patcher.exe")));
      EXPECT_EQ(built.exitCode, 0) << built.out << built.err;
    } else {
      test::WriteTestPatcher(set, work, dir_.File("patcher.exe"));
    }
    const std::string target = dir_.File("installed");
    // Apply works on a copy, so oldFolder itself is never changed. This matters when oldFolder is
    // the shared corpus tree, and it lets the caller snapshot it afterwards.
    EXPECT_TRUE(test::WriteFileTree(target, test::ReadFileTree(oldFolder)));
    // {app} is mapped to the copy. A nonzero exit is reported, but the tree is still returned so
    // the caller's comparison shows what went wrong.
    const test::MwbuildResult result =
        mwbuild_.Run("apply " + Quoted(dir_.File("patcher.exe")) + " --folder " +
                     Quoted("{app}=" + target) + " --no-backup");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    return test::ReadFileTree(target);
  }

  // Every path in the fixture comes from dir_.File, so each test works in its own temporary
  // folder.
  test::TempDir dir_;
  test::MwbuildRunner mwbuild_;
};

TEST_F(MwbuildCompareTest, WritesASetWithPathsRelativeToIt) {
  const test::MwbuildResult result = Compare(Old(), New());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Paths as this system writes them.
  const std::string low = Old();
  const std::string high = New();
  EXPECT_EQ(result.out,
            "Adding patch items...\n"
            // A folder's own files come before its subfolders'.
            "Added an 'update file' patch item for file pair '" +
                low + "/app.exe' and '" + high +
                "/app.exe'\n"
                "Added a 'remove file' patch item for '" +
                low +
                "/legacy.txt'\n"
                "Added an 'update file' patch item for file pair '" +
                low + "/bin/core.dll' and '" + high +
                "/bin/core.dll'\n"
                "Identical files '" +
                low + "/bin/same.dat' and '" + high +
                "/bin/same.dat', skipping\n"
                "Added an 'add file' patch item for '" +
                high +
                "/docs/notes.txt'\n"
                "Finished adding patch items.\n"
                "Wrote 4 patch items to " +
                Set() + "\n");
  const std::string text = *platform::ReadWholeFile(Set());
  // Only the [List] section is compared in full. Items are numbered from 1. Matched against the
  // messages above, Action 3 is an update, 2 a remove and 1 an add. A remove carries neither Old
  // nor New, an add has only New, and Dest is {app} followed by the file's subfolder.
  const std::string list = text.substr(text.find("[List]"));
  EXPECT_EQ(list,
            "[List]\r\n"
            "List item count=4\r\n"
            "1=Action:3|Name:app.exe|Old:..\\old\\app.exe|New:..\\new\\app.exe|Dest:{app}|Reg:0|"
            "Force:0\r\n"
            "2=Action:2|Name:legacy.txt|Old:|New:|Dest:{app}|Reg:0|Force:0\r\n"
            "3=Action:3|Name:core.dll|Old:..\\old\\bin\\core.dll|New:..\\new\\bin\\core.dll|"
            "Dest:{app}\\bin|Reg:0|Force:0\r\n"
            "4=Action:1|Name:notes.txt|Old:|New:..\\new\\docs\\notes.txt|Dest:{app}\\docs|Reg:0|"
            "Force:0\r\n");
  // The patcher name follows the set's name: demo.pts gives demo.exe.
  EXPECT_NE(text.find("\r\nOutputFile=demo.exe\r\n"), std::string::npos) << text;
}

TEST_F(MwbuildCompareTest, DestinationFilterAndSubfolders) {
  // --no-subfolders limits the comparison to the top level of both folders. Of app.exe and
  // legacy.txt there, only app.exe passes the filter, so exactly one item remains, placed in the
  // given destination.
  const test::MwbuildResult result =
      Compare(Old(), New(), "--dest '{app}\\Tool' --filter '*.exe;*.dll' --no-subfolders");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // legacy.txt in the old folder; the subfolders are not looked at.
  EXPECT_NE(result.out.find("The filter \"*.exe;*.dll\" left out 1 file: legacy.txt\n"),
            std::string::npos)
      << result.out;
  CPatchSet set;
  set.PathFileName = platform::FromNativePath(Set());
  ASSERT_TRUE(set.LoadFromFile());
  // Items.Item takes the same 1-based number as the [List] lines.
  ASSERT_EQ(set.Items.Count(), 1);
  EXPECT_EQ(set.Items.Item(1)->Name, "app.exe");
  EXPECT_EQ(set.Items.Item(1)->Path, "{app}\\Tool");
  // The loaded OldFilename is the full path of the file, while the text on disk holds it relative
  // to the set's folder. Loading resolves ..\old\app.exe against sets/.
  EXPECT_EQ(set.Items.Item(1)->OldFilename, platform::FromNativePath(Old()) + "\\app.exe");
}

TEST_F(MwbuildCompareTest, RefusedInputWritesNoSet) {
  struct Case {
    std::string name;
    std::string oldFolder, newFolder;
    std::string error;
  };
  // copy holds exactly the old tree, so comparing old with copy finds only identical pairs.
  ASSERT_TRUE(test::WriteFileTree(dir_.File("copy"), test::DemoOldTree()));
  const Case cases[] = {
      {"missing old", dir_.File("none"), New(),
       "mwbuild: refused: the folder " + dir_.File("none") + " does not exist\n"},
      {"missing new", Old(), dir_.File("none"),
       "mwbuild: refused: the folder " + dir_.File("none") + " does not exist\n"},
      {"identical", Old(), dir_.File("copy"),
       "mwbuild: refused: All the file pairs in the specified folders are identical. No patch "
       "set was written.\n"},
      {"empty", dir_.File("sets"), dir_.File("sets"),
       "mwbuild: refused: There are no files in the specified folder. No patch set was "
       "written.\n"},
  };
  for (const auto& c : cases) {
    const test::MwbuildResult result = Compare(c.oldFolder, c.newFolder);
    EXPECT_EQ(result.exitCode, 1) << c.name;
    EXPECT_EQ(result.err, c.error) << c.name;
    // Each refusal is checked for a missing set file, so a refused compare must not leave even a
    // partly written file at the output path.
    EXPECT_FALSE(platform::FileExists(Set())) << c.name;
  }
}

TEST_F(MwbuildCompareTest, AnExistingSetIsKeptUnlessYesIsGiven) {
  ASSERT_TRUE(platform::WriteWholeFile(Set(), "mine"));
  // Without --yes, the existing file leads to exit 1 and stays exactly as it was.
  test::MwbuildResult result = Compare(Old(), New());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "mwbuild: refused: " + Set() + " exists already and is kept (--yes replaces it)\n");
  EXPECT_EQ(*platform::ReadWholeFile(Set()), "mine");
  // The same compare is run again with --yes.
  result = Compare(Old(), New(), "--yes");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Replaced as a whole: nothing of the former file is left in it.
  EXPECT_EQ(platform::ReadWholeFile(Set())->rfind("[General]\r\n", 0), 0u);
}

// Every file by default, names without a dot too; a filter says what it left out.
TEST_F(MwbuildCompareTest, TheDefaultTakesEveryFileAndAFilterCountsWhatItLeftOut) {
  // These files are written into the folders SetUp already filled. The demo files all contain a
  // dot, so only the names written here are affected by the '*.*' filter below.
  ASSERT_TRUE(test::WriteFileTree(Old(), {{"README", "old"}, {"bin\\tool", "t1"}, {"a.txt", "1"}}));
  ASSERT_TRUE(test::WriteFileTree(New(), {{"README", "new"},
                                          {"bin\\tool", "t2"},
                                          {"a.txt", "2"},
                                          {"LICENSE", "l"},
                                          {"b", "b"},
                                          {"c", "c"},
                                          {"d", "d"},
                                          {"e", "e"}}));
  test::MwbuildResult result = Compare(Old(), New());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // With no --filter, no file is dropped, so no "left out" line is printed.
  EXPECT_EQ(result.out.find("left out"), std::string::npos) << result.out;
  CPatchSet set;
  set.PathFileName = platform::FromNativePath(Set());
  ASSERT_TRUE(set.LoadFromFile());
  bool sawReadme = false;
  for (const auto& item : set.Items) sawReadme |= item->Name == "README";
  EXPECT_TRUE(sawReadme);

  // --yes is needed because the first compare in this test already wrote Set().
  result = Compare(Old(), New(), "--filter '*.*' --yes");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Counted once per path over both folders; the first five named.
  EXPECT_NE(result.out.find("\nThe filter \"*.*\" left out 7 files: README, bin/tool, b, c, d, "
                            "...\n"),
            std::string::npos)
      << result.out;
}

TEST_F(MwbuildCompareTest, CompareThenApplyTurnsOldIntoNew) {
  // The round trip covers every action: the patched copy of the old demo tree must equal the new
  // demo tree exactly.
  ASSERT_EQ(Compare(Old(), New()).exitCode, 0);
  EXPECT_EQ(PatchACopy(Old()), test::DemoNewTree());
}

// A real application's tree from the shared corpus.
TEST_F(MwbuildCompareTest, CompareThenApplyOnTheCorpusTree) {
  const std::string oldFolder = test::CorpusPath("tree-nodepty\\old");
  const std::string newFolder = test::CorpusPath("tree-nodepty\\new");
  // The test skips rather than fails when the shared corpus is absent.
  if (!platform::FolderExists(oldFolder)) GTEST_SKIP() << "no corpus at " << oldFolder;
#ifdef __SANITIZE_ADDRESS__
  // Diffing its megabytes takes minutes under the sanitizers; the plain
  // build runs it, and the demo tree above covers the same path here.
  GTEST_SKIP() << "too slow under AddressSanitizer";
#endif
  const test::MwbuildResult result = Compare(oldFolder, newFolder);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(PatchACopy(oldFolder) == test::ReadFileTree(newFolder));
  // Folders too: the folders of the removed version are gone, nothing is left over.
  const std::string installed = dir_.File("installed");
  EXPECT_EQ(
      test::SnapshotDifferences(test::SnapshotFolder(installed), test::SnapshotFolder(newFolder)),
      "");

  // Killed at a few points of its journal: the restore alone gives the old
  // tree byte for byte, the next run the new one.
  const test::FolderSnapshot oldTree = test::SnapshotFolder(oldFolder);
  const test::FolderSnapshot newTree = test::SnapshotFolder(newFolder);
  // The killed run is passed as a whole command line. env sets XDG_CONFIG_HOME and XDG_STATE_HOME
  // to folders inside the temporary folder, then runs the mwbuild at MW_MWBUILD_PATH.
  const std::string env = "env XDG_CONFIG_HOME=" + Quoted(dir_.File("config")) +
                          " XDG_STATE_HOME=" + Quoted(dir_.File("state")) + " " +
                          Quoted(MW_MWBUILD_PATH) + " ";
  const std::string folder = " --folder " + Quoted("{app}=" + installed);
  for (const std::size_t line : {2, 9, 30}) {
    SCOPED_TRACE("killed at journal line " + std::to_string(line));
    // The previous pass left installed at the new tree, so each pass first sets it back to the old
    // one.
    test::ResetFolder(installed, oldFolder);
    const bool killed = test::RunAndKillAtJournalLine(
        env + "apply " + Quoted(dir_.File("patcher.exe")) + folder + " --no-backup",
        test::JournalOf(installed), line);
    if (killed) {
      // restore is given only the folder and no patcher.
      const test::MwbuildResult restored = mwbuild_.Run("restore" + folder);
      EXPECT_EQ(restored.exitCode, 0) << restored.out << restored.err;
      EXPECT_EQ(test::SnapshotDifferences(test::SnapshotFolder(installed), oldTree), "");
    }
    const test::MwbuildResult applied =
        mwbuild_.Run("apply " + Quoted(dir_.File("patcher.exe")) + folder + " --no-backup");
    EXPECT_EQ(applied.exitCode, 0) << applied.out << applied.err;
    EXPECT_EQ(test::SnapshotDifferences(test::SnapshotFolder(installed), newTree), "");
  }
}

// Three old versions of a small tree and the new one: one set for all of
// them, named after their folders, whose items name each version's old file.
class MwbuildCompareVersionsTest : public ::testing::Test {
 protected:
  // 2.1, 2.2 and 2.3 are the old versions and 2.4 is the new one. app.exe differs in each. 2.2's
  // lib.dll already matches 2.4's. same.txt matches in 2.1 but is absent from 2.2 and 2.3. old.txt
  // exists only in 2.1 and docs/notes.txt only in 2.2. 2.3's new.txt matches 2.4's, and added.txt
  // exists only in 2.4.
  void SetUp() override {
    ASSERT_TRUE(test::WriteFileTree(Folder("2.1"), {{"app.exe", "app 2.1"},
                                                    {"lib.dll", "lib 2.1"},
                                                    {"same.txt", "same"},
                                                    {"old.txt", "only in 2.1"}}));
    ASSERT_TRUE(test::WriteFileTree(
        Folder("2.2"),
        {{"app.exe", "app 2.2"}, {"lib.dll", "lib 2.4"}, {"docs/notes.txt", "only in 2.2"}}));
    ASSERT_TRUE(test::WriteFileTree(Folder("2.3"), {{"app.exe", "app 2.3"}, {"new.txt", "new"}}));
    ASSERT_TRUE(test::WriteFileTree(Folder("2.4"), {{"app.exe", "app 2.4"},
                                                    {"lib.dll", "lib 2.4"},
                                                    {"same.txt", "same"},
                                                    {"new.txt", "new"},
                                                    {"added.txt", "in 2.4 alone"}}));
  }

  // The folder's last part is the version's name, which compare uses as the version name.
  std::string Folder(const std::string& name) const { return dir_.File("releases/" + name); }
  std::string Set() const { return dir_.File("all.pts"); }
  std::string Core(const std::string& path) const { return platform::FromNativePath(path); }

  // The last folder given is the new version, and the ones before it are the old versions in
  // order.
  test::MwbuildResult Compare(const std::vector<std::string>& folders) {
    std::string line = "compare";
    for (const std::string& folder : folders) line += " " + Quoted(folder);
    return mwbuild_.Run(line + " --output " + Quoted(Set()));
  }

  test::TempDir dir_;
  test::MwbuildRunner mwbuild_;
};

TEST_F(MwbuildCompareVersionsTest, OneSetBringsEveryOldVersionToTheNewOne) {
  const test::MwbuildResult result =
      Compare({Folder("2.1"), Folder("2.2"), Folder("2.3"), Folder("2.4")});
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  // 7 items: four updates, two removes and one add, for the three old versions before 2.4.
  EXPECT_NE(result.out.find("Wrote 7 patch items to " + Set() + " for 3 old versions"),
            std::string::npos)
      << result.out;

  CPatchSet set;
  set.PathFileName = Core(Set());
  ASSERT_TRUE(set.LoadFromFile());
  // The first old version goes to OldVersionName and the rest, in command-line order, to
  // ExtraOldVersionNames.
  EXPECT_EQ(set.OldVersionName, "2.1");
  EXPECT_EQ(set.ExtraOldVersionNames, (std::vector<std::string>{"2.2", "2.3"}));
  EXPECT_EQ(set.NewVersionName, "2.4");
  const auto old = [&](const std::string& version, const std::string& file) {
    return Core(Folder(version) + "/" + file);
  };
  struct Expected {
    std::string key;
    std::int16_t action;
    std::vector<std::string> oldFiles;  // each version's, for an update
  };
  // For an update, each old version has one entry. The entry is the old file's path when that
  // version has the file, even when it equals the new one, and an empty entry when the version
  // lacks it. For example, same.txt is named only for 2.1. A file found only in old versions is
  // removed, and one found only in the new version is added.
  const Expected expected[] = {
      {"{root}\\{app}\\app.exe",
       kActionUpdate,
       {old("2.1", "app.exe"), old("2.2", "app.exe"), old("2.3", "app.exe")}},
      // The same as the new one in 2.2: named, with nothing to do there.
      {"{root}\\{app}\\lib.dll", kActionUpdate, {old("2.1", "lib.dll"), old("2.2", "lib.dll"), ""}},
      {"{root}\\{app}\\same.txt", kActionUpdate, {old("2.1", "same.txt"), "", ""}},
      {"{root}\\{app}\\new.txt", kActionUpdate, {"", "", old("2.3", "new.txt")}},
      {"{root}\\{app}\\old.txt", kActionRemove, {}},
      {"{root}\\{app}\\docs\\notes.txt", kActionRemove, {}},
      {"{root}\\{app}\\added.txt", kActionAdd, {}},
  };
  EXPECT_EQ(set.Items.Count(), static_cast<std::int32_t>(std::size(expected)));
  for (const Expected& e : expected) {
    const auto item = set.Items.Item(e.key);
    ASSERT_NE(item, nullptr) << e.key;
    EXPECT_EQ(item->PatchAction, e.action) << e.key;
    if (e.action != kActionUpdate) continue;
    // The first version's file is in OldFilename and the others follow in ExtraOldFilenames, which
    // rebuilds one list in version order.
    std::vector<std::string> oldFiles{item->OldFilename};
    oldFiles.insert(oldFiles.end(), item->ExtraOldFilenames.begin(), item->ExtraOldFilenames.end());
    EXPECT_EQ(oldFiles, e.oldFiles) << e.key;
  }
}

// One patcher for the three old versions: each of them, and a copy that mixes
// their files, becomes the new version exactly; a copy with a file of a
// version the patcher does not know is refused and left as it was.
TEST_F(MwbuildCompareVersionsTest, OnePatcherBringsEachOldVersionAndAMixToTheNewOne) {
  ASSERT_EQ(Compare({Folder("2.1"), Folder("2.2"), Folder("2.3"), Folder("2.4")}).exitCode, 0);
  const std::string patcher = dir_.File("all.exe");
  // As in PatchACopy, the patcher is built only when the runtimes are present. The info checks run
  // only for a built patcher.
  if (test::CarriesPatcherRuntimes()) {
    const test::MwbuildResult built =
        mwbuild_.Run("build " + Quoted(Set()) + " --output " + Quoted(patcher));
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
    // app.exe differs in every version: three differences; lib.dll is the
    // new one in 2.2 and missing in 2.3: two.
    const test::MwbuildResult info = mwbuild_.Run("info " + Quoted(patcher));
    // Returns the whole output line that contains with, or an empty string when with is absent.
    // When no newline comes before at, rfind returns npos and npos + 1 wraps to 0, the start of
    // the text. When no newline follows, substr runs to the end.
    const auto line = [&](const std::string& with) {
      const std::size_t at = info.out.find(with);
      if (at == std::string::npos) return std::string();
      const std::size_t start = info.out.rfind('\n', at) + 1;
      return info.out.substr(start, info.out.find('\n', at) - start);
    };
    EXPECT_EQ(line("Old versions:"), "Old versions:    2.1 / 2.2 / 2.3") << info.out;
    EXPECT_NE(line("{app}\\app.exe").find("versions {app}\\app.exe"), std::string::npos);
    EXPECT_NE(line("{app}\\app.exe").find(", 3 differences"), std::string::npos) << info.out;
    EXPECT_NE(line("{app}\\lib.dll").find(", 2 differences"), std::string::npos) << info.out;
  } else {
    CPatchSet set;
    set.PathFileName = Core(Set());
    ASSERT_TRUE(set.LoadFromFile());
    ASSERT_TRUE(platform::CreateFolders(dir_.File("work")));
    test::WriteTestPatcher(set, dir_.File("work"), patcher);
  }
  const test::FileTree newTree = test::ReadFileTree(Folder("2.4"));
  const auto apply = [&](const std::string& target) {
    return mwbuild_.Run("apply " + Quoted(patcher) + " --folder " + Quoted("{app}=" + target) +
                        " --no-backup");
  };
  // mixed keeps 2.1's app.exe and old.txt, takes lib.dll and new.txt as the newer versions have
  // them, and drops same.txt.
  test::FileTree mixed = test::ReadFileTree(Folder("2.1"));
  mixed["lib.dll"] = "lib 2.4";  // as 2.2 has it, the new one
  mixed["new.txt"] = "new";      // as 2.3 has it
  mixed.erase("same.txt");       // as 2.2 and 2.3 lack it
  struct Case {
    const char* name;
    test::FileTree tree;
    const char* versionShown;  // in the output: the version the patcher found
  };
  const Case cases[] = {
      {"2.1", test::ReadFileTree(Folder("2.1")), "Written from version '2.1'"},
      {"2.2", test::ReadFileTree(Folder("2.2")), "Written from version '2.2'"},
      {"2.3", test::ReadFileTree(Folder("2.3")), "Written from version '2.3'"},
      {"mixed", mixed, "Written from version '2.2' / '2.3'"},
  };
  // Each case gets its own folder and must end as exactly 2.4's tree. For example, old.txt in 2.1
  // and in mixed is removed.
  for (const Case& c : cases) {
    const std::string target = dir_.File(std::string("installed-") + c.name);
    ASSERT_TRUE(test::WriteFileTree(target, c.tree)) << c.name;
    const test::MwbuildResult result = apply(target);
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.out << result.err;
    EXPECT_NE(result.out.find(c.versionShown), std::string::npos) << c.name << "\n" << result.out;
    EXPECT_EQ(test::ReadFileTree(target), newTree) << c.name;
  }

  // A file of no known version, or missing where every version has it:
  // nothing changes, and the output says which file and which versions the
  // patcher knows.
  test::FileTree unknown = test::ReadFileTree(Folder("2.2"));
  // unknown changes only app.exe to content that no old version has, and missing drops only
  // app.exe, which every old version has.
  unknown["app.exe"] = "app 2.0";
  test::FileTree missing = test::ReadFileTree(Folder("2.2"));
  missing.erase("app.exe");
  // tree is a reference, which is valid because unknown and missing outlive the loop.
  const struct {
    const char* name;
    const test::FileTree& tree;
    const char* said;
  } refusals[] = {
      {"unknown", unknown, "app.exe is none of the versions that this update knows: "},
      {"missing", missing, "app.exe is missing; every version that this update knows has it: "},
  };
  // A refused apply exits with 1, lists the three known versions in order, and leaves the target
  // tree byte for byte as it was written.
  for (const auto& r : refusals) {
    const std::string target = dir_.File(std::string("installed-") + r.name);
    ASSERT_TRUE(test::WriteFileTree(target, r.tree));
    const test::MwbuildResult refused = apply(target);
    EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
    EXPECT_NE(refused.out.find(std::string(r.said) + "'2.1', '2.2', '2.3'."), std::string::npos)
        << r.name << "\n"
        << refused.out;
    EXPECT_EQ(test::ReadFileTree(target), r.tree) << r.name;
  }
}

TEST_F(MwbuildCompareVersionsTest, VersionsNamedAlikeAreNumberedAndIdenticalOnesRefused) {
  // Both folders end in "release", so their names would clash. Compare instead numbers the old
  // versions in order.
  ASSERT_TRUE(test::WriteFileTree(dir_.File("a/release"), {{"app.exe", "app 2.1"}}));
  ASSERT_TRUE(test::WriteFileTree(dir_.File("b/release"), {{"app.exe", "app 2.2"}}));
  test::MwbuildResult result =
      Compare({dir_.File("a/release"), dir_.File("b/release"), Folder("2.4")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  CPatchSet set;
  set.PathFileName = Core(Set());
  ASSERT_TRUE(set.LoadFromFile());
  EXPECT_EQ(set.OldVersionName, "Old version 1");
  EXPECT_EQ(set.ExtraOldVersionNames, std::vector<std::string>{"Old version 2"});

  // Without this, the second compare would be refused because the set already exists (no --yes),
  // not because the versions are identical.
  platform::RemoveFile(Set());
  result = Compare({Folder("2.4"), Folder("2.4"), Folder("2.4")});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "mwbuild: refused: every old version is the same as the new one. No patch set was "
            "written.\n");
  EXPECT_FALSE(platform::FileExists(Set()));
}

// A set of several old versions that would make a wrong patcher: the build's
// consistency test names what is wrong, and no patcher is written.
TEST_F(MwbuildCompareVersionsTest, BadSetsAreRefusedByTheConsistencyTestNamingTheFault) {
  // change edits the loaded set, or the files on disk, before the set is saved again. expected
  // must match one whole line of build's output.
  struct Case {
    const char* name;
    std::function<void(CPatchSet&)> change;
    std::string expected;  // a line of the output
  };
  const std::string app = "{app}\\app.exe";
  const Case cases[] = {
      {"two old versions with the same name",
       [](CPatchSet& set) { set.ExtraOldVersionNames[1] = "2.1"; },
       "Build failed - the old versions 1 and 3 have the same name '2.1'; the patcher could not "
       "tell which one it found."},
      {"an old file missing on disk",
       [&](CPatchSet& set) {
         // A failed ASSERT here returns only from this lambda. The set itself is saved unchanged,
         // so the build finds 2.2's app.exe missing on disk.
         ASSERT_TRUE(platform::RemoveFile(Folder("2.2") + "/app.exe"));
         (void)set;
       },
       "Build failed - the old file '" + Folder("2.2") + "/app.exe" +
           "' of version '2.2' for patch item '" + app + "' does not exist."},
      {"an old file that is the new one in every version",
       [&](CPatchSet& set) {
         auto& item = *set.Items.Item("{root}\\{app}\\app.exe");
         // Every version's old file becomes the new file, so no version has anything to update.
         item.OldFilename = item.NewFileName;
         item.ExtraOldFilenames = {item.NewFileName, item.NewFileName};
       },
       "Build failed - the patch item '" + app +
           "' has the new file already in every old version: there is nothing to update. "
           "Remove the item."},
  };
  for (const Case& c : cases) {
    // SetUp runs again for each case, so each case starts from freshly written trees. This writes
    // back the 2.2 app.exe that the second case removes.
    SetUp();
    ASSERT_EQ(Compare({Folder("2.1"), Folder("2.2"), Folder("2.3"), Folder("2.4")}).exitCode, 0);
    CPatchSet set;
    set.PathFileName = Core(Set());
    ASSERT_TRUE(set.LoadFromFile());
    c.change(set);
    ASSERT_TRUE(set.SaveToFile()) << c.name;
    const std::string patcher = dir_.File("all.exe");
    const test::MwbuildResult built =
        mwbuild_.Run("build " + Quoted(Set()) + " --output " + Quoted(patcher));
    EXPECT_EQ(built.exitCode, 1) << c.name;
    // The newlines on both sides make expected match a whole line rather than part of one.
    EXPECT_NE(built.out.find("\n" + c.expected + "\n"), std::string::npos)
        << c.name << "\n"
        << built.out << built.err;
    // A failed consistency test must leave no patcher file at the output path.
    EXPECT_FALSE(platform::FileExists(patcher)) << c.name;
    // Removing the set lets the next case's compare, which has no --yes, write a new one.
    platform::RemoveFile(Set());
  }
}

}  // namespace
}  // namespace mw
