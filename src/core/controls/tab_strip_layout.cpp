/*
 * Builds the tab strip's geometry from settings and measured tab widths, then answers scroll,
 * button-state, hit-test, reorder and colour questions against it. Tab rectangles stay in
 * unscrolled strip coordinates. A single offset, held by the caller, is subtracted for display and
 * added to the mouse x in hit tests, so the scroll functions only move that number. ReorderTarget
 * keeps state between calls in the caller's ReorderGuard.
 */
#include "core/controls/tab_strip_layout.h"

#include <algorithm>
#include <cstdlib>

namespace mw::controls {

StripGeometry LayOutStrip(const StripSettings& s, const std::vector<TabMeasure>& tabs,
                          long iconWidth) {
  StripGeometry g;
  const Rect& w = s.client;
  g.strip.left = w.left + 2;
  g.strip.right = w.right - 2;
  long tabTop = 0;
  long tabBottom = 0;
  if (s.align == TabAlignBottom) {
    // Two lines of face colour lie along the strip's top edge.
    g.strip.top = w.bottom - s.tabHeight + 1;
    g.strip.bottom = w.bottom - 1;
    tabTop = g.strip.top;
    tabBottom = g.strip.bottom - 2;
  } else {
    g.strip.top = w.top + 1;
    g.strip.bottom = w.top + s.tabHeight - 2;
    tabTop = g.strip.top + 2;
    tabBottom = g.strip.bottom;
  }

  long left = g.strip.left + 2;
  for (const TabMeasure& tab : tabs) {
    // Tabs sit back to back from strip.left + 2: text 50 with a 16-pixel icon makes a tab 50 + 16
    // + 16 + 4 = 86 wide.
    long width = tab.textWidth + 16;
    if (tab.hasIcon && iconWidth > 0) width += iconWidth + 4;
    g.tabs.push_back({left, tabTop, left + width, tabBottom});
    left += width;
  }

  g.availableEnd = g.strip.right;
  // A pinnable area never shows the strip's close button.
  g.closeButtonShown = s.showCloseButton && !s.pinnable;
  g.scrollButtonsShown = s.allowScroll;
  if (g.closeButtonShown) g.availableEnd -= kStripButtonSize;
  if (s.allowScroll) g.availableEnd -= 2 * kStripButtonSize;
  // Without scrolling, overflowing tabs each get (availableEnd - 4) / count, starting at the first
  // tab's left: availableEnd 200 and four tabs give 49 each, and the remainder goes unused.
  if (!s.allowScroll && !g.tabs.empty() && g.tabs.back().right > g.availableEnd) {
    const long share = (g.availableEnd - 4) / static_cast<long>(g.tabs.size());
    long shared = g.tabs.front().left;
    for (Rect& tab : g.tabs) {
      tab.left = shared;
      tab.right = shared + share;
      shared += share;
    }
    g.equalShare = true;
  }

  g.buttonArea = {g.availableEnd, g.strip.top + 3, g.strip.right, g.strip.bottom + 3};
  auto button = [&](long x) {
    return Rect{x, g.buttonArea.top, x + kStripButtonSize, g.buttonArea.top + kStripButtonSize};
  };
  // From left to right the buttons are scroll left, scroll right and close. The close rectangle is
  // set even when it is not shown, and ButtonAt checks closeButtonShown before using it.
  if (s.allowScroll) {
    g.scrollLeftButton = button(g.buttonArea.left);
    g.scrollRightButton = button(g.buttonArea.left + kStripButtonSize);
    g.closeButton = button(g.buttonArea.left + 2 * kStripButtonSize);
  } else {
    g.closeButton = button(g.buttonArea.left);
  }
  return g;
}

// Text 13, selected text 15 and icon 16 give max(26, 20) = 26.
long TabHeightFor(long normalTextHeight, long selectedTextHeight, long iconHeight) {
  return std::max(std::max(normalTextHeight, selectedTextHeight) + 11, iconHeight + 4);
}

// A tab hidden on the left sets the offset to tab.left - 4, snapping to 0 at 16 or less. A tab
// reaching into the last 48 pixels is scrolled just clear: strip right 300, tab right 320 and
// offset 0 give 68.
long BringTabIntoView(const Rect& tab, const Rect& strip, long offset) {
  if (tab.left - offset < strip.left) {
    offset = tab.left - 4;
    if (offset <= 16) offset = 0;
  } else if (tab.right - offset > strip.right - 48) {
    // Just far enough for the tab's right edge to clear the buttons.
    offset = tab.right - (strip.right - 48);
  }
  return offset;
}

// Keeps a scroll from leaving empty space after the last tab. For example, client 300 with
// scrolling gives available 252, and a last right of 400 at offset 200 becomes offset 152, with
// its right edge shown at 248.
long LimitScrollAtEnd(long lastTabRight, long clientWidth, bool allowScroll, long offset) {
  const long available = clientWidth - 16 - (allowScroll ? 32 : 0);
  if (lastTabRight > available && lastTabRight - offset < available) {
    offset = lastTabRight - available + 4;
  }
  return offset;
}

// The distance is a page less one average tab, or the full client width when two average tabs
// would not fit: widths 60, 80 and 100 with client 300 give 300 - 80 = 220.
long ScrollDistance(const std::vector<Rect>& tabs, long clientWidth) {
  if (tabs.empty()) return clientWidth;
  long sum = 0;
  for (const Rect& tab : tabs) sum += tab.Width();
  const long average = sum / static_cast<long>(tabs.size());
  long distance = 2 * average < clientWidth ? clientWidth - average : clientWidth;
  if (distance < 0) distance = average / 2;
  if (distance < 0) distance = 32;
  return distance;
}

long ScrollLeftOffset(const std::vector<Rect>& tabs, long clientWidth, long offset) {
  return std::max(0L, offset - ScrollDistance(tabs, clientWidth));
}

long ScrollRightOffset(const std::vector<Rect>& tabs, long clientWidth, bool allowScroll,
                       long offset) {
  offset += ScrollDistance(tabs, clientWidth);
  if (!tabs.empty()) offset = LimitScrollAtEnd(tabs.back().right, clientWidth, allowScroll, offset);
  return std::max(0L, offset);
}

// Scrolling right stays enabled while the last tab's shown right edge lies beyond the button
// area's left.
StripButtonStates ButtonStates(const StripGeometry& g, long offset, bool selectedCanClose) {
  StripButtonStates states;
  states.scrollLeftEnabled = offset > 0;
  states.scrollRightEnabled = !g.tabs.empty() && g.buttonArea.left < g.tabs.back().right - offset;
  states.closeEnabled = selectedCanClose;
  return states;
}

// The button area takes the click before any tab. x is moved into strip coordinates, and a
// disabled tab, or one without an enabled entry, is passed over.
int TabAt(const StripGeometry& g, const std::vector<bool>& tabEnabled, long x, long y,
          long offset) {
  if (g.buttonArea.Contains(x, y)) return 0;
  for (std::size_t i = 0; i < g.tabs.size(); ++i) {
    if (g.tabs[i].Contains(x + offset, y) && i < tabEnabled.size() && tabEnabled[i]) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

StripButton ButtonAt(const StripGeometry& g, const StripButtonStates& states, bool allowScroll,
                     long x, long y) {
  if (allowScroll && states.scrollLeftEnabled && g.scrollLeftButton.Contains(x, y)) {
    return StripButton::kScrollLeft;
  }
  if (allowScroll && states.scrollRightEnabled && g.scrollRightButton.Contains(x, y)) {
    return StripButton::kScrollRight;
  }
  if (g.closeButtonShown && states.closeEnabled && g.closeButton.Contains(x, y)) {
    return StripButton::kClose;
  }
  return StripButton::kNone;
}

std::optional<int> ReorderTarget(const StripGeometry& g, int dragged, long x, long y, long offset,
                                 ReorderGuard& guard) {
  if (g.tabs.empty() || dragged < 1 || dragged > static_cast<int>(g.tabs.size())) {
    return std::nullopt;
  }
  const long stripX = x + offset;
  int under = 0;
  for (std::size_t i = 0; i < g.tabs.size(); ++i) {
    if (stripX >= g.tabs[i].left && stripX < g.tabs[i].right) under = static_cast<int>(i) + 1;
  }
  const Rect& draggedRect = g.tabs[static_cast<std::size_t>(dragged - 1)];
  // After a reorder, the guard blocks another until the pointer is over a different tab and more
  // than half the dragged tab's width from where the last reorder fired.
  if (guard.active) {
    if (under == dragged || under == 0 || std::labs(x - guard.lastX) <= draggedRect.Width() / 2) {
      return std::nullopt;
    }
    guard.active = false;
  }
  const long top = g.tabs.front().top;
  const long bottom = g.tabs.front().bottom;
  // Points more than 64 pixels above or below the tab row do not reorder; past either end of the
  // row they target the first or the last tab.
  if (y < top - 64 || y > bottom + 64) return std::nullopt;
  int target = under;
  if (stripX < g.tabs.front().left) target = 1;
  if (stripX >= g.tabs.back().right) target = static_cast<int>(g.tabs.size());
  if (target == 0 || target == dragged) return std::nullopt;
  guard.active = true;
  guard.lastX = x;
  return target;
}

// For each of the low three bytes, weight 255 yields c1 and weight 0 yields c2, and the top byte
// is dropped: channels 200 and 100 at weight 128 give 150.
std::uint32_t BlendColours(std::uint32_t c1, std::uint32_t c2, int weight) {
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double a = (c1 >> shift) & 0xFF;
    const double b = (c2 >> shift) & 0xFF;
    const long channel = RoundHalfEven(weight * a / 255.0 + b * (255 - weight) / 255.0);
    result |= static_cast<std::uint32_t>(std::clamp(channel, 0L, 255L)) << shift;
  }
  return result;
}

}  // namespace mw::controls
