// The Update Wizard end to end: a patcher assembled from the real runtime and
// the real patch compiler's output, run unattended on a copy of the old
// application folder.
#include "unit/win32/update_wizard_fixture.h"

namespace mw {
namespace {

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
