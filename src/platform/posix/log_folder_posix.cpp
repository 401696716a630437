#include "platform/log_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace mw::platform {

namespace {
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  return "/tmp";
}

std::string StateFolder() {
  // The base directory rules allow only absolute paths; anything else is ignored.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return state;
  return HomeFolder() + "/.local/state";
}
}  // namespace

std::string LogFolder() noexcept {
  try {
    std::string folder = StateFolder();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder += "/mendwell";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
  } catch (...) {
    return {};
  }
}

}  // namespace mw::platform
