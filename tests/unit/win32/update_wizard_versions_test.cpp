// The Update Wizard unattended (/S) with one patcher for three old versions:
// each old version and a copy that mixes them become the new version, and a
// file of a version the patcher does not know refuses the update untouched.
#include <gtest/gtest.h>

#include "support/demo_update.h"
#include "support/run_program.h"
#include "unit/win32/update_wizard_fixture.h"

namespace mw {
namespace {

class UpdateWizardVersionsTest : public ::testing::Test {
 protected:
  // Builds the three old trees and the new tree on disk under v\, then one patch set that takes
  // 1.0 as its main old version and 1.1 and 1.2 as extras, and builds demo.exe from it; both tests
  // start from this state.
  void SetUp() override {
    // core.dll is the same in 1.0 and 1.1, so the expected log names those two versions together
    // for it, while 1.2 carries its own core.dll.
    versions_ = {
        {"1.0", {{"app.exe", Bytes(1, 40000)}, {"bin\\core.dll", Bytes(2, 9000)}}},
        {"1.1", {{"app.exe", Bytes(3, 41000)}, {"bin\\core.dll", Bytes(2, 9000)}}},
        {"1.2", {{"app.exe", Bytes(4, 42000)}, {"bin\\core.dll", Bytes(5, 9500)}}},
    };
    newTree_ = {{"app.exe", Bytes(4, 42000)}, {"bin\\core.dll", Bytes(6, 9800)}};
    // A stretch from offset 100 of the copied 1.2 app.exe is swapped out, so the new app.exe
    // differs from every old app.exe.
    newTree_["app.exe"].replace(100, 200, Bytes(7, 300));
    for (const auto& [name, tree] : versions_) WriteTree(dir_.File("v\\" + name), tree);
    WriteTree(dir_.File("v\\2.0"), newTree_);
    CPatchSet set;
    set.ApplicationName = "Demo";
    set.OldVersionName = "1.0";
    set.ExtraOldVersionNames = {"1.1", "1.2"};
    set.NewVersionName = "2.0";
    set.CreateBackupsCheckboxSet = false;
    for (const char* name : {"app.exe", "bin\\core.dll"}) {
      const std::string file(name);
      const std::size_t slash = file.find('\\');
      // Only one folder level is split off: "bin\\core.dll" gives slash 3, path "{app}\\bin" and
      // leaf "core.dll", while "app.exe" finds no slash and gives path "{app}" and leaf "app.exe".
      const std::string path = slash == std::string::npos ? "{app}" : "{app}\\bin";
      const std::string leaf = slash == std::string::npos ? file : file.substr(slash + 1);
      test::AddItem(set, kActionUpdate, path, leaf, dir_.File("v\\1.0\\" + file),
                    dir_.File("v\\2.0\\" + file));
      // The extra old files are listed in the same order as ExtraOldVersionNames, 1.1 then 1.2,
      // for each item.
      set.Items.Item(ItemKey(path, leaf))->ExtraOldFilenames = {dir_.File("v\\1.1\\" + file),
                                                                dir_.File("v\\1.2\\" + file)};
    }
    // The work folder has to exist before WriteTestPatcher is called.
    ASSERT_TRUE(platform::CreateFolders(dir_.File("work")));
    patcher_ = dir_.File("demo.exe");
    test::WriteTestPatcher(set, dir_.File("work"), patcher_,
                           test::SiblingProgram("UpdateWizard_en"));
  }

  // Writes the given tree into the target folder, then runs the patcher unattended on it, logging
  // to update.log and stderr to errors.txt, and returns the patcher's exit code.
  int RunOn(const Tree& tree, const std::string& target) {
    WriteTree(target, tree);
    return test::RunCommandLine(
        "\"" + patcher_ + "\" /S /D=\"" + target + "\" /LOG=\"" + dir_.File("update.log") + "\"",
        dir_.File("errors.txt"));
  }

  // An unreadable log yields "", so the find checks fail cleanly instead of throwing.
  std::string Log() { return platform::ReadWholeFile(dir_.File("update.log")).value_or(""); }

  test::TempDir dir_;
  std::map<std::string, Tree> versions_;
  Tree newTree_;
  std::string patcher_;
};

TEST_F(UpdateWizardVersionsTest, EachOldVersionAndAMixBecomeTheNewOne) {
  Tree mixed = versions_["1.0"];
  mixed["app.exe"] = versions_["1.2"]["app.exe"];
  mixed["bin\\core.dll"] = versions_["1.2"]["bin\\core.dll"];
  struct Case {
    std::string name;
    Tree tree;
    std::string logged;  // the version the log names for core.dll
  };
  const Case cases[] = {
      {"1.0", versions_["1.0"], "Written from version '1.0' / '1.1'."},
      {"1.1", versions_["1.1"], "Written from version '1.0' / '1.1'."},
      {"1.2", versions_["1.2"], "Written from version '1.2'."},
      {"mixed", mixed, "Written from version '1.2'."},
  };
  for (const Case& c : cases) {
    const std::string target = dir_.File("installed-" + c.name);
    // The case name and the whole log are printed with any failure, so it shows which input tree
    // went wrong.
    EXPECT_EQ(RunOn(c.tree, target), 0) << c.name << "\n" << Log();
    EXPECT_EQ(ReadTree(target), newTree_) << c.name;
    EXPECT_NE(Log().find(c.logged), std::string::npos) << c.name << "\n" << Log();
  }
}

TEST_F(UpdateWizardVersionsTest, AFileOfAnUnknownVersionRefusesTheUpdateUntouched) {
  Tree unknown = versions_["1.1"];
  // 1.1's tree with a core.dll matching none of the three known versions.
  unknown["bin\\core.dll"] = Bytes(8, 9000);
  const std::string target = dir_.File("installed");
  // Exit code 1 and an unchanged tree together require that no file is written before the unknown
  // core.dll is detected.
  EXPECT_EQ(RunOn(unknown, target), 1) << Log();
  EXPECT_EQ(ReadTree(target), unknown);
  // The known versions are listed in the order main, then extras.
  EXPECT_NE(Log().find("core.dll is none of the versions that this update knows: '1.0', '1.1', "
                       "'1.2'."),
            std::string::npos)
      << Log();
}

}  // namespace
}  // namespace mw
