// The tab area's tab list and strip geometry.
#include <gtest/gtest.h>

#include "core/common/error.h"
#include "core/controls/tab_list.h"
#include "core/controls/tab_strip_layout.h"

namespace mw::controls {
namespace {

// Runs the operation and returns the number of the CError it throws, or 0 if nothing is thrown.
// Each error caught must carry the source the list was built with.
std::int32_t ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const CError& e) {
    EXPECT_EQ(e.Source(), "Prog.VsTabArea");
    return e.Number();
  }
  return 0;
}

// Three tabs added with no key and no insertion point, so they get ids 1 to 3 in order.
TabList ThreeTabs() {
  TabList list("Prog.VsTabArea");
  for (const char* caption : {"One", "Two", "Three"}) list.Add({}, {}, caption, -1);
  return list;
}

TEST(TabList, KeysOfTabsWithoutOneCountTheIdentifier) {
  TabList list = ThreeTabs();
  // A tab added without a key gets "I" followed by its id.
  EXPECT_EQ(list.At(1).Key, "I1");
  EXPECT_EQ(list.At(2).Key, "I2");
  EXPECT_EQ(list.At(3).Key, "I3");
  EXPECT_EQ(list.Selected(), 1) << "the first tab added to an empty list is selected";
}

TEST(TabList, AddAndLookUpErrors) {
  struct Case {
    const char* what;
    std::function<void(TabList&)> operation;
    std::int32_t error;
  };
  // Each failure leaves three tabs. A key that reads as a number, whether given as text or as a
  // number, raises 13, and a key already in use raises 457. An unknown insertion key, an index
  // outside 1 to 3, a key differing only in case, and a move to position 4 each raise 9.
  const Case cases[] = {
      {"numeric text key", [](TabList& l) { l.Add(std::string("12"), {}, "x", -1); }, 13},
      {"number key", [](TabList& l) { l.Add(2.0, {}, "x", -1); }, 13},
      {"duplicate key", [](TabList& l) { l.Add(std::string("I2"), {}, "x", -1); }, 457},
      {"missing key before",
       [](TabList& l) { l.Add(std::string("new"), std::string("none"), "x", -1); }, 9},
      {"position 0", [](TabList& l) { l.IndexOf(0.0); }, 9},
      {"position 4", [](TabList& l) { l.IndexOf(std::string("4")); }, 9},
      {"key with other case", [](TabList& l) { l.IndexOf(std::string("i1")); }, 9},
      {"move outside", [](TabList& l) { l.Move(1, 4); }, 9},
  };
  for (const Case& c : cases) {
    TabList list = ThreeTabs();
    EXPECT_EQ(ErrorOf([&] { c.operation(list); }), c.error) << c.what;
    EXPECT_EQ(list.Count(), 3) << c.what;
  }
}

TEST(TabList, KeysArePositionsOrTexts) {
  TabList list = ThreeTabs();
  // A number is a position. Text that reads as a number, spaces allowed, is also a position; other
  // text is a key.
  EXPECT_EQ(list.IndexOf(2.0), 2);
  EXPECT_EQ(list.IndexOf(std::string(" 3 ")), 3);
  EXPECT_EQ(list.IndexOf(std::string("I2")), 2);
  // Inserting before the tab keyed I2 takes its place, so Add returns 2 and I2 moves to 3. The new
  // tab gets id 4.
  const int index = list.Add(std::string("k"), std::string("I2"), "Before two", 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(list.At(3).Key, "I2");
  EXPECT_EQ(list.At(2).id, 4);
}

TEST(TabList, RemovalKeepsTheSelectionOnTheSameTab) {
  struct Case {
    int selected;
    int removed;
    int wantSelected;
  };
  const Case cases[] = {
      {3, 3, 2},  // the selected last tab: the new last one
      {2, 2, 2},  // the selected tab: the one taking its place
      {3, 1, 2},  // a tab before the selected one
      {1, 3, 1},  // a tab after it
  };
  for (const Case& c : cases) {
    TabList list = ThreeTabs();
    list.Select(c.selected);
    list.TakeSelectionChange();
    const std::int32_t selectedId = list.At(c.selected).id;
    list.RemoveAt(c.removed);
    EXPECT_EQ(list.Selected(), c.wantSelected) << c.selected << "/" << c.removed;
    // When another tab is removed, the selection keeps the same id even as its index shifts, for
    // example from 3 to 2 when tab 1 goes.
    if (c.removed != c.selected) {
      EXPECT_EQ(list.At(list.Selected()).id, selectedId);
    }
  }
}

TEST(TabList, SelectionChangesAreSeenOnceAndAnEmptyListCounts) {
  TabList list = ThreeTabs();
  // TakeSelectionChange reports a pending change once and then clears it. Selecting the first tab
  // on adding counts as a change.
  EXPECT_TRUE(list.TakeSelectionChange());
  EXPECT_FALSE(list.TakeSelectionChange());
  list.Select(3);
  list.RemoveAt(3);
  EXPECT_TRUE(list.TakeSelectionChange()) << "the new last tab is selected";
  EXPECT_FALSE(list.TakeSelectionChange());
  // Removing the remaining two tabs empties the list. The selection becomes 0, which is reported
  // as a change.
  list.RemoveAt(1);
  list.RemoveAt(1);
  EXPECT_EQ(list.Selected(), 0);
  EXPECT_TRUE(list.TakeSelectionChange()) << "no tab left";
  EXPECT_FALSE(list.TakeSelectionChange());
}

TEST(TabList, MoveKeepsOrderAndSelection) {
  TabList list = ThreeTabs();
  list.Select(1);
  // Move puts the tab at the target position, and the tabs in between shift up by one. The
  // selection follows the moved tab from 1 to 3.
  list.Move(1, 3);
  EXPECT_EQ(list.At(1).Caption, "Two");
  EXPECT_EQ(list.At(2).Caption, "Three");
  EXPECT_EQ(list.At(3).Caption, "One");
  EXPECT_EQ(list.Selected(), 3);
}

TEST(NumericText, ReadsAsVisualBasicWould) {
  // Text counts as numeric with surrounding spaces, a sign, a decimal point with no leading digit,
  // or an exponent with digits. Empty text, a lone sign, letters, and an exponent without digits
  // do not.
  for (const char* yes : {"12", " 12 ", "-3", "+4.5", "1e3", ".5"})
    EXPECT_TRUE(IsNumericText(yes)) << yes;
  for (const char* no : {"", "I1", "1a", "e3", "-", "1e"}) EXPECT_FALSE(IsNumericText(no)) << no;
}

// A client 100 pixels high at the given width, with 24-pixel tabs.
StripSettings Settings(long width, bool allowScroll, bool close = false) {
  StripSettings s;
  s.client = {0, 0, width, 100};
  s.tabHeight = 24;
  s.allowScroll = allowScroll;
  s.showCloseButton = close;
  return s;
}

TEST(TabStrip, WidthsFollowCaptionsAndIcons) {
  // The strip spans the client less 2 at each side, from y 77 to 99. Tabs start at x 4 and are the
  // caption measure plus 16 wide, so 30 gives 46. A tab marked with an icon adds 20 more when the
  // last argument is 16 (40 gives 76) and nothing when it is 0 (56).
  const StripGeometry g =
      LayOutStrip(Settings(400, false), {{30, false}, {40, true}, {10, true}}, 16);
  ASSERT_EQ(g.tabs.size(), 3u);
  EXPECT_EQ(g.strip, (Rect{2, 77, 398, 99}));
  EXPECT_EQ(g.tabs[0], (Rect{4, 77, 50, 97}));
  EXPECT_EQ(g.tabs[1], (Rect{50, 77, 126, 97}));
  EXPECT_EQ(g.tabs[2], (Rect{126, 77, 172, 97}));
  EXPECT_FALSE(g.equalShare);
  const StripGeometry noImages = LayOutStrip(Settings(400, false), {{40, true}}, 0);
  EXPECT_EQ(noImages.tabs[0].Width(), 56);
}

TEST(TabStrip, TopAlignmentPutsTheStripAtTheTop) {
  StripSettings s = Settings(400, false);
  s.align = TabAlignTop;
  const StripGeometry g = LayOutStrip(s, {{30, false}}, 0);
  // At the top, the strip runs from y 1 to 22, and its tabs start 2 lower, at 3.
  EXPECT_EQ(g.strip, (Rect{2, 1, 398, 22}));
  EXPECT_EQ(g.tabs[0], (Rect{4, 3, 50, 22}));
}

TEST(TabStrip, TabsThatDoNotFitShareTheWidthEqually) {
  struct Case {
    bool close;
    long share;
    long end;
  };
  const Case cases[] = {{false, 98, 298}, {true, 92, 282}};
  for (const Case& c : cases) {
    const StripGeometry g =
        LayOutStrip(Settings(300, false, c.close), {{100, false}, {120, false}, {90, false}}, 0);
    EXPECT_TRUE(g.equalShare);
    EXPECT_EQ(g.availableEnd, c.end);
    for (std::size_t i = 0; i < g.tabs.size(); ++i) {
      EXPECT_EQ(g.tabs[i].left, 4 + static_cast<long>(i) * c.share);
      EXPECT_EQ(g.tabs[i].Width(), c.share);
    }
  }
  const StripGeometry scrolling =
      LayOutStrip(Settings(300, true), {{100, false}, {120, false}, {90, false}}, 0);
  EXPECT_FALSE(scrolling.equalShare) << "a scrolling strip keeps the widths";
  // A scrolling strip puts two 16-pixel scroll buttons before 298 and ends the tab space at 266.
  EXPECT_EQ(scrolling.availableEnd, 266);
  EXPECT_EQ(scrolling.scrollLeftButton, (Rect{266, 80, 282, 96}));
  EXPECT_EQ(scrolling.scrollRightButton, (Rect{282, 80, 298, 96}));
}

TEST(TabStrip, ScrollingMovesByTheDistanceAndStopsAtTheEnd) {
  // Five tabs of 116 pixels in a 300-pixel control: 2a < w, so one press
  // moves w - a; the end limit stops the strip where the last tab ends 4
  // pixels into the space before the buttons.
  std::vector<TabMeasure> tabs(5, TabMeasure{100, false});
  const StripGeometry g = LayOutStrip(Settings(300, true), tabs, 0);
  EXPECT_EQ(ScrollDistance(g.tabs, 300), 184);
  EXPECT_EQ(g.tabs.back().right, 584);
  const long first = ScrollRightOffset(g.tabs, 300, true, 0);
  EXPECT_EQ(first, 184);
  // A second press would reach 368, but the end limit holds it at 336, which leaves the last tab's
  // right edge at 584 - 336 = 248.
  const long second = ScrollRightOffset(g.tabs, 300, true, first);
  EXPECT_EQ(second, 336);
  EXPECT_EQ(ScrollLeftOffset(g.tabs, 300, first), 0);
  // Wide tabs (2a >= w): a whole client width.
  std::vector<TabMeasure> wide(3, TabMeasure{184, false});
  EXPECT_EQ(ScrollDistance(LayOutStrip(Settings(300, true), wide, 0).tabs, 300), 300);
}

TEST(TabStrip, EndLimitAndBringIntoView) {
  struct Case {
    long lastRight, width;
    bool scroll;
    long offset, want;
  };
  const Case cases[] = {
      {584, 300, true, 400, 336},   // the last tab would end before A = 252
      {584, 300, true, 100, 100},   // still beyond A: unchanged
      {200, 300, true, 50, 50},     // everything fits: unchanged
      {584, 300, false, 400, 304},  // A = 284 without scroll buttons
  };
  for (const Case& c : cases) {
    // The ceiling is lastRight less (A - 4), where A is 252 with scroll buttons and 284 without.
    // So 584 - 248 = 336 and 584 - 280 = 304. Offsets below the ceiling, and strips that fit, are
    // returned unchanged.
    EXPECT_EQ(LimitScrollAtEnd(c.lastRight, c.width, c.scroll, c.offset), c.want) << c.offset;
  }
  const Rect strip{2, 77, 298, 99};
  // A tab left of the view sets the offset so its left edge lands 4 pixels in (120 - 4 = 116), and
  // 18 - 4 = 14 snaps to 0. A tab past the strip's right end is scrolled in (352 gives 102). A tab
  // already in view keeps the offset.
  EXPECT_EQ(BringTabIntoView({120, 77, 236, 97}, strip, 200), 116);
  EXPECT_EQ(BringTabIntoView({18, 77, 80, 97}, strip, 40), 0) << "small offsets snap to 0";
  EXPECT_EQ(BringTabIntoView({236, 77, 352, 97}, strip, 0), 102);
  EXPECT_EQ(BringTabIntoView({120, 77, 200, 97}, strip, 0), 0);
}

TEST(TabStrip, HitTestingSkipsDisabledTabsAndTheButtonArea) {
  std::vector<TabMeasure> tabs(5, TabMeasure{100, false});
  const StripGeometry g = LayOutStrip(Settings(300, true), tabs, 0);
  const std::vector<bool> enabled = {true, false, true, true, true};
  // Hit testing adds the scroll offset to x and returns a 1-based tab number: 10 + 240 = 250 falls
  // in the third tab (236 to 352). Disabled tabs, x in the button area from 266, and points above
  // the strip all give 0.
  EXPECT_EQ(TabAt(g, enabled, 10, 85, 0), 1);
  EXPECT_EQ(TabAt(g, enabled, 130, 85, 0), 0) << "disabled";
  EXPECT_EQ(TabAt(g, enabled, 10, 85, 240), 3) << "scrolled";
  EXPECT_EQ(TabAt(g, enabled, 270, 85, 0), 0) << "button area";
  EXPECT_EQ(TabAt(g, enabled, 10, 20, 0), 0) << "client area";
  // At offset 0, scroll-left is disabled, and ButtonAt does not report a disabled button.
  const StripButtonStates states = ButtonStates(g, 0, true);
  EXPECT_FALSE(states.scrollLeftEnabled);
  EXPECT_TRUE(states.scrollRightEnabled);
  EXPECT_EQ(ButtonAt(g, states, true, 285, 85), StripButton::kScrollRight);
  EXPECT_EQ(ButtonAt(g, states, true, 270, 85), StripButton::kNone) << "disabled scroll-left";
}

TEST(TabStrip, DraggingRightPastTheNeighbourSwapsOnce) {
  std::vector<TabMeasure> tabs(3, TabMeasure{84, false});  // 100 pixels each, from 4
  const StripGeometry g = LayOutStrip(Settings(400, false), tabs, 0);
  ReorderGuard guard;
  // ReorderTarget returns the position to move the dragged tab to, or nothing while the pointer is
  // over the dragged tab itself. The guard remembers the swap made at x 120. Afterwards, x 100,
  // only 20 from there, is ignored, while 230 reaches the third tab.
  EXPECT_FALSE(ReorderTarget(g, 1, 60, 85, 0, guard)) << "still over itself";
  EXPECT_EQ(ReorderTarget(g, 1, 120, 85, 0, guard), 2);
  // After the swap the dragged tab is second; the cursor over the third tab
  // but not half a tab away does nothing.
  const StripGeometry swapped = LayOutStrip(Settings(400, false), tabs, 0);
  EXPECT_FALSE(ReorderTarget(swapped, 2, 160, 85, 0, guard));
  EXPECT_FALSE(ReorderTarget(swapped, 2, 100, 85, 0, guard)) << "over another tab, only 20 away";
  EXPECT_EQ(ReorderTarget(swapped, 2, 230, 85, 0, guard), 3);
  ReorderGuard fresh;
  // A point left of the first tab counts as its position. A point at y 0 is too far above the
  // strip to move anything.
  EXPECT_EQ(ReorderTarget(g, 3, 1, 85, 0, fresh), 1) << "left of the first tab";
  ReorderGuard far;
  EXPECT_FALSE(ReorderTarget(g, 1, 250, 85 - 20 - 64 - 1, 0, far)) << "too far above";
}

TEST(TabStrip, TabHeightAndColours) {
  // A third argument of 32 gives a height of 36, and with 0, the values 13 and 14 give 25.
  // StripColour turns 0xC0C0C0 into 0xE3E3E3. A blend weight of 128 takes a 0xFF channel against 0
  // to 0x80.
  EXPECT_EQ(TabHeightFor(13, 14, 0), 25);
  EXPECT_EQ(TabHeightFor(13, 13, 32), 36);
  EXPECT_EQ(StripColour(0x00C0C0C0), 0x00E3E3E3u);
  EXPECT_EQ(BlendColours(0x000000FF, 0x00000000, 128), 0x00000080u);
}

}  // namespace
}  // namespace mw::controls
