#include "programs/builder/ui/ui_metrics.h"

#include <cmath>

namespace mw::builder {

namespace {
int ScreenDpi(int axis) {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, axis) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}
}  // namespace

TwipScale ScreenTwipScale() { return TwipScale::FromDpi(ScreenDpi(LOGPIXELSX), ScreenDpi(LOGPIXELSY)); }

HFONT CreatePointFont(const wchar_t* face, double points, bool bold) {
  LOGFONTW font{};
  font.lfHeight = -static_cast<LONG>(std::lround(points * ScreenDpi(LOGPIXELSY) / 72.0));
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return ::CreateFontIndirectW(&font);
}

}  // namespace mw::builder
