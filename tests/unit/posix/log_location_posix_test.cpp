/*
 * Tests how the platform layer places the log and cache folders under HOME and the XDG variables,
 * and how log timestamps follow the locale. Each test changes variables only through
 * ScopedEnvironment, which on leaving its scope restores the earlier value, or the earlier
 * absence. Cases therefore cannot leak into each other or into later tests. HOME and the XDG
 * variables point at temporary folders. The log folder is expected to be created, while the cache
 * folder is only computed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "core/common/error_log.h"
#include "platform/cache_files.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/log_folder.h"
#include "support/temp_dir.h"

namespace mw::platform {
namespace {

// Sets (or with nullopt removes) an environment variable for one scope.
class ScopedEnvironment {
 public:
  // The old value is recorded before any change; only the name pointer is kept, so the name must
  // outlive the object.
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    // getenv's pointer may not stay valid after setenv, so its text is copied into old_ first.
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  // Restores the earlier value, or unsets the variable if it did not exist before.
  ~ScopedEnvironment() { Apply(old_); }

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Not owned; callers pass string literals.
  const char* name_;
  // nullopt means the variable was unset when the object was made.
  std::optional<std::string> old_;
};

TEST(LogFolderPosixTest, FollowsTheStateFolderRulesAndCreatesTheFolder) {
  test::TempDir home;
  test::TempDir state;
  struct Case {
    const char* name;
    std::optional<std::string> stateHome;
    std::string expected;
  };
  // Empty and relative values are both ignored in favour of HOME's .local/state, and a trailing
  // slash is not doubled in the result.
  const Case cases[] = {
      {"state home set", state.Path(), state.Path() + "/mendwell"},
      {"state home with a trailing slash", state.Path() + "/", state.Path() + "/mendwell"},
      {"state home unset", std::nullopt, home.Path() + "/.local/state/mendwell"},
      {"state home empty", std::string(), home.Path() + "/.local/state/mendwell"},
      {"state home relative", std::string("relative/state"),
       home.Path() + "/.local/state/mendwell"},
  };
  // HOME is set once for all cases. Each case's stateVariable is destroyed at the end of its
  // iteration, which restores XDG_STATE_HOME before the next case.
  const ScopedEnvironment homeVariable("HOME", home.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedEnvironment stateVariable("XDG_STATE_HOME", c.stateHome);
    EXPECT_EQ(LogFolder(), c.expected);
    // LogFolder is expected to create the folder it returns.
    EXPECT_TRUE(FolderExists(c.expected));
  }
  // The relative value must not have been used to create a folder below home.
  EXPECT_FALSE(FolderExists(home.Path() + "/relative"));
}

TEST(CacheFolderPosixTest, FollowsTheCacheFolderRulesWithoutMakingIt) {
  test::TempDir home;
  struct Case {
    const char* name;
    std::optional<std::string> cacheHome;
    std::string expected;
  };
  // The paths under /srv need not exist, since only the computed path is compared. "/srv/cache//"
  // loses both trailing slashes.
  const Case cases[] = {
      {"cache home set", std::string("/srv/cache"), "/srv/cache/mendwell"},
      {"cache home with a trailing slash", std::string("/srv/cache//"), "/srv/cache/mendwell"},
      {"cache home unset", std::nullopt, home.Path() + "/.cache/mendwell"},
      {"cache home empty", std::string(), home.Path() + "/.cache/mendwell"},
      {"cache home relative", std::string("relative/cache"), home.Path() + "/.cache/mendwell"},
  };
  const ScopedEnvironment homeVariable("HOME", home.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedEnvironment cacheVariable("XDG_CACHE_HOME", c.cacheHome);
    EXPECT_EQ(UserCacheFolder(), c.expected);
  }
  // No case may create the fallback cache folder.
  EXPECT_FALSE(FolderExists(home.Path() + "/.cache"));
}

TEST(LogFolderPosixTest, DefaultLogPathIsTheLogFileInThatFolder) {
  test::TempDir state;
  const ScopedEnvironment stateVariable("XDG_STATE_HOME", state.Path());
  // The log file has a fixed name inside the log folder, here one below a temporary
  // XDG_STATE_HOME.
  EXPECT_EQ(DefaultErrorLogPath(), state.Path() + "/mendwell/Mendwell Builder Log.txt");
}

TEST(LogTimestampPosixTest, UsesTheDateAndTimeFormatsOfTheChosenLocale) {
  // LC_ALL is removed because it would override LC_TIME.
  const ScopedEnvironment all("LC_ALL", std::nullopt);
  const ScopedEnvironment time("LC_TIME", std::string("C"));
  const LocalTimestamp now = LogTimestamp();
  EXPECT_TRUE(std::regex_match(now.date, std::regex(R"(\d\d/\d\d/\d\d)"))) << now.date;
  EXPECT_TRUE(std::regex_match(now.time, std::regex(R"(\d\d:\d\d:\d\d)"))) << now.time;
}

// A locale name that is not expected to be installed; the formats must still come out as two-digit
// groups.
TEST(LogTimestampPosixTest, UnknownLocaleFallsBackToTheCFormats) {
  const ScopedEnvironment all("LC_ALL", std::string("xx_NOWHERE.UTF-8"));
  const LocalTimestamp now = LogTimestamp();
  EXPECT_TRUE(std::regex_match(now.date, std::regex(R"(\d\d/\d\d/\d\d)"))) << now.date;
  EXPECT_TRUE(std::regex_match(now.time, std::regex(R"(\d\d:\d\d:\d\d)"))) << now.time;
}

}  // namespace
}  // namespace mw::platform
