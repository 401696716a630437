// mwbuild build with several compiler runs at once and with the cache of
// differences: the same patcher whatever -j says, a second build served from
// the cache, and two builds sharing one cache at the same time.
#include <gtest/gtest.h>

#include <string>

#include "platform/cache_files.h"
#include "platform/file_system.h"
#include "support/demo_update.h"
#include "support/runtimes.h"
#include "support/temp_dir.h"
#include "unit/posix/mwbuild_runner.h"

namespace mw {
namespace {

using test::Quoted;

// The example holds a v1 tree, a v2 tree and demo-app.pts; each test copies all three into its own
// folder and never builds from the example itself.
const std::string kExample = std::string(MW_EXAMPLES_DIR) + "/demo-app";

// Each test gets a fresh TempDir and, through mwbuild_, a fresh home, so the default cache folder
// starts empty in every test.
class MwbuildJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::CarriesPatcherRuntimes())
      GTEST_SKIP() << "no x86_64 runtimes were embedded (see MW_RUNTIME_DIR)";
    // The set and both trees are copied together, so the relative paths in the set resolve to the
    // copies.
    ASSERT_TRUE(test::WriteFileTree(copy_ + "/v1", test::ReadFileTree(kExample + "/v1")));
    ASSERT_TRUE(test::WriteFileTree(copy_ + "/v2", test::ReadFileTree(kExample + "/v2")));
    ASSERT_TRUE(
        platform::WriteWholeFile(set_, *platform::ReadWholeFile(kExample + "/demo-app.pts")));
  }

  // The options are appended unquoted, so callers must quote any path in them; the patcher is
  // always written inside dir_.
  std::string BuildCommand(const std::string& patcher, const std::string& options) const {
    return "build " + Quoted(set_) + " --output " + Quoted(dir_.File(patcher)) + " " + options;
  }
  std::string Patcher(const std::string& name) const {
    // A missing patcher reads as a text that carries its name, so two different missing files
    // never compare equal.
    return platform::ReadWholeFile(dir_.File(name)).value_or("<missing " + name + ">");
  }
  // The line about the cache ("" when there is none).
  static std::string CacheLine(const std::string& out) {
    // The cache line is the text from the last newline before the phrase up to the phrase:
    // "Built\n3 of 7 differences came from the cache.\n" gives "3 of 7". If the phrase is on the
    // first line, rfind gives npos, and npos + 1 wraps to 0, so the line still starts at 0.
    const std::size_t end = out.find(" differences came from the cache.");
    if (end == std::string::npos) return "";
    return out.substr(out.rfind('\n', end) + 1, end - out.rfind('\n', end) - 1);
  }

  // dir_ must stay declared first: copy_ and set_ are initialised from it, and members initialise
  // in declaration order.
  test::TempDir dir_;
  const std::string copy_ = dir_.File("demo-app");
  const std::string set_ = copy_ + "/demo-app.pts";
  const test::MwbuildRunner mwbuild_;
};

// The -j 1 build without the cache is the reference; every other job count must give the same
// bytes and the same printed output.
TEST_F(MwbuildJobsTest, AnyNumberOfJobsBuildsTheSamePatcher) {
  const auto one = mwbuild_.Run(BuildCommand("one.exe", "-j 1 --no-cache"));
  ASSERT_EQ(one.exitCode, 0) << one.out << one.err;
  // With --no-cache no cache line is printed at all.
  EXPECT_EQ(CacheLine(one.out), "");
  // The empty entry runs with no -j option, so the default job count is checked too.
  for (const char* jobs : {"-j 2", "-j4", "--jobs=8", ""}) {
    const auto many =
        mwbuild_.Run(BuildCommand("many.exe", std::string(jobs) + " --no-cache --yes"));
    ASSERT_EQ(many.exitCode, 0) << jobs << many.out << many.err;
    // The comparison goes inside EXPECT_TRUE, so a failure does not print two whole patchers.
    EXPECT_TRUE(Patcher("many.exe") == Patcher("one.exe")) << jobs;
    // The same lines in the same order, but for the patcher's name.
    std::string expected = one.out;
    // Each round starts again from the reference text. Each "one.exe" (7 characters) is replaced;
    // "many.exe" does not contain "one.exe", so the loop ends.
    for (std::size_t at; (at = expected.find("one.exe")) != std::string::npos;) {
      expected.replace(at, 7, "many.exe");
    }
    EXPECT_EQ(many.out, expected) << jobs;
  }
}

TEST_F(MwbuildJobsTest, TheSecondBuildComesFromTheCacheInTheUsersCacheFolder) {
  const auto cold = mwbuild_.Run(BuildCommand("cold.exe", ""));
  ASSERT_EQ(cold.exitCode, 0) << cold.out << cold.err;
  const std::string line = CacheLine(cold.out);
  // rfind with position 0 matches only at the start, so this checks that the line begins with "0
  // of ".
  ASSERT_EQ(line.rfind("0 of ", 0), 0u) << cold.out;
  // total is what follows "0 of ": "0 of 7" gives "7".
  const std::string total = line.substr(5);
  // A build with the cache on leaves stamped files in the runner's default cache folder.
  EXPECT_FALSE(platform::ListStampedFiles(mwbuild_.CacheFolder()).empty());

  const auto warm = mwbuild_.Run(BuildCommand("warm.exe", "-j 2"));
  ASSERT_EQ(warm.exitCode, 0) << warm.out << warm.err;
  // The second build uses two jobs, and every difference must still come from the cache: "7 of 7".
  EXPECT_EQ(CacheLine(warm.out), total + " of " + total);
  EXPECT_TRUE(Patcher("warm.exe") == Patcher("cold.exe"));

  // --cache names another folder, which starts empty.
  const std::string other = dir_.File("shared cache");
  const auto elsewhere = mwbuild_.Run(BuildCommand("elsewhere.exe", "--cache " + Quoted(other)));
  ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.out << elsewhere.err;
  EXPECT_EQ(CacheLine(elsewhere.out), "0 of " + total);
  // The new folder ends up with as many entries as the default one, which shows the build fills
  // the folder it was given.
  EXPECT_EQ(platform::ListStampedFiles(other).size(),
            platform::ListStampedFiles(mwbuild_.CacheFolder()).size());
  EXPECT_TRUE(Patcher("elsewhere.exe") == Patcher("cold.exe"));
}

TEST_F(MwbuildJobsTest, TwoBuildsShareOneCacheAtTheSameTime) {
  // The reference patcher is built without any cache, so a damaged cache entry would show up as a
  // difference from it.
  const auto plain = mwbuild_.Run(BuildCommand("plain.exe", "--no-cache"));
  ASSERT_EQ(plain.exitCode, 0) << plain.out << plain.err;
  const std::string cache = Quoted(dir_.File("cache"));
  // In the first round both builds find an empty cache. In later rounds they read entries that the
  // earlier rounds wrote.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Both builds are started before either is waited for, so they run at the same time. Each has
    // its own pipe and stderr file, so the order of the Finish calls does not matter.
    const auto first = mwbuild_.Start(BuildCommand("a.exe", "--yes -j 2 --cache " + cache));
    const auto second = mwbuild_.Start(BuildCommand("b.exe", "--yes -j 2 --cache " + cache));
    const auto a = mwbuild_.Finish(first);
    const auto b = mwbuild_.Finish(second);
    ASSERT_EQ(a.exitCode, 0) << a.out << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.out << b.err;
    EXPECT_TRUE(Patcher("a.exe") == Patcher("plain.exe"));
    EXPECT_TRUE(Patcher("b.exe") == Patcher("plain.exe"));
  }
  // Every entry the two left is whole: a third build takes all from the cache.
  const auto third = mwbuild_.Run(BuildCommand("c.exe", "--cache " + cache));
  ASSERT_EQ(third.exitCode, 0) << third.out << third.err;
  const std::string line = CacheLine(third.out);
  // total is what follows " of ": "7 of 7" gives "7".
  const std::string total = line.substr(line.find(" of ") + 4);
  EXPECT_EQ(line, total + " of " + total);
  EXPECT_TRUE(Patcher("c.exe") == Patcher("plain.exe"));
}

// Each refused option must end with exit code 5, name the problem on standard error and write no
// patcher.
TEST_F(MwbuildJobsTest, UnusableJobAndCacheOptionsAreRefused) {
  struct Case {
    const char* options;
    const char* message;
  };
  // 0 and 65 lie just outside 1..64. "x" and "-1" are not accepted numbers, and a bare -j has no
  // value.
  const Case cases[] = {
      {"-j 0", "-j takes a number of compiler runs from 1 to 64, not '0'"},
      {"-j x", "-j takes a number of compiler runs from 1 to 64, not 'x'"},
      {"-j 65", "-j takes a number of compiler runs from 1 to 64, not '65'"},
      {"-j -1", "-j takes a number of compiler runs from 1 to 64, not '-1'"},
      {"-j", "option '-j' needs a value"},
      {"--cache a --no-cache", "--cache and --no-cache exclude each other"},
  };
  for (const Case& c : cases) {
    const auto result = mwbuild_.Run(BuildCommand("x.exe", c.options));
    EXPECT_EQ(result.exitCode, 5) << c.options << result.out << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.options << result.err;
    // The same x.exe path is checked after every case, so none of the refusals may create it.
    EXPECT_FALSE(platform::FileExists(dir_.File("x.exe"))) << c.options;
  }
}

TEST_F(MwbuildJobsTest, ACacheFolderThatCannotBeMadeIsSaidAndTheBuildGoesOn) {
  // A regular file is placed where a folder would be needed, so the cache folder below it cannot
  // be created.
  ASSERT_TRUE(platform::WriteWholeFile(dir_.File("a file"), "not a folder"));
  const auto result =
      mwbuild_.Run(BuildCommand("x.exe", "--cache " + Quoted(dir_.File("a file") + "/cache")));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("cannot be made; every difference is computed."), std::string::npos)
      << result.out;
  // Without a usable cache the build goes on, and no cache line is printed.
  EXPECT_EQ(CacheLine(result.out), "");
}

}  // namespace
}  // namespace mw
