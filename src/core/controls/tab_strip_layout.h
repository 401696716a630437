// The tab strip's geometry, in pixels of the control's client area.
//
// The window measures the captions and draws; these functions decide where the
// strip, the tabs and the buttons lie, how far the strip is scrolled, what the
// mouse hits and where a dragged tab goes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/controls/geometry.h"

namespace mw::controls {

enum EMDITabAlign : std::int32_t { TabAlignTop = 0, TabAlignBottom = 1 };

inline constexpr long kStripButtonSize = 16;
inline constexpr long kInitialTabHeight = 24;

struct StripSettings {
  Rect client;  // the control's client rectangle
  long tabHeight = kInitialTabHeight;
  EMDITabAlign align = TabAlignBottom;
  bool allowScroll = false;
  bool showCloseButton = false;
  bool pinnable = false;
};

// What the strip needs to know of one tab.
struct TabMeasure {
  long textWidth = 0;  // caption width in the font the tab is drawn with
  bool hasIcon = false;
};

struct StripGeometry {
  Rect strip;
  std::vector<Rect> tabs;   // unscrolled, in display order
  long availableEnd = 0;    // tabs are cut off here
  bool equalShare = false;  // the tabs share the width; captions end in an ellipsis
  Rect buttonArea;
  Rect scrollLeftButton;
  Rect scrollRightButton;
  Rect closeButton;
  bool scrollButtonsShown = false;
  bool closeButtonShown = false;
};

// The strip, the unscrolled tab rectangles and the buttons. iconWidth counts
// only when an image list is set (pass 0 otherwise).
StripGeometry LayOutStrip(const StripSettings& settings, const std::vector<TabMeasure>& tabs,
                          long iconWidth);

// The tab height for the fonts' "Zg" heights and the image list's icon height
// (0 without one).
long TabHeightFor(long normalTextHeight, long selectedTextHeight, long iconHeight);

// The offset that brings a newly selected tab into view (before the end limit).
long BringTabIntoView(const Rect& tab, const Rect& strip, long offset);
// The end limit: the last tab does not scroll further left than needed.
long LimitScrollAtEnd(long lastTabRight, long clientWidth, bool allowScroll, long offset);
// How far one press of a scroll button moves the strip.
long ScrollDistance(const std::vector<Rect>& tabs, long clientWidth);
long ScrollLeftOffset(const std::vector<Rect>& tabs, long clientWidth, long offset);
long ScrollRightOffset(const std::vector<Rect>& tabs, long clientWidth, bool allowScroll,
                       long offset);

enum class StripButton { kNone = 0, kScrollLeft = 1, kScrollRight = 2, kClose = 3 };

struct StripButtonStates {
  bool scrollLeftEnabled = false;
  bool scrollRightEnabled = false;
  bool closeEnabled = false;
};
StripButtonStates ButtonStates(const StripGeometry& geometry, long offset, bool selectedCanClose);

// The 1-based tab under (x, y), or 0: enabled tabs only, never inside the
// button area. tabEnabled runs parallel to geometry.tabs.
int TabAt(const StripGeometry& geometry, const std::vector<bool>& tabEnabled, long x, long y,
          long offset);
// The enabled strip button under (x, y).
StripButton ButtonAt(const StripGeometry& geometry, const StripButtonStates& states,
                     bool allowScroll, long x, long y);

// Drag reordering of a pressed tab.
struct ReorderGuard {
  bool active = false;  // a reorder happened and the cursor has not left it yet
  long lastX = 0;       // the cursor's x at that reorder
};
// The position the dragged tab moves to for a cursor at (x, y), or nullopt.
// Updates the guard when it returns a position.
std::optional<int> ReorderTarget(const StripGeometry& geometry, int dragged, long x, long y,
                                 long offset, ReorderGuard& guard);

// Colours 0x00BBGGRR: per channel round(w * c1 / 255 + c2 * (255 - w) / 255).
std::uint32_t BlendColours(std::uint32_t c1, std::uint32_t c2, int weight);
// The strip's fill: the button face blended with white.
inline std::uint32_t StripColour(std::uint32_t buttonFace) {
  return BlendColours(buttonFace, 0x00FFFFFFu, 115);
}

}  // namespace mw::controls
