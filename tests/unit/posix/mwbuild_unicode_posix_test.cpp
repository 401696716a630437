// mwbuild on trees whose folder and file names are in other scripts: compare,
// build, info and apply keep every name whole, and a name that is not UTF-8
// is refused rather than dropped.
#include <gtest/gtest.h>

#include <string>

#include "core/common/utf8.h"
#include "platform/file_system.h"
#include "support/demo_update.h"
#include "support/runtimes.h"
#include "support/temp_dir.h"
#include "unit/posix/mwbuild_runner.h"

namespace mw {
namespace {

using test::Quoted;

// Both trees come from the shared Unicode fixtures and sit under Root(). The runner keeps its own
// home, so only the trees and the set carry non-ASCII names.
class MwbuildUnicodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteFileTree(Old(), test::UnicodeOldTree()));
    ASSERT_TRUE(test::WriteFileTree(New(), test::UnicodeNewTree()));
  }

  // Under a profile-like folder named in Cyrillic and Japanese.
  std::string Root() const { return dir_.File("\u0414\u043C\u0438\u0442\u0440\u0438\u0439"); }
  // The tree names mix Japanese with a blank, so every command must quote them.
  std::string Old() const { return Root() + "/\u65E5\u672C\u8A9E App 1"; }
  std::string New() const { return Root() + "/\u65E5\u672C\u8A9E App 2"; }
  std::string Set() const { return Root() + "/\u66F4\u65B0.pts"; }
  std::string Patcher() const { return Root() + "/\u66F4\u65B0.exe"; }

  test::MwbuildResult Compare() const {
    // compare writes the set from the two trees; both tests start with it.
    return mwbuild_.Run("compare " + Quoted(Old()) + " " + Quoted(New()) + " --output " +
                        Quoted(Set()));
  }

  test::TempDir dir_;
  const test::MwbuildRunner mwbuild_;
};

TEST_F(MwbuildUnicodeTest, CompareBuildAndApplyKeepEveryName) {
  test::MwbuildResult result = Compare();
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const auto set = platform::ReadWholeFile(Set());
  ASSERT_TRUE(set);
  // Not every name fits a code page: UTF-8 with its mark, the names as they are.
  EXPECT_TRUE(set->starts_with(utf8::kByteOrderMark));
  EXPECT_NE(set->find("Name:\u0447\u0438\u0442\u0430\u0442\u044C.txt"), std::string::npos) << *set;
  // The destination keeps the Windows form: {app}, a backslash, then an Arabic name with a blank
  // and an emoji.
  EXPECT_NE(set->find("Dest:{app}\\\u0645\u0644\u0641 \U0001F389"), std::string::npos) << *set;

  // compare needs no patcher runtimes, so the set checks above run even when the rest is skipped.
  if (!test::CarriesPatcherRuntimes()) {
    GTEST_SKIP() << "no x86_64 runtimes were embedded (see MW_RUNTIME_DIR)";
  }
  result = mwbuild_.Run("build " + Quoted(Set()) + " --output " + Quoted(Patcher()));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  result = mwbuild_.Run("info " + Quoted(Patcher()));
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("\uD55C\uAD6D\uC5B4.dll"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("party.txt"), std::string::npos) << result.out;

  const std::string target =
      Root() + "/\u0423\u0441\u0442\u0430\u043D\u043E\u0432\u043B\u0435\u043D\u043E";
  // The target gets a fresh copy of the old tree; after apply it must equal the new tree exactly.
  ASSERT_TRUE(test::WriteFileTree(target, test::UnicodeOldTree()));
  // "{app}=" and the target are quoted as one argument, so the braces and the Cyrillic path reach
  // mwbuild unchanged.
  result = mwbuild_.Run("apply " + Quoted(Patcher()) + " --folder " + Quoted("{app}=" + target) +
                        " --no-backup");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(test::ReadFileTree(target), test::UnicodeNewTree());
}

TEST_F(MwbuildUnicodeTest, ANameThatIsNotUtf8IsRefusedNamingTheFile) {
  // 0xE9 alone is not valid UTF-8, so this name cannot be decoded.
  ASSERT_TRUE(platform::WriteWholeFile(New() + "/caf\xE9.txt", "Latin-1 name"));
  const test::MwbuildResult result = Compare();
  EXPECT_NE(result.exitCode, 0) << result.out << result.err;
  const std::string all = result.out + result.err;
  // The message shows the undecodable byte as U+FFFD.
  EXPECT_NE(all.find("caf\uFFFD.txt' cannot be stored"), std::string::npos) << all;
  EXPECT_NE(all.find("No patch set was written"), std::string::npos) << all;
  // A refused name must leave no set file behind, not even a partial one.
  EXPECT_FALSE(platform::FileExists(Set()));
}

}  // namespace
}  // namespace mw
