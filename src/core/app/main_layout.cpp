/*
 * Converts the main window's pixel sizes into child rectangles: each size is turned into twips,
 * the builder's twip offsets are applied, and the result is converted back with one rounding per
 * value. A TwipScale made by FromDpi goes to each rectangle function. None of the functions keeps
 * state, so they can be called in any order.
 */
#include "core/app/main_layout.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kSplitterGap = 30.0;   // twips between the toolbars and the splitter
constexpr double kPanelInset = 15.0;    // twips: a panel child's left and top
constexpr double kPanelShrink = 45.0;   // twips: what a panel child gives up in width and height
constexpr double kListOverhang = 15.0;  // twips: the status list beyond its control

int Round(double value) { return static_cast<int>(std::lround(value)); }
int NotNegative(int value) { return std::max(value, 0); }
}  // namespace

TwipScale TwipScale::FromDpi(int dpiX, int dpiY) {
  TwipScale scale;
  // A DPI of 0 or less keeps the default of 15 twips per pixel instead of dividing by zero. 144
  // DPI gives 1440 / 144 = 10.
  if (dpiX > 0) scale.x = kTwipsPerInch / dpiX;
  if (dpiY > 0) scale.y = kTwipsPerInch / dpiY;
  return scale;
}

// lround rounds halves away from zero: 22.5 twips at scale 15 is 1.5, which becomes 2 pixels.
int TwipScale::ToPixelsX(double twips) const { return Round(twips / x); }
int TwipScale::ToPixelsY(double twips) const { return Round(twips / y); }

LayoutRect MainSplitterRect(const MainLayoutInput& input) {
  const TwipScale& s = input.scale;
  const double top = s.ToTwipsY(input.toolbarHeight) + kSplitterGap;
  // At 96 DPI with a client of 600, a toolbar of 50 and a status bar of 20 pixels, the height is
  // 9000 − 750 − 300 − 30 = 7920 twips, or 528 pixels. The top is 750 + 30 = 780 twips, or 52
  // pixels.
  const double height = s.ToTwipsY(input.clientHeight) - s.ToTwipsY(input.toolbarHeight) -
                        s.ToTwipsY(input.statusBarHeight) - kSplitterGap;
  return {0, s.ToPixelsY(top), NotNegative(input.clientWidth), NotNegative(s.ToPixelsY(height))};
}

LayoutRect PanelChildRect(int panelWidth, int panelHeight, const TwipScale& scale) {
  return {scale.ToPixelsX(kPanelInset), scale.ToPixelsY(kPanelInset),
          NotNegative(scale.ToPixelsX(scale.ToTwipsX(panelWidth) - kPanelShrink)),
          NotNegative(scale.ToPixelsY(scale.ToTwipsY(panelHeight) - kPanelShrink))};
}

LayoutRect StatusListRect(int controlWidth, int controlHeight, const TwipScale& scale) {
  return {-scale.ToPixelsX(kListOverhang), -scale.ToPixelsY(kListOverhang),
          NotNegative(scale.ToPixelsX(scale.ToTwipsX(controlWidth) + 2 * kListOverhang)),
          NotNegative(scale.ToPixelsY(scale.ToTwipsY(controlHeight) + 2 * kListOverhang))};
}

LayoutRect ProgressBarRect(int left, int top, int right, int bottom) {
  // The bar sits one pixel in from the left and top and is three pixels narrower and lower in all,
  // so it ends two pixels in from the right and bottom.
  return {left + 1, top + 1, NotNegative(right - left - 3), NotNegative(bottom - top - 3)};
}

LayoutRect CentredRect(int width, int height, int screenLeft, int screenTop, int screenWidth,
                      int screenHeight) {
  // Integer division truncates toward zero, so a leftover of 223 gives 111. A window larger than
  // the screen gets a negative offset.
  return {screenLeft + (screenWidth - width) / 2, screenTop + (screenHeight - height) / 2, width,
          height};
}

int SplitterPositionFromSetting(long stored, int defaultValue) {
  // Zero, negative values and anything above 32767 fall back to the default, so 40000 gives
  // defaultValue.
  if (stored < 1 || stored > 32767) return defaultValue;
  return static_cast<int>(stored);
}

}  // namespace mw
