// Small owners for GDI objects and device contexts, and the conversions the
// controls share (colours, fonts, twips).
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>

#include "core/controls/geometry.h"
#include "core/controls/property_store.h"

namespace mw::controls {

// A GDI object (pen, brush, font, bitmap), deleted with its owner.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { reset(); }
  Handle get() const { return handle_; }
  void reset(Handle handle = nullptr) {
    if (handle_) ::DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

// An object selected into a DC for one scope.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() {
    if (previous_) ::SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { ::EndPaint(window_, &paint_); }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() { ::ReleaseDC(window_, dc_); }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An off-screen bitmap with its DC. It grows when asked for a larger size and
// never shrinks.
class MemoryDc {
 public:
  MemoryDc() = default;
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  ~MemoryDc() { Release(); }

  // false when the DC or bitmap cannot be created.
  bool EnsureSize(HDC reference, int width, int height);
  HDC get() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Release();

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// 0x80000000 + index is a system colour.
COLORREF ToColorRef(std::uint32_t colour);

// A font for a spec at the screen's resolution.
HFONT CreateFontFor(const FontSpec& font);

// Twips per pixel of the screen, horizontally and vertically (15 at 96 DPI).
int TwipsPerPixelX();
int TwipsPerPixelY();
inline long PixelsToTwipsX(long pixels) { return pixels * TwipsPerPixelX(); }
inline long PixelsToTwipsY(long pixels) { return pixels * TwipsPerPixelY(); }
long TwipsToPixelsX(long twips);
long TwipsToPixelsY(long twips);

void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel line from (x1, y1) to (x2, y2), both ends included.
void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
// A one-pixel bevel just inside `rect`: top and left in one colour, bottom
// and right in the other.
void DrawBevel(HDC dc, const Rect& rect, COLORREF topLeft, COLORREF bottomRight);

}  // namespace mw::controls
