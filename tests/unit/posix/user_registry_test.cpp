/*
 * SettingsFilePath builds the settings file's path from XDG_CONFIG_HOME and HOME. UserRegistry
 * must be a FileRegistry whose file is the one that path names for the current environment.
 */
#include "platform/posix/user_registry_posix.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/file_registry.h"

namespace mw::platform {
namespace {

TEST(UserRegistryTest, SettingsFileFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdgConfigHome;
    const char* home;
    std::string expected;
  };
  // An absolute XDG_CONFIG_HOME is used with any trailing slash dropped, and "/" gives
  // "/mendwell". An unset, empty or relative one falls back to HOME/.config. With no HOME either,
  // the result is a relative ".config/..." path.
  const Case cases[] = {
      {"/cfg", "/home/ann", "/cfg/mendwell/settings.reg"},
      {"/cfg/", "/home/ann", "/cfg/mendwell/settings.reg"},
      {nullptr, "/home/ann", "/home/ann/.config/mendwell/settings.reg"},
      {"", "/home/ann", "/home/ann/.config/mendwell/settings.reg"},
      {"relative/cfg", "/home/ann", "/home/ann/.config/mendwell/settings.reg"},
      {"/", "/home/ann", "/mendwell/settings.reg"},
      {nullptr, nullptr, ".config/mendwell/settings.reg"},
      {nullptr, "", ".config/mendwell/settings.reg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsFilePath(c.xdgConfigHome, c.home), c.expected)
        << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " / "
        << (c.home ? c.home : "(unset)");
  }
}

TEST(UserRegistryTest, TheUserRegistryIsTheFileOfTheEnvironment) {
  // The old value is copied before setenv, because the pointer from getenv may not stay valid
  // after the environment changes.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string previous = saved ? saved : "";
  ::setenv("XDG_CONFIG_HOME", "/nonexistent-mendwell-test", 1);
  const auto registry = UserRegistry();
  // The variable is restored before any ASSERT, because a failing ASSERT returns at once and would
  // leave the environment changed for later tests.
  if (saved) {
    ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  const auto* file = dynamic_cast<FileRegistry*>(registry.get());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Path(), "/nonexistent-mendwell-test/mendwell/settings.reg");
}

}  // namespace
}  // namespace mw::platform
