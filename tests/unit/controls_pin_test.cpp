// The tab area's pinnable mode: client area, title bar, collapsing and
// sliding, the collapsed strip, and the strip buttons' glyphs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/controls/tab_pin_layout.h"

namespace mw::controls {
namespace {

// With the strip shown, the client is inset 1 pixel on the sides and on the edge away from the
// strip, and loses the 24-pixel strip on its own edge. Bottom alignment gives bottom 300 - 24 =
// 276; top alignment gives top 0 + 24 = 24. A title bar adds its height after that: 1 + 24 = 25,
// or 24 + 24 = 48 with the strip on top. With tabs hidden, the window is returned whole with no
// inset.
TEST(TabPin, ClientAreaLeavesOutTheStripAndTheTitleBar) {
  const Rect window{0, 0, 200, 300};
  struct Case {
    EMDITabAlign align;
    bool showTabs;
    long titleBar;
    Rect want;
  };
  const Case cases[] = {
      {TabAlignBottom, true, 0, {1, 1, 199, 276}},  {TabAlignTop, true, 0, {1, 24, 199, 299}},
      {TabAlignBottom, false, 0, {0, 0, 200, 300}}, {TabAlignBottom, true, 24, {1, 25, 199, 276}},
      {TabAlignTop, true, 24, {1, 48, 199, 299}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TabClientArea(window, 24, c.align, c.showTabs, c.titleBar), c.want)
        << c.align << " " << c.showTabs << " " << c.titleBar;
  }
}

TEST(TabPin, TitleBarButtonsSitAtTheRightEnd) {
  // The bar is the window inset by 2, with the given height (2 to 26). Buttons are squares of that
  // height less 4 (20 here, 16 for a height of 20), set 2 in from the bar's top and right. The
  // close button takes the right end and the pin button sits directly left of it. Without a close
  // button, the pin button takes the right end and the close rectangle is empty.
  const TitleBarGeometry withClose = LayOutTitleBar({0, 0, 200, 300}, 24, true);
  EXPECT_EQ(withClose.bar, (Rect{2, 2, 198, 26}));
  EXPECT_EQ(withClose.closeButton, (Rect{176, 4, 196, 24}));
  EXPECT_EQ(withClose.pinButton, (Rect{156, 4, 176, 24}));
  EXPECT_EQ(withClose.caption.right, 156) << "the caption ends where the buttons begin";

  const TitleBarGeometry pinOnly = LayOutTitleBar({10, 5, 110, 300}, 20, false);
  EXPECT_EQ(pinOnly.closeButton, Rect{});
  EXPECT_EQ(pinOnly.pinButton, (Rect{90, 9, 106, 25}));
  EXPECT_EQ(pinOnly.caption.right, 90);

  struct Hit {
    long x, y;
    TitleButton want;
  };
  // Button rectangles are half-open: left and top edges hit, right and bottom edges do not. So x
  // 176 is the close button, x 175 the pin button, and x 196 or y 24 nothing.
  const Hit hits[] = {{176, 4, TitleButton::kClose}, {195, 23, TitleButton::kClose},
                      {175, 10, TitleButton::kPin},  {196, 10, TitleButton::kNone},
                      {100, 10, TitleButton::kNone}, {180, 24, TitleButton::kNone}};
  for (const Hit& h : hits) {
    EXPECT_EQ(TitleButtonAt(withClose, h.x, h.y), h.want) << h.x << "," << h.y;
  }
}

// Collapsing keeps a strip of the given thickness along the docked edge (right: 300 - 24 = 276 to
// 300), and kNone is laid out like kLeft. Sliding extends the collapsed rectangle inwards from
// that same edge, so a right dock runs from 300 - 100 = 200 to 300.
TEST(TabPin, CollapsingKeepsTheDockedEdgeAndSlidingGrowsInwards) {
  const Rect bounds{100, 50, 300, 400};
  struct Case {
    DockEdge edge;
    Rect collapsed;
    Rect slid;  // at an extent of 100
  };
  const Case cases[] = {
      {DockEdge::kLeft, {100, 50, 124, 400}, {100, 50, 200, 400}},
      {DockEdge::kNone, {100, 50, 124, 400}, {100, 50, 200, 400}},
      {DockEdge::kRight, {276, 50, 300, 400}, {200, 50, 300, 400}},
      {DockEdge::kTop, {100, 50, 300, 74}, {100, 50, 300, 150}},
      {DockEdge::kBottom, {100, 376, 300, 400}, {100, 300, 300, 400}},
  };
  for (const Case& c : cases) {
    const Rect collapsed = CollapsedBounds(bounds, c.edge, 24);
    EXPECT_EQ(collapsed, c.collapsed) << static_cast<int>(c.edge);
    EXPECT_EQ(SlidBounds(collapsed, c.edge, 100), c.slid) << static_cast<int>(c.edge);
  }
  // Align value 7 has no edge and gives kNone.
  EXPECT_EQ(DockEdgeFromAlign(4), DockEdge::kRight);
  EXPECT_EQ(DockEdgeFromAlign(7), DockEdge::kNone);
}

TEST(TabPin, SlideOutStepsByEightUpToTheUnpinnedWidthMore) {
  // Extents start one step of 8 above the start and stop at start plus the added width, with a
  // shorter last step when needed. So 24 + 20 gives 32, 40, 44, while 24 + 16 ends exactly at 40.
  // With nothing added, the start alone is returned, and 192 more gives 24 steps ending at 216.
  EXPECT_EQ(SlideOutExtents(24, 20), (std::vector<long>{32, 40, 44}));
  EXPECT_EQ(SlideOutExtents(24, 16), (std::vector<long>{32, 40}));
  EXPECT_EQ(SlideOutExtents(24, 0), (std::vector<long>{24}));
  const std::vector<long> full = SlideOutExtents(24, 192);
  EXPECT_EQ(full.size(), 24u);
  EXPECT_EQ(full.back(), 216);
}

TEST(TabPin, BandAndSlideAreaSplitTheClient) {
  const Rect client{0, 0, 216, 300};
  struct Case {
    DockEdge edge;
    Rect band;
    Rect slide;
  };
  const Case cases[] = {
      {DockEdge::kLeft, {0, 0, 24, 300}, {24, 0, 216, 300}},
      {DockEdge::kRight, {192, 0, 216, 300}, {0, 0, 192, 300}},
      {DockEdge::kTop, {0, 0, 216, 24}, {0, 24, 216, 300}},
      {DockEdge::kBottom, {0, 276, 216, 300}, {0, 0, 216, 276}},
  };
  for (const Case& c : cases) {
    // The band is the 24-pixel strip of the client at the docked edge, and the slide area is the
    // rest. In each case the two meet at the band's inner edge.
    EXPECT_EQ(CollapsedBand(client, c.edge, 24), c.band) << static_cast<int>(c.edge);
    EXPECT_EQ(SlideArea(client, c.edge, 24), c.slide) << static_cast<int>(c.edge);
  }
  // When the client is no wider than the band, the slide area is empty, with left equal to right.
  EXPECT_EQ(SlideArea({0, 0, 24, 300}, DockEdge::kLeft, 24), (Rect{24, 0, 24, 300}))
      << "collapsed: nothing left to slide into";
}

TEST(TabPin, CollapsedCellsGiveTheSelectedTabRoomForItsCaption) {
  const Rect band{0, 0, 24, 400};
  // Unselected cells are squares of the band's thickness, stacked from the band's start. The cell
  // chosen by the last argument (2 here) is 92 long, and with 0 in the horizontal case every cell
  // is 24.
  const std::vector<Rect> vertical = LayOutCollapsedStrip(band, true, 16, 60, 3, 2);
  EXPECT_EQ(vertical, (std::vector<Rect>{{0, 0, 24, 24}, {0, 24, 24, 116}, {0, 116, 24, 140}}));
  const std::vector<Rect> horizontal = LayOutCollapsedStrip({0, 0, 400, 24}, false, 16, 60, 2, 0);
  EXPECT_EQ(horizontal, (std::vector<Rect>{{0, 0, 24, 24}, {24, 0, 48, 24}}));

  // Cell lookup gives a 1-based number with half-open bounds. y 116 falls in the third cell, while
  // y 140 past the end and x 24 at the band's right edge give 0.
  EXPECT_EQ(CollapsedCellAt(vertical, 5, 30), 2);
  EXPECT_EQ(CollapsedCellAt(vertical, 5, 116), 3);
  EXPECT_EQ(CollapsedCellAt(vertical, 5, 140), 0) << "below the last cell";
  EXPECT_EQ(CollapsedCellAt(vertical, 24, 5), 0) << "beside the band";
}

TEST(TabPin, GlyphsAreCentredAndPointTheRightWay) {
  const Rect box{2, 5, 14, 17};  // a 16-pixel button less 2 on each side
  // Each arrow is three points: the tip first, then the top and bottom ends of an upright base.
  const auto left = ArrowGlyph(box, true);
  const auto right = ArrowGlyph(box, false);
  EXPECT_LT(left[0].x, left[1].x) << "the tip is left of the base";
  EXPECT_GT(right[0].x, right[1].x);
  for (const auto& arrow : {left, right}) {
    EXPECT_EQ(arrow[1].x, arrow[2].x) << "the base is upright";
    EXPECT_EQ(arrow[0].y - arrow[1].y, arrow[2].y - arrow[0].y) << "symmetric";
    for (const Point& p : arrow) EXPECT_TRUE(box.Contains(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_GE(arrow[2].y - arrow[1].y, 6) << "big enough to see";
  }
  // Mirror images of each other about the box's centre column.
  EXPECT_EQ(left[0].x + right[0].x, left[1].x + right[1].x);

  // The cross is two strokes, each a pair of end points, both at 45 degrees and sharing a
  // midpoint.
  const auto cross = CrossGlyph(box);
  for (const auto& [from, to] : cross) {
    EXPECT_TRUE(box.Contains(from.x, from.y));
    EXPECT_TRUE(box.Contains(to.x, to.y));
    EXPECT_EQ(std::labs(to.x - from.x), std::labs(to.y - from.y)) << "a diagonal";
  }
  EXPECT_EQ(cross[0].first.x + cross[0].second.x, cross[1].first.x + cross[1].second.x);
  EXPECT_EQ(cross[0].first.y + cross[0].second.y, cross[1].first.y + cross[1].second.y)
      << "the strokes cross at one centre";
}

TEST(TabPin, TipsOfTheButtons) {
  // Each strip and title-bar button has a fixed tip; kNone has an empty one.
  EXPECT_EQ(StripButtonTip(StripButton::kScrollLeft), "Scroll Left");
  EXPECT_EQ(StripButtonTip(StripButton::kScrollRight), "Scroll Right");
  EXPECT_EQ(StripButtonTip(StripButton::kClose), "Close");
  EXPECT_EQ(StripButtonTip(StripButton::kNone), "");
  EXPECT_EQ(TitleButtonTip(TitleButton::kClose), "Close");
  EXPECT_EQ(TitleButtonTip(TitleButton::kPin), "Autohide");
}

}  // namespace
}  // namespace mw::controls
