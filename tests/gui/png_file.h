// Writes a window's picture as a PNG file (uncompressed deflate), so that a
// screenshot needs nothing outside the test programs.
#pragma once

#include <windows.h>

#include <string>

namespace mw::test {

// What the screen shows under a window: 24-bit pixels, top row first, three
// bytes each (red, green, blue); empty when the capture failed.
struct ScreenPicture {
  int width = 0;
  int height = 0;
  std::string rgb;

  bool Empty() const { return rgb.empty(); }
  // The colour at a point of the window (RGB()); CLR_INVALID outside it.
  COLORREF At(int x, int y) const;
};

ScreenPicture CaptureWindow(HWND window);
// Writes the picture as a PNG file; false when it is empty or the write failed.
bool SavePng(const ScreenPicture& picture, const std::string& path);
// Captures the window as it is on the screen; false when the capture or the
// write failed.
bool SaveWindowAsPng(HWND window, const std::string& path);

}  // namespace mw::test
