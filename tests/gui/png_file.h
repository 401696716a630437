// Writes a window's picture as a PNG file (uncompressed deflate), so that a
// screenshot needs nothing outside the test programs.
#pragma once

#include <windows.h>

#include <string>

namespace mw::test {

// Captures the window as it is on the screen; false when the capture or the
// write failed.
bool SaveWindowAsPng(HWND window, const std::string& path);

}  // namespace mw::test
