/*
 * Computes, in pixels, where the pinnable tab area's parts lie: the panel's client area, the title
 * bar and its buttons, the collapsed and sliding bounds and the collapsed strip's cells, plus the
 * strip buttons' glyphs and tips. The collapse and slide functions share one rule: the docked edge
 * stays and the opposite edge moves, with no docking handled as left. None of the functions keeps
 * state, and the hit tests return the first rectangle that contains the point, in a fixed order.
 */
#include "core/controls/tab_pin_layout.h"

#include <algorithm>

namespace mw::controls {

DockEdge DockEdgeFromAlign(int align) {
  return align >= 1 && align <= 4 ? static_cast<DockEdge>(align) : DockEdge::kNone;
}

// For example, window {0, 0, 200, 100}, tabHeight 24, tabs at the top and a title bar of 18 give
// {1, 42, 199, 99}. The title bar height is added even when tabs are hidden.
Rect TabClientArea(const Rect& window, long tabHeight, EMDITabAlign align, bool showTabs,
                   long titleBarHeight) {
  Rect client = window;
  if (showTabs) {
    client.left += 1;
    client.right -= 1;
    if (align == TabAlignBottom) {
      client.bottom = window.bottom - tabHeight;
      client.top += 1;
    } else {
      client.top = window.top + tabHeight;
      client.bottom -= 1;
    }
  }
  client.top += titleBarHeight;
  return client;
}

// For area left 0, top 0 and right 200, with height 20 and close shown: bar {2, 2, 198, 22}, side
// 16, close {180, 4, 196, 20}, pin {164, 4, 180, 20}, caption {6, 2, 164, 22}.
TitleBarGeometry LayOutTitleBar(const Rect& area, long titleBarHeight, bool closeShown) {
  TitleBarGeometry g;
  g.bar = {area.left + 2, area.top + 2, area.right - 2, area.top + 2 + titleBarHeight};
  // The clamp makes a bar under 4 pixels high give empty buttons rather than inverted ones.
  const long side = std::max(0L, titleBarHeight - 4);
  const long top = g.bar.top + 2;
  long right = g.bar.right - 2;
  if (closeShown) {
    g.closeButton = {right - side, top, right, top + side};
    right -= side;
  }
  g.pinButton = {right - side, top, right, top + side};
  // The caption keeps a small margin from the frame.
  g.caption = {g.bar.left + 4, g.bar.top, std::max(g.bar.left + 4, g.pinButton.left), g.bar.bottom};
  return g;
}

TitleButton TitleButtonAt(const TitleBarGeometry& g, long x, long y) {
  if (g.closeButton.Contains(x, y)) return TitleButton::kClose;
  if (g.pinButton.Contains(x, y)) return TitleButton::kPin;
  return TitleButton::kNone;
}

Rect CollapsedBounds(const Rect& bounds, DockEdge edge, long collapsedWidth) {
  Rect r = bounds;
  switch (edge) {
    case DockEdge::kRight:
      r.left = r.right - collapsedWidth;
      break;
    case DockEdge::kTop:
      r.bottom = r.top + collapsedWidth;
      break;
    case DockEdge::kBottom:
      r.top = r.bottom - collapsedWidth;
      break;
    case DockEdge::kLeft:
    case DockEdge::kNone:
      r.right = r.left + collapsedWidth;
      break;
  }
  return r;
}

// Applies CollapsedBounds' arithmetic to an already collapsed rectangle, so its docked edge stays
// and the opposite edge moves out to extent.
Rect SlidBounds(const Rect& collapsed, DockEdge edge, long extent) {
  Rect r = collapsed;
  switch (edge) {
    case DockEdge::kRight:
      r.left = r.right - extent;
      break;
    case DockEdge::kTop:
      r.bottom = r.top + extent;
      break;
    case DockEdge::kBottom:
      r.top = r.bottom - extent;
      break;
    case DockEdge::kLeft:
    case DockEdge::kNone:
      r.right = r.left + extent;
      break;
  }
  return r;
}

// Collapsed 24 and unpinned 20 give 32, 40, 44. An unpinned width below 8 gives only the end, and
// a negative one counts as 0, so the list is never empty.
std::vector<long> SlideOutExtents(long collapsedWidth, long unpinnedWidth) {
  std::vector<long> extents;
  const long end = collapsedWidth + std::max(0L, unpinnedWidth);
  for (long extent = collapsedWidth + 8; extent < end; extent += 8) extents.push_back(extent);
  extents.push_back(end);
  return extents;
}

Rect CollapsedBand(const Rect& client, DockEdge edge, long collapsedWidth) {
  return CollapsedBounds(client, edge, collapsedWidth);
}

Rect SlideArea(const Rect& client, DockEdge edge, long collapsedWidth) {
  Rect r = client;
  switch (edge) {
    case DockEdge::kRight:
      r.right -= collapsedWidth;
      break;
    case DockEdge::kTop:
      r.top += collapsedWidth;
      break;
    case DockEdge::kBottom:
      r.bottom -= collapsedWidth;
      break;
    case DockEdge::kLeft:
    case DockEdge::kNone:
      r.left += collapsedWidth;
      break;
  }
  // A collapsed width larger than the client leaves an empty area instead of one with inverted
  // edges.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

std::vector<Rect> LayOutCollapsedStrip(const Rect& band, bool vertical, long iconExtent,
                                       long widestCaption, int count, int selected) {
  // Cells follow each other with no gap and are not clipped to the band: icon 16, caption 60 and
  // three tabs with tab 2 selected give lengths 24, 92 and 24.
  std::vector<Rect> cells;
  long start = vertical ? band.top : band.left;
  for (int i = 1; i <= count; ++i) {
    long length = iconExtent + 8;
    if (i == selected) length += widestCaption + 8;
    if (vertical) {
      cells.push_back({band.left, start, band.right, start + length});
    } else {
      cells.push_back({start, band.top, start + length, band.bottom});
    }
    start += length;
  }
  return cells;
}

int CollapsedCellAt(const std::vector<Rect>& cells, long x, long y) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].Contains(x, y)) return static_cast<int>(i) + 1;
  }
  return 0;
}

namespace {
// A quarter of the box's smaller side, at least 2: the glyph's half size.
long GlyphHalf(const Rect& box) { return std::max(2L, std::min(box.Width(), box.Height()) / 4); }
}  // namespace

std::array<Point, 3> ArrowGlyph(const Rect& box, bool pointsLeft) {
  const long half = GlyphHalf(box);
  // The centre is the middle pixel, rounded down. A 16 by 16 box at the origin gives half 4 and
  // centre (7, 7), so a left arrow is (5, 7), (9, 3), (9, 11).
  const long cx = box.left + (box.Width() - 1) / 2;
  const long cy = box.top + (box.Height() - 1) / 2;
  // The triangle is half + 1 wide and 2 * half + 1 high, centred on (cx, cy).
  const long tipX = pointsLeft ? cx - half / 2 : cx + half / 2;
  const long baseX = pointsLeft ? tipX + half : tipX - half;
  return {Point{tipX, cy}, Point{baseX, cy - half}, Point{baseX, cy + half}};
}

std::array<std::pair<Point, Point>, 2> CrossGlyph(const Rect& box) {
  // The same 16 by 16 box gives strokes from (3, 3) to (11, 11) and from (3, 11) to (11, 3).
  const long half = GlyphHalf(box);
  const long cx = box.left + (box.Width() - 1) / 2;
  const long cy = box.top + (box.Height() - 1) / 2;
  return {std::pair{Point{cx - half, cy - half}, Point{cx + half, cy + half}},
          std::pair{Point{cx - half, cy + half}, Point{cx + half, cy - half}}};
}

// kNone, and any value outside the listed cases, falls through to an empty tip.
std::string_view StripButtonTip(StripButton button) {
  switch (button) {
    case StripButton::kScrollLeft:
      return "Scroll Left";
    case StripButton::kScrollRight:
      return "Scroll Right";
    case StripButton::kClose:
      return "Close";
    case StripButton::kNone:
      break;
  }
  return "";
}

std::string_view TitleButtonTip(TitleButton button) {
  switch (button) {
    case TitleButton::kClose:
      return "Close";
    case TitleButton::kPin:
      return "Autohide";
    case TitleButton::kNone:
      break;
  }
  return "";
}

}  // namespace mw::controls
