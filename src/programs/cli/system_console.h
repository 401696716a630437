// What mwbuild asks of the system it runs on; system_console_win32.cpp and
// system_console_posix.cpp answer.
#pragma once

#include <cstddef>
#include <string>

namespace mw::cli {

// True when standard output is a terminal (a console window on Windows).
bool StandardOutputIsTerminal();

// The columns of the terminal on standard output; 80 when unknown.
std::size_t TerminalColumns();

// The full path of a path typed by the user (relative to the current folder,
// "." and ".." steps resolved), in the core's backslash form.
std::string FullPathFromArgument(const std::string& path);

// Registers (true) or unregisters (false) a COM server or type library for
// an item of `mwbuild apply`. On systems without COM it fails and says so.
bool RegisterComServerForItem(const std::string& path, bool registering, std::string& failure);

// Prepares the thread for COM registration where the system has COM; the
// object undoes it when destroyed.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  [[maybe_unused]] bool initialised_ = false;  // used where the system has COM
};

}  // namespace mw::cli
