// The demo application under examples/ and its patch set stay in step with
// what mwbuild compare makes of the two versions.
#include <gtest/gtest.h>

#include <string>

#include "core/model/patch_set.h"
#include "platform/file_system.h"
#include "support/demo_update.h"
#include "support/temp_dir.h"
#include "unit/posix/mwbuild_runner.h"

namespace mw {
namespace {

using test::Quoted;

// The demo application's folder, holding the versions v1 and v2 and the committed demo-app.pts.
const std::string kExample = std::string(MW_EXAMPLES_DIR) + "/demo-app";

// Returns the text from [List] to the end, or an empty string when there is none. Only this part
// of two sets is compared.
std::string ListSection(const std::string& setText) {
  const std::size_t list = setText.find("[List]");
  return list == std::string::npos ? "" : setText.substr(list);
}

TEST(MwbuildExampleTest, TheCommittedSetIsWhatCompareWrites) {
  test::TempDir dir;
  const std::string copy = dir.File("demo-app");
  // The copy keeps the example's layout, with the set beside v1 and v2. The relative paths compare
  // writes, such as ..\v1\..., therefore match the committed set, and the examples folder itself
  // is never written to.
  ASSERT_TRUE(test::WriteFileTree(copy + "/v1", test::ReadFileTree(kExample + "/v1")));
  ASSERT_TRUE(test::WriteFileTree(copy + "/v2", test::ReadFileTree(kExample + "/v2")));
  const test::MwbuildRunner mwbuild;
  const test::MwbuildResult result =
      mwbuild.Run("compare " + Quoted(copy + "/v1") + " " + Quoted(copy + "/v2") + " --output " +
                  Quoted(copy + "/demo-app.pts") + " --filter '*'");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto committed = platform::ReadWholeFile(kExample + "/demo-app.pts");
  ASSERT_TRUE(committed.has_value());
  EXPECT_EQ(ListSection(*platform::ReadWholeFile(copy + "/demo-app.pts")), ListSection(*committed));
}

TEST(MwbuildExampleTest, TheExampleHasEveryKindOfItemAndItsFiles) {
  CPatchSet set;
  set.PathFileName = platform::FromNativePath(kExample + "/demo-app.pts");
  ASSERT_TRUE(set.LoadFromFile());
  // counts is indexed by PatchAction. The range check just above runs before each increment, so
  // only indices 1 to 3 are used and index 0 stays unused.
  int counts[4] = {};
  for (const auto& item : set.Items) {
    ASSERT_GE(item->PatchAction, 1);
    ASSERT_LE(item->PatchAction, 3);
    ++counts[item->PatchAction];
    // Adds and updates need their new file on disk, and only updates also need the old file.
    if (item->PatchAction != kActionRemove) {
      EXPECT_TRUE(platform::FileExists(item->NewFileName)) << item->NewFileName;
    }
    if (item->PatchAction == kActionUpdate) {
      EXPECT_TRUE(platform::FileExists(item->OldFilename)) << item->OldFilename;
    }
  }
  EXPECT_GE(counts[kActionAdd], 1);
  EXPECT_GE(counts[kActionRemove], 1);
  EXPECT_GE(counts[kActionUpdate], 1);
  // Its binaries are small real programs.
  for (const char* binary : {"v1/DemoApp.exe", "v2/DemoApp.exe", "v2/bin/demo-core.dll"}) {
    const auto bytes = platform::ReadWholeFile(kExample + "/" + binary);
    ASSERT_TRUE(bytes.has_value()) << binary;
    // Each binary must start with "MZ", as Windows executables do, and be under 16 KiB.
    EXPECT_EQ(bytes->substr(0, 2), "MZ") << binary;
    EXPECT_LT(bytes->size(), 16384u) << binary;
  }
}

}  // namespace
}  // namespace mw
