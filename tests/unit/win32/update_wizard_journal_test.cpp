// The Update Wizard on trees a simple patcher would fail on: paths far past
// the classic 260 characters, and a run killed part way through.
#include <windows.h>

#include <algorithm>

#include "core/engine/apply_journal.h"
#include "platform/win32/handle.h"
#include "unit/win32/update_wizard_fixture.h"

namespace mw {
namespace {

// Refuses every question it is asked: no overwrite, no deletion of read-only files, and cancel
// when a file is in use. It reports server registration as successful and ignores progress, so a
// restore runs without any prompt.
class NoQuestionsHost : public IApplyHost {
 public:
  bool AskOverwrite(const std::string&) override { return false; }
  bool AskDeleteReadOnly(const std::string&) override { return false; }
  InUseAnswer FileInUse(const std::string&) override { return InUseAnswer::kCancel; }
  bool RegisterServer(const std::string&, bool, std::string&) override { return true; }
  void Progress(std::size_t, std::size_t, const PatcherItemRecord&) override {}
};

class UpdateWizardJournalTest : public UpdateWizardTest {
 protected:
  // Replaces the fixture's application by `oldTree` and `newTree` below
  // {app}\`folder`, with one item per difference, and builds its patcher.
  void UseTrees(const std::string& folder, const Tree& oldTree, const Tree& newTree) {
    // The trees, the items and the compiler outputs are all cleared together, so data_ stays
    // index-aligned with set_.Items when the items are added again.
    oldTree_.clear();
    newTree_.clear();
    for (const auto& [name, data] : oldTree) oldTree_[folder + "\\" + name] = data;
    for (const auto& [name, data] : newTree) newTree_[folder + "\\" + name] = data;
    WriteTree(dir_.File("old"), oldTree_);
    WriteTree(dir_.File("new"), newTree_);
    set_.Items.Clear();
    data_.clear();
    // Names that exist only in the old tree become removes, names whose contents differ become
    // updates, and unchanged names get no item.
    for (const auto& [name, data] : oldTree) {
      if (!newTree.count(name)) {
        AddItem(set_, data_, kActionRemove, "{app}\\" + folder, name);
      } else if (newTree.at(name) != data) {
        AddItem(set_, data_, kActionUpdate, "{app}\\" + folder, name);
      }
    }
    for (const auto& [name, data] : newTree) {
      if (!oldTree.count(name)) AddItem(set_, data_, kActionAdd, "{app}\\" + folder, name);
    }
    // Rebuilds patcher_, because the one made in SetUp describes the fixture's original items.
    patcher_ = BuildPatcher("UpdateWizard_en", "Journal");
  }
};

TEST_F(UpdateWizardJournalTest, ATreeWithPathsOver300CharactersUpdates) {
  std::string deep = "node_modules";
  // Each segment adds 47 characters. Starting from 12, the length goes 59, 106, 153, 200, 247, 294
  // and then 341, so seven segments are added.
  for (int level = 0; deep.size() < 300; ++level) {
    deep += "\\package-with-a-rather-long-name-" + std::to_string(level) + "\\node_modules";
  }
  UseTrees(deep, {{"index.js", Bytes(7, 20000)}, {"gone.txt", "old"}},
           {{"index.js", Bytes(7, 20000) + "changed"}, {"added.txt", "new"}});
  const std::string target = dir_.File("installed");
  // Guards the premise of the test: the full installed path must exceed 300 characters, not only
  // the relative part.
  ASSERT_GT(target.size() + deep.size(), 300u);
  ASSERT_EQ(RunOn(patcher_, oldTree_, target), static_cast<int>(PatcherExitCode::kSuccess))
      << platform::ReadWholeFile(dir_.File("update.log")).value_or("(no log)");
  EXPECT_EQ(ReadTree(target), newTree_);
}

// The real patcher killed during an unattended run: the restore alone gives
// the old files (and nothing else), the next run the new ones.
TEST_F(UpdateWizardJournalTest, APatcherKilledPartWayIsUndoneAndTheNextRunCompletes) {
  Tree oldTree, newTree;
  // Twenty-four updates of 150000-byte files give the run enough work to be caught while it is
  // still going.
  for (unsigned i = 0; i < 24; ++i) {
    const std::string name = "file" + std::to_string(i) + ".bin";
    oldTree[name] = Bytes(10 + i, 150000);
    newTree[name] = Bytes(10 + i, 150000) + Bytes(40 + i, 3000);
  }
  UseTrees("lib", oldTree, newTree);
  const std::string target = dir_.File("installed");
  WriteTree(target, oldTree_);
  const std::string journal =
      target + "\\" + std::string(kJournalFolderName) + "\\" + std::string(kJournalFileName);

  std::string command = "\"" + patcher_ + "\" /S /D=\"" + target + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &started));
  platform::UniqueHandle process(started.hProcess);
  platform::UniqueHandle thread(started.hThread);
  // Killed once the journal shows a few items begun and done.
  bool killed = false;
  // Polls every millisecond. It stops if the patcher has already exited, and otherwise kills it
  // once the journal holds at least nine line breaks.
  for (;;) {
    if (::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) break;
    const std::string text = platform::ReadWholeFile(journal).value_or("");
    if (std::count(text.begin(), text.end(), '\n') >= 9) {
      killed = ::TerminateProcess(process.get(), 9) != 0;
      ::WaitForSingleObject(process.get(), INFINITE);
      break;
    }
    ::Sleep(1);
  }
  // killed stays false when the patcher finished before the journal reached nine lines, so the
  // test fails instead of proving nothing.
  ASSERT_TRUE(killed) << "the patcher ended before it could be killed";
  // Shows that the patcher had changed the tree before it was killed, so the restore has something
  // to undo.
  EXPECT_NE(ReadTree(target), oldTree_);

  NoQuestionsHost host;
  // Maps "{app}" to the target, which is where the journal and the files being restored are found.
  const RecoveryResult restored = RestoreInterruptedUpdate({{"{app}", target}}, host, "");
  EXPECT_TRUE(restored.restoredAll) << restored.message;
  EXPECT_TRUE(restored.restoredAny);
  EXPECT_EQ(ReadTree(target), oldTree_);
  // A complete restore also removes the journal folder, so the next run starts without leftovers.
  EXPECT_FALSE(platform::FolderExists(target + "\\" + std::string(kJournalFolderName)));

  // Reruns the same command line, which must now carry out the whole update.
  EXPECT_EQ(test::RunCommandLine(command, dir_.File("errors.txt")),
            static_cast<int>(PatcherExitCode::kSuccess));
  EXPECT_EQ(ReadTree(target), newTree_);
}

}  // namespace
}  // namespace mw
