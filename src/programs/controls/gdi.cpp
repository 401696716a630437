/*
 * Implements the shared drawing helpers: a memory DC that recreates its bitmap only when asked for
 * more room, conversion of stored colours and font specs into GDI values, twips conversions from
 * the screen's DPI, and line, bevel and fill drawing that restores the DC's selection afterwards.
 */
#include "programs/controls/gdi.h"

#include <cmath>

#include "programs/win/gdi.h"
#include "programs/win/text.h"

namespace mw::controls {

bool MemoryDc::EnsureSize(HDC reference, int width, int height) {
  // Any request no larger than the current bitmap reuses it, so 100x50 serves 80x50; a 120x40
  // request rebuilds the bitmap at exactly 120x40.
  if (dc_ && width <= width_ && height <= height_) return true;
  Release();
  dc_ = ::CreateCompatibleDC(reference);
  if (!dc_) return false;
  bitmap_ = ::CreateCompatibleBitmap(reference, width, height);
  if (!bitmap_) {
    Release();
    return false;
  }
  previous_ = ::SelectObject(dc_, bitmap_);
  width_ = width;
  height_ = height;
  return true;
}

void MemoryDc::Release() {
  // Our bitmap is deselected before it is deleted, because a bitmap still selected into a DC
  // cannot be deleted.
  if (dc_ && previous_) ::SelectObject(dc_, previous_);
  if (bitmap_) ::DeleteObject(bitmap_);
  if (dc_) ::DeleteDC(dc_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  previous_ = nullptr;
  width_ = height_ = 0;
}

COLORREF ToColorRef(std::uint32_t colour) {
  // With the high bit set, the low byte is a GetSysColor index (0x80000005 gives system colour 5);
  // otherwise the low 24 bits are the RGB value.
  if (colour & 0x80000000u) return ::GetSysColor(static_cast<int>(colour & 0xFFu));
  return static_cast<COLORREF>(colour & 0x00FFFFFFu);
}

using win::ScreenLogPixels;

HFONT CreateFontFor(const FontSpec& font) {
  // A negative height asks for character height rather than cell height: 10 points at 96 DPI is
  // 10*96/72 = 13.33, which gives -13.
  const int height =
      -static_cast<int>(std::lround(font.points * ScreenLogPixels(LOGPIXELSY) / 72.0));
  return ::CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
                       font.underline, font.strikethrough, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       win::Widen(font.name).c_str());
}

int TwipsPerPixelX() {
  // Computed once per process by integer division: 96 DPI gives 15, 120 gives 12 and 144 gives 10.
  static const int value = 1440 / ScreenLogPixels(LOGPIXELSX);
  return value;
}

int TwipsPerPixelY() {
  static const int value = 1440 / ScreenLogPixels(LOGPIXELSY);
  return value;
}

long TwipsToPixelsX(long twips) {
  // Rounds to the nearest pixel: 100 twips at 15 per pixel is 6.67, which gives 7.
  return std::lround(static_cast<double>(twips) / TwipsPerPixelX());
}
long TwipsToPixelsY(long twips) {
  return std::lround(static_cast<double>(twips) / TwipsPerPixelY());
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  // An opaque ExtTextOutW with no text fills the rectangle with the background colour, without
  // needing a brush.
  const COLORREF previous = ::SetBkColor(dc, colour);
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  ::SetBkColor(dc, previous);
}

// LineTo leaves out its end point, so SetPixel adds it to include both ends.
void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, colour));
  Selection selected(dc, pen.get());
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
  ::SetPixel(dc, x2, y2, colour);
}

void DrawBevel(HDC dc, const Rect& r, COLORREF topLeft, COLORREF bottomRight) {
  // right and bottom are exclusive, so the lines run along the last pixels inside r.
  DrawLine(dc, r.left, r.top, r.right - 1, r.top, topLeft);
  DrawLine(dc, r.left, r.top, r.left, r.bottom - 1, topLeft);
  DrawLine(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, bottomRight);
  DrawLine(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, bottomRight);
}

}  // namespace mw::controls
