// Where the main window's parts go, without any window: the splitter that
// fills the client area between the toolbars and the status bar, a panel's
// single child, the status pane's list, the progress bar inside the status
// bar and the splash window's place.
//
// The builder's layout is specified in twips; the window works in pixels.
// Twips are converted with the screen's own ratio (15 twips per pixel at
// 96 DPI, 10 at 144 DPI) in floating point and rounded once at the end, so
// that no size loses a pixel to truncation at either resolution.
#pragma once

namespace mw {

struct LayoutRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const LayoutRect&) const = default;
};

// Twips per pixel on each axis (1440 / the screen's dots per inch).
struct TwipScale {
  double x = 15.0;
  double y = 15.0;
  static TwipScale FromDpi(int dpiX, int dpiY);
  int ToPixelsX(double twips) const;
  int ToPixelsY(double twips) const;
  double ToTwipsX(int pixels) const { return pixels * x; }
  double ToTwipsY(int pixels) const { return pixels * y; }
};

struct MainLayoutInput {
  int clientWidth = 0;      // pixels: the main window's client area
  int clientHeight = 0;
  int toolbarHeight = 0;    // pixels: the top docking area (the rebar)
  int statusBarHeight = 0;  // pixels: 0 while the status bar is hidden
  TwipScale scale;
};

// The outer splitter: left 0, top = toolbars + 30 twips, the full client
// width, and the height left between toolbars and status bar less 30 twips.
// Never negative.
LayoutRect MainSplitterRect(const MainLayoutInput& input);

// A panel's single child: at (15, 15) twips with the panel's width and
// height less 45 twips; never negative.
LayoutRect PanelChildRect(int panelWidth, int panelHeight, const TwipScale& scale);

// The status pane's list: 15 twips above and to the left of the control and
// 30 twips wider and higher, so that its border lies outside the control.
LayoutRect StatusListRect(int controlWidth, int controlHeight, const TwipScale& scale);

// The progress bar inside the status bar's first part, from that part's
// rectangle (SB_GETRECT: left, top, right, bottom).
LayoutRect ProgressBarRect(int left, int top, int right, int bottom);

// A window of the given size centred on a screen (work area) of the given
// size and origin.
LayoutRect CentredRect(int width, int height, int screenLeft, int screenTop, int screenWidth,
                      int screenHeight);

// The splitters' stored positions (twips), read with their defaults and kept
// inside the range a splitter position can hold (1 to 32767).
inline constexpr int kDefaultSplitterTop = 5310;
inline constexpr int kDefaultSplitterLeft = 2465;
int SplitterPositionFromSetting(long stored, int defaultValue);

}  // namespace mw
