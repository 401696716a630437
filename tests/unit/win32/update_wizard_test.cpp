// The Update Wizard end to end: a patcher assembled from the real runtime and
// the real patch compiler's output, run unattended on a copy of the old
// application folder.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/delta/compiler_command.h"
#include "core/engine/patch_applier.h"
#include "core/engine/patcher_writer.h"
#include "platform/file_system.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

using Tree = std::map<std::string, std::string>;  // relative path -> contents

std::string Bytes(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() % 7 == 0 ? random() : 'A' + seed % 20);
  return bytes;
}

void WriteTree(const std::string& root, const Tree& tree) {
  for (const auto& [relative, contents] : tree) {
    const std::string path = root + "\\" + relative;
    ASSERT_TRUE(platform::CreateFolders(path.substr(0, path.find_last_of('\\'))));
    ASSERT_TRUE(platform::WriteWholeFile(path, contents)) << path;
  }
}

void ReadTree(const std::string& root, const std::string& prefix, Tree& tree) {
  for (const platform::DirectoryEntry& entry : platform::ListDirectory(root, "*.*")) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string relative = prefix.empty() ? entry.name : prefix + "\\" + entry.name;
    if (entry.isDirectory) {
      ReadTree(root + "\\" + entry.name, relative, tree);
    } else {
      tree[relative] = platform::ReadWholeFile(root + "\\" + entry.name).value_or("<unreadable>");
    }
  }
}

Tree ReadTree(const std::string& root) {
  Tree tree;
  ReadTree(root, "", tree);
  return tree;
}

class UpdateWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldTree_ = {{"app.exe", Bytes(1, 60000)},
                {"bin\\core.dll", Bytes(2, 30000)},
                {"bin\\same.dat", Bytes(3, 5000)},
                {"legacy.txt", "obsolete\r\n"}};
    newTree_ = oldTree_;
    newTree_["app.exe"].replace(1000, 300, Bytes(4, 500));
    newTree_["bin\\core.dll"] += Bytes(5, 2000);
    newTree_["docs\\notes.txt"] = "Release notes\r\n";
    newTree_.erase("legacy.txt");
    WriteTree(dir_.File("old"), oldTree_);
    WriteTree(dir_.File("new"), newTree_);
    BuildPatcher();
  }

  std::string CompilerOutput(const std::string& oldFile, const std::string& newFile) {
    const std::string output = dir_.File("ptc.tmp");
    EXPECT_TRUE(platform::WriteWholeFile(output, ""));
    const std::string compiler = "\"" + test::SiblingProgram("QvPC") + "\"";
    EXPECT_EQ(test::RunCommandLine(
                  delta::BuilderCompilerCommandLine(compiler, oldFile, newFile, output),
                  dir_.File("errors.txt")),
              0);
    return platform::ReadWholeFile(output).value_or("");
  }

  void AddItem(CPatchSet& set, std::vector<std::optional<std::string>>& data, std::int16_t action,
               const std::string& path, const std::string& name) {
    auto item = std::make_shared<CPatchItem>();
    item->Path = path;
    item->Name = name;
    item->PatchAction = action;
    const std::string relative = (path == "{app}" ? "" : path.substr(6) + "\\") + name;
    item->OldFilename = dir_.File("old\\" + relative);
    item->NewFileName = dir_.File("new\\" + relative);
    if (action == kActionUpdate) {
      data.push_back(CompilerOutput(item->OldFilename, item->NewFileName));
    } else if (action == kActionAdd) {
      const std::string empty = dir_.File("empty.tmp");
      EXPECT_TRUE(platform::WriteWholeFile(empty, ""));
      data.push_back(CompilerOutput(empty, item->NewFileName));
    } else {
      data.push_back(std::nullopt);
    }
    ASSERT_TRUE(set.Items.Add(item, ItemKey(path, name)));
  }

  void BuildPatcher() {
    CPatchSet set;
    set.ApplicationName = "Demo";
    set.CreateBackupsCheckboxSet = false;
    std::vector<std::optional<std::string>> data;
    AddItem(set, data, kActionUpdate, "{app}", "app.exe");
    AddItem(set, data, kActionUpdate, "{app}\\bin", "core.dll");
    AddItem(set, data, kActionAdd, "{app}\\docs", "notes.txt");
    AddItem(set, data, kActionRemove, "{app}", "legacy.txt");
    WritePatcherFile(test::SiblingProgram("UpdateWizard_en"), set, data, patcher_);
  }

  // Runs a patcher unattended on a fresh copy of `tree`; returns its exit code.
  int RunOn(const std::string& patcher, const Tree& tree, const std::string& target) {
    WriteTree(target, tree);
    return test::RunCommandLine("\"" + patcher + "\" /S /D=\"" + target + "\" /LOG=\"" +
                                    dir_.File("update.log") + "\"",
                                dir_.File("errors.txt"));
  }

  test::TempDir dir_;
  Tree oldTree_, newTree_;
  const std::string patcher_ = dir_.File("DemoUpdate.exe");
};

TEST_F(UpdateWizardTest, UnattendedRunTurnsTheOldFolderIntoTheNewOne) {
  const std::string target = dir_.File("installed");
  ASSERT_EQ(RunOn(patcher_, oldTree_, target), static_cast<int>(PatcherExitCode::kSuccess))
      << platform::ReadWholeFile(dir_.File("update.log")).value_or("(no log)");
  EXPECT_EQ(ReadTree(target), newTree_);

  // A second run finds everything done already.
  EXPECT_EQ(test::RunCommandLine("\"" + patcher_ + "\" /S /D=\"" + target + "\"",
                                 dir_.File("errors.txt")),
            static_cast<int>(PatcherExitCode::kSuccess));
  EXPECT_EQ(ReadTree(target), newTree_);
}

TEST_F(UpdateWizardTest, DamagedOrCutPatcherChangesNothing) {
  const std::string patcher = *platform::ReadWholeFile(patcher_);
  const std::size_t size = patcher.size();
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string flipped = patcher;
  flipped[size - 100] ^= 0x20;
  const Damage damages[] = {{"flipped byte", flipped},
                            {"cut short", patcher.substr(0, size - 10)},
                            {"extra bytes", patcher + "tail"}};
  int run = 0;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const std::string copy = dir_.File("damaged" + std::to_string(run) + ".exe");
    const std::string target = dir_.File("target" + std::to_string(run++));
    ASSERT_TRUE(platform::WriteWholeFile(copy, damage.bytes));
    EXPECT_EQ(RunOn(copy, oldTree_, target), static_cast<int>(PatcherExitCode::kRefused));
    EXPECT_EQ(ReadTree(target), oldTree_);
  }
}

TEST_F(UpdateWizardTest, WrongOldFileRefusesTheWholeUpdate) {
  Tree modified = oldTree_;
  modified["bin\\core.dll"][10] ^= 1;
  const std::string target = dir_.File("modified");
  EXPECT_EQ(RunOn(patcher_, modified, target), static_cast<int>(PatcherExitCode::kRefused));
  EXPECT_EQ(ReadTree(target), modified);
}

}  // namespace
}  // namespace mw
