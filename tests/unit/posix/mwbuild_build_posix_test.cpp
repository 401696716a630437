// mwbuild build and test on the example application: the patcher it builds,
// applied to a copy of the old version, gives exactly the new version.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "support/demo_update.h"
#include "support/runtimes.h"
#include "support/temp_dir.h"
#include "unit/posix/mwbuild_runner.h"

namespace mw {
namespace {

using test::Quoted;

// MW_EXAMPLES_DIR is set at build time and points at the shared examples.
const std::string kExample = std::string(MW_EXAMPLES_DIR) + "/demo-app";

// The example's v1, v2 and patch set are copied into a temporary folder, in the same layout, so
// that building and deleting files never touch the shared example.
class MwbuildBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteFileTree(copy_ + "/v1", test::ReadFileTree(kExample + "/v1")));
    ASSERT_TRUE(test::WriteFileTree(copy_ + "/v2", test::ReadFileTree(kExample + "/v2")));
    ASSERT_TRUE(
        platform::WriteWholeFile(set_, *platform::ReadWholeFile(kExample + "/demo-app.pts")));
  }

  test::TempDir dir_;
  // Members are initialised in the order declared, so dir_ comes first, and copy_, set_ and
  // patcher_ are derived from it.
  const std::string copy_ = dir_.File("demo-app");
  const std::string set_ = copy_ + "/demo-app.pts";
  const std::string patcher_ = copy_ + "/update.exe";
  const test::MwbuildRunner mwbuild_;
};

TEST_F(MwbuildBuildTest, BuiltPatcherTurnsTheOldVersionIntoTheNewOne) {
  // Without embedded runtimes no patcher can be built, so the test is skipped rather than failed.
  if (!test::CarriesPatcherRuntimes())
    GTEST_SKIP() << "no x86_64 runtimes were embedded (see MW_RUNTIME_DIR)";
  test::MwbuildResult result =
      mwbuild_.Run("build " + Quoted(set_) + " --output " + Quoted(patcher_));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Done building"), std::string::npos) << result.out;

  const std::string target = dir_.File("installed");
  ASSERT_TRUE(test::WriteFileTree(target, test::ReadFileTree(copy_ + "/v1")));
  result = mwbuild_.Run("apply " + Quoted(patcher_) + " --folder {app}=" + Quoted(target));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(test::ReadFileTree(target), test::ReadFileTree(copy_ + "/v2"));

  // Without --yes an existing patcher is kept; with it, replaced by the same bytes.
  const auto built = platform::ReadWholeFile(patcher_);
  // Different contents make it visible whether the file was kept or replaced.
  ASSERT_TRUE(platform::WriteWholeFile(patcher_, "keep me"));
  result = mwbuild_.Run("build " + Quoted(set_) + " --output " + Quoted(patcher_));
  // Without --yes the build ends with exit code 1 and leaves the file untouched.
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_EQ(platform::ReadWholeFile(patcher_), "keep me");
  result = mwbuild_.Run("build " + Quoted(set_) + " --output " + Quoted(patcher_) + " --yes");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(platform::ReadWholeFile(patcher_), built);
}

TEST_F(MwbuildBuildTest, MissingFilesAreListedAndRefused) {
  // On the intact copy, test reports no item as INVALID and exits with 0.
  test::MwbuildResult result = mwbuild_.Run("test " + Quoted(set_));
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(result.out.find(" INVALID"), std::string::npos) << result.out;

  // Removing a file of v2 makes its item INVALID; build then refuses and writes no patcher.
  ASSERT_TRUE(platform::RemoveFile(copy_ + "/v2/DemoApp.exe"));
  result = mwbuild_.Run("test " + Quoted(set_));
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(result.out.find(" INVALID"), std::string::npos) << result.out;
  result = mwbuild_.Run("build " + Quoted(set_) + " --output " + Quoted(patcher_));
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_FALSE(platform::FileExists(patcher_));

  // A patch set file that does not exist, given with no --output, is also refused with exit code
  // 1.
  result = mwbuild_.Run("build " + Quoted(dir_.File("missing.pts")));
  EXPECT_EQ(result.exitCode, 1) << result.err;
}

// The builder's Open test: a file that is not a patch set is refused before
// anything is built, with the builder's words.
TEST_F(MwbuildBuildTest, AFileThatIsNotAPatchSetIsRefused) {
  // Three inputs that are not patch sets: binary bytes, an INI file with other sections, and an
  // empty file.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"random bytes", std::string("\x7f"
                                   "ELF\x02\x01\x01\0\xff\xfe [x]\r\n\x01",
                                   16)},
      {"another INI file", "[General]\r\nA=1\r\n[List]\r\n[Other]\r\nB=2\r\n"},
      {"an empty file", ""},
  };
  for (const auto& c : cases) {
    const std::string file = dir_.File("not-a-set.pts");
    ASSERT_TRUE(platform::WriteWholeFile(file, c.text));
    const test::MwbuildResult result =
        mwbuild_.Run("build " + Quoted(file) + " --output " + Quoted(patcher_));
    EXPECT_EQ(result.exitCode, 1) << c.name << result.out << result.err;
    // The whole error stream must be this single line.
    EXPECT_EQ(result.err, "mwbuild: refused: Unable to load the patch set file '" + file +
                              "'. This file is not in a recognizable format.\n")
        << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    // The fixture never creates patcher_, so its absence shows that nothing was written.
    EXPECT_FALSE(platform::FileExists(patcher_)) << c.name;
  }
}

}  // namespace
}  // namespace mw
