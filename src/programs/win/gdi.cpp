/*
 * Converts point sizes to pixel heights at the screen's vertical DPI, both for fonts made on their
 * own and for DialogFont's sized copies.
 */
#include "programs/win/gdi.h"

#include <cmath>

namespace mw::win {

int ScreenLogPixels(int index) {
  HDC screen = ::GetDC(nullptr);
  const int value = screen ? ::GetDeviceCaps(screen, index) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  return value > 0 ? value : 96;
}

HFONT CreatePointFont(const wchar_t* face, double points, bool bold) {
  LOGFONTW font{};
  // A negative height asks for the character height without internal leading; for example, 9
  // points at 96 DPI gives -12.
  font.lfHeight = -static_cast<LONG>(std::lround(points * ScreenLogPixels(LOGPIXELSY) / 72.0));
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  ::lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return ::CreateFontIndirectW(&font);
}

HFONT DialogFont::MakeInPoints(HWND dialog, double points) {
  return MakeFrom(dialog, 100,
                  -static_cast<LONG>(std::lround(points * ScreenLogPixels(LOGPIXELSY) / 72.0)));
}

}  // namespace mw::win
