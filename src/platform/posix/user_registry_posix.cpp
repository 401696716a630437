#include "platform/posix/user_registry_posix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/file_registry.h"

namespace mw::platform {

std::string SettingsFilePath(const char* xdgConfigHome, const char* home) {
  // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory rules say.
  std::string config;
  if (xdgConfigHome && xdgConfigHome[0] == '/') {
    config = xdgConfigHome;
  } else if (home && home[0] != '\0') {
    config = std::string(home) + "/.config";
  } else {
    config = ".config";
  }
  while (!config.empty() && config.back() == '/') config.pop_back();
  return config + "/mendwell/settings.reg";
}

std::unique_ptr<IRegistry> UserRegistry() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // Services and su shells may run without HOME; the account still has one.
    if (const passwd* account = ::getpwuid(::getuid())) home = account->pw_dir;
  }
  return std::make_unique<FileRegistry>(SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), home));
}

}  // namespace mw::platform
