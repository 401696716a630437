/*
 * Resolves the user's home folder and the XDG base folders from the environment; XdgBaseFolder
 * falls back to a path under HomeFolder.
 */
#include "platform/posix/xdg_folders_posix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace mw::platform {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  return "/tmp";
}

std::string XdgBaseFolder(const char* variable, const char* belowHome) {
  const char* given = std::getenv(variable);
  // Once a value is chosen, trailing slashes are stripped, but a lone "/" stays as it is.
  std::string folder = given && given[0] == '/' ? given : HomeFolder() + belowHome;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace mw::platform
