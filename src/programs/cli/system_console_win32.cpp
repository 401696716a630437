/*
 * Answers the system questions on Windows: the console mode and window width of the standard
 * output handle, full paths from GetFullPathNameW, and COM registration through the runtime's
 * helper, inside an apartment the object joins and leaves.
 */
#include <objbase.h>
#include <windows.h>

#include <vector>

#include "platform/win32/wide_path.h"
#include "programs/cli/system_console.h"
#include "programs/runtime/com_registration.h"

namespace mw::cli {

bool StandardOutputIsTerminal() {
  DWORD mode = 0;
  // GetConsoleMode fails on a handle redirected to a file or pipe, so success means a console.
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

std::size_t TerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
    // This is the visible window width, not the buffer width: Left 0 and Right 79 give 80 columns.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return static_cast<std::size_t>(columns);
  }
  return 80;
}

std::string FullPathFromArgument(const std::string& path) {
  const std::wstring wide = platform::WideText(path);
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD length =
      GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  // A buffer that is too small makes the call return the needed size including the terminator, so
  // the second call gets enough room.
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  }
  // On failure, or when the path still does not fit, the argument is returned unchanged.
  if (length == 0 || length >= buffer.size()) return path;
  // Trailing backslashes are trimmed only above three characters, so "C:\" stays whole while
  // "C:\x\" becomes "C:\x".
  std::string full = platform::NarrowText(std::wstring_view(buffer.data(), length));
  // "C:\x\" and "C:\x" name the same folder; a drive's root keeps its backslash.
  while (full.size() > 3 && full.back() == '\\') full.pop_back();
  return full;
}

bool RegisterComServerForItem(const std::string& path, bool registering, std::string& failure) {
  return runtime::RegisterComServer(path, registering, failure);
}

// Only a successful CoInitializeEx is balanced by CoUninitialize; S_FALSE counts as success and is
// balanced too.
ComApartment::ComApartment()
    : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
  if (initialised_) CoUninitialize();
}

}  // namespace mw::cli
