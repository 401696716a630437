// The tab area's pinnable mode and its strip glyphs, in pixels.
//
// A pinnable tab area docked to an edge of its form shows, while pinned, a
// title bar above its client area. Unpinned, it collapses to a band of the
// collapsed width along its docked edge holding one cell per tab; the panel
// slides out of that band towards the form's inside, below the title bar,
// and slides back later. The window measures and draws; these functions say
// where everything lies.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "core/controls/geometry.h"
#include "core/controls/tab_strip_layout.h"

namespace mw::controls {

// The host's docking edge of a control (its extender's Align).
enum class DockEdge { kNone = 0, kTop = 1, kBottom = 2, kLeft = 3, kRight = 4 };

// Any other number counts as kNone.
DockEdge DockEdgeFromAlign(int align);

// The collapsed strip runs down the docked edge for left, right and no
// docking, and along it for top and bottom.
inline bool IsVerticalStrip(DockEdge edge) {
  return edge != DockEdge::kTop && edge != DockEdge::kBottom;
}

// The client area for the selected tab's panel, in the control's client
// coordinates (window = its client rectangle). With tabs shown the strip's
// edge is left out; titleBarHeight > 0 lowers the top below a title bar.
Rect TabClientArea(const Rect& window, long tabHeight, EMDITabAlign align, bool showTabs,
                   long titleBarHeight);

struct TitleBarGeometry {
  Rect bar;          // framed, filled with the face colour
  Rect caption;      // the selected tab's caption, up to the buttons
  Rect closeButton;  // empty when not shown
  Rect pinButton;
};

// The title bar along the top of area, inset 2 pixels from its left, top and
// right, titleBarHeight high; square buttons as high as the bar less 4 at its
// right end, inset 2: the close button (when closeShown) rightmost, the pin
// button left of it.
TitleBarGeometry LayOutTitleBar(const Rect& area, long titleBarHeight, bool closeShown);

enum class TitleButton { kNone = 0, kClose = 1, kPin = 2 };
TitleButton TitleButtonAt(const TitleBarGeometry& geometry, long x, long y);

// The control's bounds in its parent once collapsed: the collapsed width
// across the docked edge, keeping that edge (left edge for no docking).
Rect CollapsedBounds(const Rect& bounds, DockEdge edge, long collapsedWidth);

// The bounds while sliding out from collapsed bounds to an extent (the size
// across the docked edge): they grow towards the form's inside.
Rect SlidBounds(const Rect& collapsed, DockEdge edge, long extent);

// The extents of the slide-out, one per step: from the collapsed width in
// steps of 8 up to unpinnedWidth more, the last step ending there exactly.
std::vector<long> SlideOutExtents(long collapsedWidth, long unpinnedWidth);

// Inside the control's client rectangle: the band of the collapsed strip
// along the docked edge, and the rest, where the panel slides out.
Rect CollapsedBand(const Rect& client, DockEdge edge, long collapsedWidth);
Rect SlideArea(const Rect& client, DockEdge edge, long collapsedWidth);

// The cells of the collapsed strip, one per tab in display order, from the
// band's start: each iconExtent + 8 long along the strip, the selected one
// (1-based; 0 for none) widestCaption + 8 longer for its caption; across the
// strip they fill the band.
std::vector<Rect> LayOutCollapsedStrip(const Rect& band, bool vertical, long iconExtent,
                                       long widestCaption, int count, int selected);

// The 1-based cell under (x, y), or 0.
int CollapsedCellAt(const std::vector<Rect>& cells, long x, long y);

// The strip buttons' glyphs, drawn with lines: a filled triangle for the
// scroll arrows and a cross of two strokes for close, centred in box and
// scaled to its smaller side.
struct Point {
  long x = 0;
  long y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
// The tip first, then the base's top and bottom ends.
std::array<Point, 3> ArrowGlyph(const Rect& box, bool pointsLeft);
// Two diagonals, each from its first point to its second, both included.
std::array<std::pair<Point, Point>, 2> CrossGlyph(const Rect& box);

// What the tool tip says at a place of the control, in order of precedence:
// a strip button, a title-bar button, a tab (its own text).
std::string_view StripButtonTip(StripButton button);
std::string_view TitleButtonTip(TitleButton button);

}  // namespace mw::controls
