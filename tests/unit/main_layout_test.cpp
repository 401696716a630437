/*
 * Checks the pure layout arithmetic of the main window against tables of inputs and expected
 * rectangles, written as left, top, width, height. Twip amounts are turned into pixels through a
 * TwipScale. Each case traces one rule: where the splitter, panel child, status list and progress
 * bar go, where the splash is centred, and which stored splitter positions are kept.
 */
#include "core/app/main_layout.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(MainLayoutTest, SplitterFillsTheAreaBetweenToolbarsAndStatusBar) {
  struct Case {
    MainLayoutInput input;
    LayoutRect expected;
  };
  const TwipScale at96 = TwipScale::FromDpi(96, 96);    // 15 twips per pixel
  const TwipScale at144 = TwipScale::FromDpi(144, 144); // 10 twips per pixel
  // The top is the third input plus 30 twips in pixels, and the height is what is left after the
  // fourth, e.g. 600 - 52 - 20 = 528.
  const Case cases[] = {
      // 30 twips are 2 pixels at 96 DPI, 3 at 144.
      {{800, 600, 50, 20, at96}, {0, 52, 800, 528}},
      {{800, 600, 50, 0, at96}, {0, 52, 800, 548}},
      {{1200, 900, 75, 30, at144}, {0, 78, 1200, 792}},
      // Too small to hold anything: never negative.
      {{10, 40, 50, 20, at96}, {0, 52, 10, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainSplitterRect(c.input), c.expected)
        << c.input.clientWidth << "x" << c.input.clientHeight << " scale " << c.input.scale.y;
  }
}

TEST(MainLayoutTest, PanelChildAndStatusListKeepEveryPixel) {
  const TwipScale at96 = TwipScale::FromDpi(96, 96);
  // At 96 DPI the child is inset 15 twips (1 pixel) at the top left and loses 45 twips (3 pixels)
  // in total from each size: 200 - 3 = 197.
  EXPECT_EQ(PanelChildRect(200, 100, at96), (LayoutRect{1, 1, 197, 97}));
  const TwipScale at144 = TwipScale::FromDpi(144, 144);
  // 45 twips are 4.5 pixels at 144 DPI: rounded once, not truncated twice.
  EXPECT_EQ(PanelChildRect(300, 150, at144), (LayoutRect{2, 2, 296, 146}));
  // A panel too small for the insets keeps its offset but gets zero size.
  EXPECT_EQ(PanelChildRect(2, 2, at96), (LayoutRect{1, 1, 0, 0}));
  // The list reaches 15 twips past every edge, so it grows by 30 twips in each size: 2 pixels at
  // 96 DPI, 3 at 144.
  EXPECT_EQ(StatusListRect(400, 120, at96), (LayoutRect{-1, -1, 402, 122}));
  EXPECT_EQ(StatusListRect(400, 120, at144), (LayoutRect{-2, -2, 403, 123}));
}

TEST(MainLayoutTest, ProgressBarSitsInsideTheFirstStatusPart) {
  // The four arguments span a part from (0,2) to (200,22). The bar is inset 1 pixel at the top
  // left and 3 pixels in total in each size, and a part too small for that gets zero size.
  EXPECT_EQ(ProgressBarRect(0, 2, 200, 22), (LayoutRect{1, 3, 197, 17}));
  EXPECT_EQ(ProgressBarRect(5, 5, 6, 6), (LayoutRect{6, 6, 0, 0}));
}

TEST(MainLayoutTest, SplashIsCentred) {
  // Offsets are half the spare room plus the area's origin: (800 - 360) / 2 + 100 = 320 and (600 -
  // 260) / 2 + 50 = 220.
  EXPECT_EQ(CentredRect(360, 260, 0, 0, 1024, 768), (LayoutRect{332, 254, 360, 260}));
  EXPECT_EQ(CentredRect(360, 260, 100, 50, 800, 600), (LayoutRect{320, 220, 360, 260}));
}

TEST(MainLayoutTest, StoredSplitterPositionsStayInRange) {
  // Positions above zero up to 32767 are kept. Zero, negatives and 40000 fall back to the default
  // passed in.
  EXPECT_EQ(SplitterPositionFromSetting(4000, kDefaultSplitterTop), 4000);
  EXPECT_EQ(SplitterPositionFromSetting(0, kDefaultSplitterTop), kDefaultSplitterTop);
  EXPECT_EQ(SplitterPositionFromSetting(-20, kDefaultSplitterLeft), kDefaultSplitterLeft);
  EXPECT_EQ(SplitterPositionFromSetting(40000, kDefaultSplitterLeft), kDefaultSplitterLeft);
  EXPECT_EQ(SplitterPositionFromSetting(32767, kDefaultSplitterLeft), 32767);
}

}  // namespace
}  // namespace mw
