// A small application in an old and a new version (files in subfolders, an
// update, an add, a remove, an unchanged file) and a patcher between them,
// assembled from a real runtime and the real patch compiler's output.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/delta/compiler_command.h"
#include "core/engine/patch_applier.h"
#include "core/engine/patcher_writer.h"
#include "platform/file_system.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mw {

using Tree = std::map<std::string, std::string>;  // relative path -> contents

// Fills `size` bytes from an mt19937 seeded with `seed`, so the same seed always yields the same
// contents in both trees and across runs. A byte takes a fresh random value only when a draw is
// divisible by 7; otherwise it repeats the letter 'A' + seed % 20. For example, seed 4 gives
// mostly 'E' with scattered random bytes.
inline std::string Bytes(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() % 7 == 0 ? random() : 'A' + seed % 20);
  return bytes;
}

// Writes each entry below `root` and creates the parent folders first. Because `root` + "\\" is
// always prepended, find_last_of always finds a separator, and a top-level file creates `root`
// itself. A failed ASSERT returns only from this helper, not from the calling test. Existing files
// are overwritten, but files not in `tree` are left in place.
inline void WriteTree(const std::string& root, const Tree& tree) {
  for (const auto& [relative, contents] : tree) {
    const std::string path = root + "\\" + relative;
    ASSERT_TRUE(platform::CreateFolders(path.substr(0, path.find_last_of('\\'))));
    ASSERT_TRUE(platform::WriteWholeFile(path, contents)) << path;
  }
}

// Recurses into subfolders and builds relative keys, skipping "." and "..". Empty folders add no
// entry, so they never affect a comparison. An unreadable file maps to "<unreadable>", which makes
// the comparison fail visibly instead of aborting.
inline void ReadTree(const std::string& root, const std::string& prefix, Tree& tree) {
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

// Starts with an empty prefix, so top-level names carry no leading backslash and match the keys of
// oldTree_ and newTree_.
inline Tree ReadTree(const std::string& root) {
  Tree tree;
  ReadTree(root, "", tree);
  return tree;
}

// Builds two versions of an application on disk, compiles one delta per changed file, and
// assembles a patcher from them. Tests then run that patcher on copies of the old tree and compare
// the result with newTree_.
class UpdateWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldTree_ = {{"app.exe", Bytes(1, 60000)},
                {"bin\\core.dll", Bytes(2, 30000)},
                {"bin\\same.dat", Bytes(3, 5000)},
                {"legacy.txt", "obsolete\r\n"}};
    // The new tree starts as a copy of the old one, so bin\same.dat stays identical and gets no
    // item.
    newTree_ = oldTree_;
    // Replaces 300 bytes at offset 1000 with 500 other bytes, so app.exe grows from 60000 to 60200
    // bytes.
    newTree_["app.exe"].replace(1000, 300, Bytes(4, 500));
    // Appends 2000 bytes, so core.dll grows from 30000 to 32000 bytes.
    newTree_["bin\\core.dll"] += Bytes(5, 2000);
    newTree_["docs\\notes.txt"] = "Release notes\r\n";
    newTree_.erase("legacy.txt");
    WriteTree(dir_.File("old"), oldTree_);
    WriteTree(dir_.File("new"), newTree_);
    // Must follow both WriteTree calls, because the compiler reads the files written under "old"
    // and "new".
    PrepareItems();
    patcher_ = BuildPatcher("UpdateWizard_en", "DemoUpdate");
  }

  // The compiler's output file for the pair.
  std::string CompilerOutput(const std::string& oldFile, const std::string& newFile) {
    // The counter gives every compiler run its own output file. The file is created empty before
    // the compiler writes to it.
    const std::string output = dir_.File("ptc" + std::to_string(outputs_++) + ".tmp");
    EXPECT_TRUE(platform::WriteWholeFile(output, ""));
    const std::string compiler = "\"" + test::SiblingProgram("QvPC") + "\"";
    EXPECT_EQ(
        test::RunCommandLine(delta::BuilderCompilerCommandLine(compiler, oldFile, newFile, output),
                             dir_.File("errors.txt")),
        0);
    return output;
  }

  void AddItem(CPatchSet& set, std::vector<std::optional<std::string>>& data, std::int16_t action,
               const std::string& path, const std::string& name) {
    auto item = std::make_shared<CPatchItem>();
    item->Path = path;
    item->Name = name;
    item->PatchAction = action;
    // substr(6) drops the six characters of "{app}\" from the item's folder. For example,
    // "{app}\bin" with "core.dll" gives "bin\core.dll", and "{app}" with "app.exe" gives just
    // "app.exe".
    const std::string relative = (path == "{app}" ? "" : path.substr(6) + "\\") + name;
    item->OldFilename = dir_.File("old\\" + relative);
    item->NewFileName = dir_.File("new\\" + relative);
    // An update is compiled from the old file to the new one, and an add from an empty file. A
    // remove stores nullopt. Every item pushes exactly one entry, so data stays index-aligned with
    // the items.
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

  // Declares one item per difference between the two trees, with backups off; the GUI test expects
  // the options page to reflect that.
  void PrepareItems() {
    set_.ApplicationName = "Demo";
    set_.OldVersionName = "1.0";
    set_.NewVersionName = "2.0";
    set_.CreateBackupsCheckboxSet = false;
    AddItem(set_, data_, kActionUpdate, "{app}", "app.exe");
    AddItem(set_, data_, kActionUpdate, "{app}\\bin", "core.dll");
    AddItem(set_, data_, kActionAdd, "{app}\\docs", "notes.txt");
    AddItem(set_, data_, kActionRemove, "{app}", "legacy.txt");
  }

  // A patcher of the items on the runtime `runtime` (its name next to the
  // runner), describing itself with `description` (rich text when rtf).
  std::string BuildPatcher(const std::string& runtime, const std::string& name,
                           const std::string& description = "", bool rtf = false) {
    // Works on a copy, so the readme settings of one patcher never reach set_ or later builds.
    CPatchSet set = set_;
    if (!description.empty()) {
      set.ReadmeFile = dir_.File(name + ".txt");
      EXPECT_TRUE(platform::WriteWholeFile(set.ReadmeFile, description));
      set.RtfReadme = rtf ? 1 : 0;
    }
    const std::string patcher = dir_.File(name + ".exe");
    WritePatcherFile(test::SiblingProgram(runtime), set, data_, patcher);
    return patcher;
  }

  // Runs a patcher unattended on a fresh copy of `tree`; returns its exit code.
  int RunOn(const std::string& patcher, const Tree& tree, const std::string& target) {
    // Writes the tree over the target before the run. Files already there that are not in `tree`
    // stay in place.
    WriteTree(target, tree);
    return test::RunCommandLine(
        "\"" + patcher + "\" /S /D=\"" + target + "\" /LOG=\"" + dir_.File("update.log") + "\"",
        dir_.File("errors.txt"));
  }

  test::TempDir dir_;
  // Numbers the compiler output files ptc0.tmp, ptc1.tmp, and so on, so that one file is never
  // reused for two items.
  int outputs_ = 0;
  Tree oldTree_, newTree_;
  CPatchSet set_;
  std::vector<std::optional<std::string>> data_;  // compiler output files, per item
  std::string patcher_;
};

}  // namespace mw
