/*
 * Checks how a splitter model turns its properties and the current pane boxes into new pane boxes
 * and a bar image. It also checks how dragging the bar, or a single pane's edge, moves the split.
 * SplitterModel keeps the properties; MarkPositionSet and MarkResized tell the next Layout what
 * changed, and Layout writes the resulting split back into the properties. The HorizontalSplitter
 * fixture feeds each layout's panes back in as the next call's input, so a later resize works from
 * the earlier result. A drag runs BeginDrag with the press point and bar, then DragTo calls that
 * clamp the split and report whether it moved, then EndDrag.
 */
#include <gtest/gtest.h>

#include "core/controls/splitter_layout.h"

namespace mw::controls {
namespace {

// The splitter of 8865 by 5760 twips, horizontal, with both panes present.
struct HorizontalSplitter {
  SplitterModel model;
  // The two panes leave a 30-twip gap, from 2865 to 2895, where the bar lies.
  Box first{0, 0, 8865, 2865};
  Box second{0, 2895, 8865, 2865};

  HorizontalSplitter() { model.SetCreationSize(8865, 5760); }
  SplitterLayout Layout(long width, long height) {
    // The returned panes replace the stored ones, so the next Layout starts from them.
    SplitterLayout layout = model.Layout(width, height, first, second);
    first = *layout.firstPane;
    second = *layout.secondPane;
    return layout;
  }
};

TEST(SplitterLayout, CreationSizeGivesHalfPositionsRoundedToEven) {
  struct Case {
    long width, height;
    std::int16_t left, top;
  };
  // Positions are half the size, rounded half to even. So 8865 / 2 = 4432.5 gives 4432, 8867 / 2 =
  // 4433.5 gives 4434, 5761 / 2 = 2880.5 gives 2880, and 3 and 5 both give 2.
  const Case cases[] = {{8865, 5760, 4432, 2880}, {8867, 5761, 4434, 2880}, {3, 5, 2, 2}};
  for (const Case& c : cases) {
    SplitterModel model;
    model.SetCreationSize(c.width, c.height);
    EXPECT_EQ(model.properties.SplitterLeft, c.left) << c.width;
    EXPECT_EQ(model.properties.SplitterTop, c.top) << c.height;
  }
}

TEST(SplitterLayout, PositionSetPlacesPanesAroundTheBar) {
  HorizontalSplitter s;
  s.model.properties.SplitterTop = 4700;
  s.model.MarkPositionSet();
  // From a split at 4700, the first pane ends 15 before it (4685) and the second starts 30 after
  // it (4730), filling 5760 - 4730 = 1030. The 70-twip bar starts 20 before the split (4680), and
  // Layout clears the position-set flag.
  const SplitterLayout layout = s.Layout(8865, 5760);
  EXPECT_EQ(*layout.firstPane, (Box{0, 0, 8865, 4685}));
  EXPECT_EQ(*layout.secondPane, (Box{0, 4730, 8865, 1030}));
  EXPECT_EQ(layout.barImage, (Box{0, 4680, 8865, 70}));
  EXPECT_FALSE(s.model.PositionSet());
}

TEST(SplitterLayout, ResizeKeepsProportionOrSecondPaneWithLock) {
  struct Case {
    bool lock;
    long firstHeight;
    long secondTop;
    long secondHeight;
  };
  const Case cases[] = {{false, 9430, 9460, 2060}, {true, 10460, 10490, 1030}};
  for (const Case& c : cases) {
    HorizontalSplitter s;
    s.model.properties.SplitterTop = 4700;
    s.model.MarkPositionSet();
    s.Layout(8865, 5760);
    s.model.properties.OppositeSplitSizeLock = c.lock;
    s.model.MarkResized();
    // After the height doubles to 11520, the second pane is 2060 high without the lock (twice
    // 1030) and stays 1030 with it. It ends at the bottom, and the first pane ends 30 above its
    // top. The split becomes the first pane's height.
    const SplitterLayout layout = s.Layout(8865, 11520);
    EXPECT_EQ(layout.firstPane->height, c.firstHeight) << c.lock;
    EXPECT_EQ(layout.secondPane->top, c.secondTop) << c.lock;
    EXPECT_EQ(layout.secondPane->height, c.secondHeight) << c.lock;
    EXPECT_EQ(s.model.properties.SplitterTop, c.firstHeight);
  }
}

TEST(SplitterLayout, NegativePositionIsUsedUnchanged) {
  SplitterModel model;
  model.properties.SplitterOrientation = vbuVertical;
  model.properties.SplitterLeft = -200;
  model.MarkPositionSet();
  // A negative split is kept, and the usual offsets are applied from it. First width is -200 - 15
  // = -215, second left is -200 + 30 = -170 with width 6000 + 170 = 6170, and bar left is -220.
  const SplitterLayout layout =
      model.Layout(6000, 3000, Box{0, 0, 100, 3000}, Box{130, 0, 5870, 3000});
  EXPECT_EQ(model.properties.SplitterLeft, -200);
  EXPECT_EQ(layout.firstPane->width, -215);
  EXPECT_EQ(*layout.secondPane, (Box{-170, 0, 6170, 3000}));
  EXPECT_EQ(layout.barImage.left, -220);
}

TEST(SplitterLayout, WithoutSecondPaneTheBarMovesToTheFirstPaneEdge) {
  SplitterModel model;
  model.properties.SplitterOrientation = vbuVertical;
  model.properties.SplitterLeft = 3000;
  // With no second pane, the first pane is returned as given, and the split moves to its right
  // edge (2500). The bar is placed 20 before that edge.
  const SplitterLayout layout = model.Layout(6000, 3000, Box{0, 0, 2500, 3000}, std::nullopt);
  EXPECT_EQ(*layout.firstPane, (Box{0, 0, 2500, 3000}));
  EXPECT_FALSE(layout.secondPane);
  EXPECT_EQ(model.properties.SplitterLeft, 2500);
  EXPECT_EQ(layout.barImage, (Box{2480, 0, 70, 3000}));
}

TEST(SplitterLayout, SinglePaneStylesFixTheBarAndForceOrientation) {
  struct Case {
    vbuSplitterStyle style;
    vbuSplitterOrientation orientation;
    Box first;
    Box bar;
  };
  const Case cases[] = {
      {vbuSinglePaneLeft, vbuVertical, {30, 0, 3970, 2000}, {-20, 0, 70, 2000}},
      {vbuSinglePaneTop, vbuHorizontal, {0, 0, 4000, 1985}, {0, -20, 4000, 70}},
      {vbuSinglePaneRight, vbuVertical, {0, 0, 3955, 2000}, {3950, 0, 70, 2000}},
      {vbuSinglePaneBottom, vbuHorizontal, {0, 0, 4000, 1955}, {0, 1950, 4000, 70}},
  };
  for (const Case& c : cases) {
    SplitterModel model;
    model.SetCreationSize(4000, 2000);
    // ApplyStyle forces the orientation that matches the single-pane side. For the right and
    // bottom styles, the bar stands 30 before the far edge (3970 or 1970), and the first pane uses
    // the usual -15 and -20 offsets from it. The second pane passes through unchanged.
    model.ApplyStyle(c.style, 4000, 2000);
    EXPECT_EQ(model.properties.SplitterOrientation, c.orientation) << c.style;
    const SplitterLayout layout = model.Layout(4000, 2000, Box{0, 0, 10, 10}, Box{5, 5, 10, 10});
    EXPECT_EQ(*layout.firstPane, c.first) << c.style;
    EXPECT_EQ(*layout.secondPane, (Box{5, 5, 10, 10})) << "single-pane styles leave Pane1 alone";
    EXPECT_EQ(layout.barImage, c.bar) << c.style;
  }
}

TEST(SplitterLayout, StyleBringsPositionsIntoRange) {
  struct Case {
    std::int16_t left, top, wantLeft, wantTop;
  };
  const Case cases[] = {{100, 100, 300, 300}, {3900, 1900, 3700, 1700}, {1000, 900, 1000, 900}};
  for (const Case& c : cases) {
    SplitterModel model;
    model.properties.SplitterLeft = c.left;
    model.properties.SplitterTop = c.top;
    // The double-pane style keeps each position at least 300 twips from both ends of its side. So
    // 100 rises to 300, 3900 in a width of 4000 falls to 3700, and 1900 in a height of 2000 falls
    // to 1700; the position is also marked set.
    model.ApplyStyle(vbuDoublePane, 4000, 2000);
    EXPECT_EQ(model.properties.SplitterLeft, c.wantLeft);
    EXPECT_EQ(model.properties.SplitterTop, c.wantTop);
    EXPECT_TRUE(model.PositionSet());
  }
}

TEST(SplitterLayout, OrientationRefusedAgainstSinglePaneStyles) {
  struct Case {
    vbuSplitterStyle style;
    vbuSplitterOrientation orientation;
    bool refused;
  };
  const Case cases[] = {
      {vbuSinglePaneLeft, vbuHorizontal, true}, {vbuSinglePaneRight, vbuHorizontal, true},
      {vbuSinglePaneTop, vbuVertical, true},    {vbuSinglePaneBottom, vbuVertical, true},
      {vbuSinglePaneLeft, vbuVertical, false},  {vbuDoublePane, vbuVertical, false},
      {vbuDoublePane, vbuHorizontal, false},
  };
  for (const Case& c : cases) {
    SplitterModel model;
    model.properties.Style = c.style;
    // The refusal is the message to show, and is empty when the orientation fits. Left and right
    // styles refuse horizontal; top and bottom styles refuse vertical.
    const auto refusal = model.OrientationRefusal(c.orientation);
    EXPECT_EQ(refusal.has_value(), c.refused) << c.style << " " << c.orientation;
  }
  SplitterModel model;
  model.properties.Style = vbuSinglePaneTop;
  EXPECT_EQ(*model.OrientationRefusal(vbuVertical),
            "Cannot Set Orientation to Vertical while the Style property is set to "
            "vbSinglePaneTop or vbuSinglePaneBottom");
}

TEST(SplitterDrag, HorizontalBarStopsAtItsLimits) {
  struct Case {
    long toY;
    std::int16_t minTop, minBottom, wantTop;
  };
  const Case cases[] = {
      {100, 600, 0, 600},     // above MinTopSplit: stops there
      {5700, 0, 1000, 4760},  // below H - MinBottomSplit: stops there
      {2000, 0, 0, 1980},     // free: the press offset within the bar is kept
      {50, 0, 0, 300},        // MinVerticalSize still applies to the bar
  };
  for (const Case& c : cases) {
    HorizontalSplitter s;
    s.model.properties.MinTopSplit = c.minTop;
    s.model.properties.MinBottomSplit = c.minBottom;
    const SplitterLayout start = s.Layout(8865, 5760);
    // The press is 20 twips below the bar's top, and DragTo keeps that offset, so a pointer at
    // 2000 gives 1980. MinTopSplit sets a floor (600), and the height less MinBottomSplit sets a
    // ceiling (5760 - 1000 = 4760). A floor of 300 holds even with both minimums at 0.
    s.model.BeginDrag(100, start.barImage.top + 20, start.barImage);
    ASSERT_TRUE(s.model.DragTo(100, c.toY, 8865, 5760));
    EXPECT_EQ(s.model.properties.SplitterTop, c.wantTop) << c.toY;
    // Repeating the last point leaves the split as it is, and DragTo returns false.
    EXPECT_FALSE(s.model.DragTo(100, c.toY, 8865, 5760)) << "same point again";
    s.model.EndDrag(8865, 5760);
    EXPECT_FALSE(s.model.Dragging());
  }
}

TEST(SplitterDrag, VerticalBarKeepsMinHorizontalSize) {
  SplitterModel model;
  model.properties.SplitterOrientation = vbuVertical;
  model.properties.SplitterLeft = 2000;
  const SplitterLayout start =
      model.Layout(4000, 2000, Box{0, 0, 1970, 2000}, Box{2000, 0, 2000, 2000});
  // The press is 35 into the bar, so dragging to 3950 asks for 3915. That is held at 4000 - 300 =
  // 3700, and MarkerPosition follows the same value. Dragging to -50 is held at 300.
  model.BeginDrag(start.barImage.left + 35, 10, start.barImage);
  model.DragTo(3950, 10, 4000, 2000);
  EXPECT_EQ(model.MarkerPosition(), 3700);
  EXPECT_EQ(model.properties.SplitterLeft, 3700);
  model.DragTo(-50, 10, 4000, 2000);
  EXPECT_EQ(model.properties.SplitterLeft, 300);
}

TEST(SplitterDrag, SinglePaneEdgesStayInsideTheirLimits) {
  SplitterProperties p;
  struct Case {
    vbuSplitterStyle style;
    long edge;
    Box want;
  };
  const Box control{1000, 1000, 2000, 2000};
  const Case cases[] = {
      {vbuSinglePaneLeft, 500, {500, 1000, 2500, 2000}},
      {vbuSinglePaneLeft, -40, {0, 1000, 3000, 2000}},
      {vbuSinglePaneLeft, 2900, {2700, 1000, 300, 2000}},
      {vbuSinglePaneRight, 9900, {1000, 1000, 4790, 2000}},
      {vbuSinglePaneRight, 1100, {1000, 1000, 330, 2000}},
      {vbuSinglePaneTop, 2800, {1000, 2700, 2000, 300}},
      {vbuSinglePaneBottom, 9000, {1000, 1000, 2000, 2550}},
      {vbuSinglePaneBottom, 2000, {1000, 1000, 2000, 1030}},
  };
  for (const Case& c : cases) {
    // A left or top edge moves while the opposite edge stays at 3000, held between 0 and 300 short
    // of it (2900 gives 2700, size 300). Right and bottom edges change only the size, within the
    // limits the cases show. The right edge gives widths up to 4790 and down to 330 against a
    // limit of 6000; the bottom gives heights up to 2550 and down to 1030.
    EXPECT_EQ(SinglePaneEdgeDrag(c.style, control, c.edge,
                                 c.style == vbuSinglePaneRight ? 6000 : 4000, p),
              c.want)
        << c.style << " " << c.edge;
  }
}

}  // namespace
}  // namespace mw::controls
