// The screen's measures and the fonts the programs' windows make: one place
// for the screen's DPI, fonts given in points, and bold copies of a dialog's
// own font.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace mw::win {

// The screen's logical pixels per inch along LOGPIXELSX or LOGPIXELSY; 96
// when the screen cannot be asked.
int ScreenLogPixels(int index);

// A font of the given face and size in points (8.25, 9.75, ...) at the
// screen's DPI; nullptr when the system refuses it. The caller deletes it.
HFONT CreatePointFont(const wchar_t* face, double points, bool bold);

// A bold copy of a dialog's font (the system's GUI font when the dialog has
// none), optionally of another height, owned here and deleted with it.
class DialogFont {
 public:
  DialogFont() = default;
  ~DialogFont();
  DialogFont(const DialogFont&) = delete;
  DialogFont& operator=(const DialogFont&) = delete;

  // Makes the font from `dialog`'s once; heightPercent scales its height.
  // Nullptr when the system refuses it.
  HFONT Make(HWND dialog, int heightPercent = 100);
  // The same of the given size in points (15.75, ...) at the screen's DPI.
  // (gdi.cpp)
  HFONT MakeInPoints(HWND dialog, double points);
  // Makes the font and sets it on the dialog's controls `ids`.
  void Apply(HWND dialog, std::initializer_list<int> ids, int heightPercent = 100);
  HFONT get() const { return font_; }

 private:
  // height: the font's own lfHeight, or 0 for the dialog's scaled.
  HFONT MakeFrom(HWND dialog, int heightPercent, LONG height);

  HFONT font_ = nullptr;
};

}  // namespace mw::win
