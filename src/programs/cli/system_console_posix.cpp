/*
 * Answers the system questions on POSIX systems: terminal checks and width come from standard
 * output, full paths come from std::filesystem, and COM operations always fail because there is no
 * COM.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/file_system.h"
#include "programs/cli/system_console.h"

namespace mw::cli {

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::size_t TerminalColumns() {
  winsize size{};
  // A zero width is treated like a failed ioctl and gives 80.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

std::string FullPathFromArgument(const std::string& path) {
  std::error_code failure;
  std::filesystem::path full = std::filesystem::absolute(platform::ToNativePath(path), failure);
  // If absolute() fails, the path is only normalised as typed, and so may stay relative.
  if (failure) full = platform::ToNativePath(path);
  // Trailing slashes are then trimmed while more than one character remains, so "/" itself
  // survives.
  std::string text = full.lexically_normal().string();
  // "/tmp/x/" and "/tmp/x" name the same folder; the core wants no trailing separator.
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return platform::FromNativePath(text);
}

bool RegisterComServerForItem(const std::string& path, bool registering, std::string& failure) {
  failure = std::string("COM ") + (registering ? "registration" : "unregistration") + " of " +
            path + " is only possible on Windows";
  return false;
}

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

}  // namespace mw::cli
