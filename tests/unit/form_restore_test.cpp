/*
 * Tests saving and restoring window placements through CFormRestore over an in-memory registry. It
 * also tests the helpers for centring, for keeping a rectangle on a visible monitor, and
 * CFormSizeConstraint's size limits. SavePosition stores nine decimal texts under a key per
 * window. GetPosition reads them back and, using the window's current facts, returns a plan: a
 * placement, plus a starting state for a hidden window. Init must be given a settings object
 * before either call.
 */
#include "core/app/form_restore.h"

#include <gtest/gtest.h>

#include "platform/memory_registry.h"
#include "support/raised.h"

namespace mw {
namespace {

using platform::RegistryRoot;

const PixelRect kScreen{0, 0, 1920, 1040};        // the work area of one monitor
const PixelRect kDesktop{0, 0, 1920, 1080};       // its whole rectangle
const PixelRect kRightScreen{1920, 0, 3200, 984};  // a second monitor

class FormRestoreTest : public ::testing::Test {
 protected:
  // registry_ is declared before settings_, so it is built first. settings_ takes it in its
  // constructor, and restore_ is then given settings_ with true as its second argument.
  FormRestoreTest() : settings_(registry_) {
    settings_.SetRootKey(RegistryRoot::CurrentUser);
    settings_.Init("Quiverly", "Mendwell 2001");
    restore_.Init(&settings_, true);
  }

  // Writes texts straight through the settings object under "Windows settings", the default key
  // name, just as an earlier save would have left them.
  void Store(std::string_view window, std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [key, text] : values) {
      settings_.SaveSetting(std::string("Windows settings\\") + std::string(window), key, text);
    }
  }

  // Describes a normal window, 400 by 300 by default, on the single screen, with its minimized and
  // maximized positions left at -1, -1.
  static WindowFacts Facts(bool visible, bool resizable, PixelRect current = {10, 20, 410, 320}) {
    WindowFacts facts;
    facts.visible = visible;
    facts.resizable = resizable;
    facts.current.showCommand = kShowNormal;
    facts.current.minPosition = {-1, -1};
    facts.current.maxPosition = {-1, -1};
    facts.current.normal = current;
    facts.workAreas = {kScreen};
    facts.desktop = kDesktop;
    return facts;
  }

  platform::MemoryRegistry registry_;
  CAppSettings settings_;
  CFormRestore restore_;
};

TEST_F(FormRestoreTest, SavedPlacementIsStoredAsNineDecimalTexts) {
  // Negative coordinates keep their minus sign in the stored text.
  restore_.SavePosition("FPatchCreator", {3, {-32000, -32000}, {-1, -1}, {100, 50, 900, 700}});
  const std::pair<const char*, const char*> expected[] = {
      {"WindowState", "3"},      {"MinPosX", "-32000"},  {"MinPosY", "-32000"},
      {"MaxPosX", "-1"},         {"MaxPosY", "-1"},      {"NormalPosLeft", "100"},
      {"NormalPosTop", "50"},    {"NormalPosRight", "900"}, {"NormalPosBottom", "700"},
  };
  for (const auto& [key, text] : expected) {
    const auto value = registry_.QueryValue(
        RegistryRoot::CurrentUser, "Software\\Quiverly\\Mendwell 2001\\Windows settings\\FPatchCreator", key);
    ASSERT_TRUE(value) << key;
    EXPECT_EQ(value->type, platform::RegistryValue::Type::String) << key;
    EXPECT_EQ(value->text, text) << key;
  }
}

TEST_F(FormRestoreTest, SavedThenRestoredGivesTheSamePlacement) {
  const WindowPlacementRecord saved{kShowNormal, {-1, -1}, {-1, -1}, {100, 50, 900, 700}};
  restore_.SavePosition("FPatchCreator", saved);
  const PlacementPlan plan = restore_.GetPosition("FPatchCreator", Facts(true, true));
  ASSERT_TRUE(plan.placement);
  // A visible window gets the stored placement exactly as saved, with no starting state.
  EXPECT_EQ(*plan.placement, saved);
  EXPECT_FALSE(plan.initialState);
}

// For a hidden window, a stored 2, 6 or 7 gives Minimized unless NeverStartMinimized is set. A
// stored 3 gives Maximized, 8 and 10 give Unchanged, and every other listed value gives Normal. In
// each case the placement carries kShowHide together with the stored rectangle.
TEST_F(FormRestoreTest, AHiddenWindowTakesItsStateFirstAndIsPlacedHidden) {
  struct Case {
    const char* stored;
    bool neverMinimized;
    InitialWindowState state;
  };
  const Case cases[] = {
      {"1", false, InitialWindowState::Normal},    {"5", false, InitialWindowState::Normal},
      {"9", false, InitialWindowState::Normal},    {"2", false, InitialWindowState::Minimized},
      {"6", false, InitialWindowState::Minimized}, {"7", false, InitialWindowState::Minimized},
      {"2", true, InitialWindowState::Normal},     {"7", true, InitialWindowState::Normal},
      {"3", false, InitialWindowState::Maximized}, {"8", false, InitialWindowState::Unchanged},
      {"10", false, InitialWindowState::Unchanged}, {"0", false, InitialWindowState::Normal},
      {"4", false, InitialWindowState::Normal},    {"77", false, InitialWindowState::Normal},
  };
  for (const Case& c : cases) {
    Store("FPatchCreator", {{"WindowState", c.stored}, {"NormalPosLeft", "100"}, {"NormalPosTop", "50"},
                            {"NormalPosRight", "900"}, {"NormalPosBottom", "700"}});
    restore_.NeverStartMinimized = c.neverMinimized;
    const PlacementPlan plan = restore_.GetPosition("FPatchCreator", Facts(false, true));
    ASSERT_TRUE(plan.initialState) << c.stored;
    EXPECT_EQ(*plan.initialState, c.state) << c.stored;
    ASSERT_TRUE(plan.placement);
    EXPECT_EQ(plan.placement->showCommand, kShowHide) << c.stored;
    EXPECT_EQ(plan.placement->normal, (PixelRect{100, 50, 900, 700}));
  }
}

// A visible window keeps the stored show command. When NeverStartMinimized is set, 2, 6 and 7
// become 1. An unknown value such as 99 also becomes 1, while 0 stays 0.
TEST_F(FormRestoreTest, AVisibleWindowKeepsTheStoredShowCommand) {
  struct Case {
    const char* stored;
    bool neverMinimized;
    std::int32_t show;
  };
  const Case cases[] = {{"3", false, 3}, {"2", false, 2}, {"2", true, 1}, {"6", true, 1},
                        {"7", true, 1},  {"1", true, 1},  {"0", false, 0}, {"99", false, 1}};
  for (const Case& c : cases) {
    Store("FPatchCreator", {{"WindowState", c.stored}, {"NormalPosLeft", "100"}, {"NormalPosTop", "50"},
                            {"NormalPosRight", "900"}, {"NormalPosBottom", "700"}});
    restore_.NeverStartMinimized = c.neverMinimized;
    const PlacementPlan plan = restore_.GetPosition("FPatchCreator", Facts(true, true));
    ASSERT_TRUE(plan.placement);
    EXPECT_EQ(plan.placement->showCommand, c.show) << c.stored;
  }
}

TEST_F(FormRestoreTest, ADialogKeepsItsDesignedSizeAtTheStoredPlace) {
  Store("FEditItem", {{"WindowState", "1"}, {"NormalPosLeft", "300"}, {"NormalPosTop", "200"},
                      {"NormalPosRight", "2000"}, {"NormalPosBottom", "2000"}});
  // Because the window cannot be resized, it keeps its current 420 by 310 size at the stored
  // corner 300, 200, which gives a right edge of 720 and a bottom of 510. The stored edges at 2000
  // are ignored.
  const PlacementPlan plan = restore_.GetPosition("FEditItem", Facts(false, false, {0, 0, 420, 310}));
  ASSERT_TRUE(plan.placement);
  EXPECT_EQ(plan.placement->normal, (PixelRect{300, 200, 720, 510}));
}

// Stored data counts as unusable when it is missing, has a negative or non-numeric state or edge,
// lacks the right and bottom edges, or has a right edge left of its left edge. Centring uses the
// whole desktop height of 1080, not the 1040 of the work area.
TEST_F(FormRestoreTest, WithNothingUsableStoredTheWindowIsCentred) {
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> stored;
  };
  const Case cases[] = {
      {{}},
      {{{"WindowState", "-1"}}},
      {{{"WindowState", "maximized"}, {"NormalPosLeft", "1"}, {"NormalPosTop", "1"}}},
      {{{"WindowState", "1"}, {"NormalPosLeft", "x"}, {"NormalPosTop", "1"},
        {"NormalPosRight", "500"}, {"NormalPosBottom", "500"}}},
      {{{"WindowState", "1"}, {"NormalPosLeft", "1"}, {"NormalPosTop", "1"}}},  // no size
      {{{"WindowState", "1"}, {"NormalPosLeft", "600"}, {"NormalPosTop", "1"},
        {"NormalPosRight", "500"}, {"NormalPosBottom", "500"}}},  // negative width
  };
  int number = 0;
  for (const Case& c : cases) {
    const std::string window = "FWindow" + std::to_string(++number);
    Store(window, c.stored);
    // 401 x 300: (1920 - 401) / 2 = 759.5 gives 760, (1080 - 300) / 2 = 390.
    const PlacementPlan plan = restore_.GetPosition(window, Facts(false, true, {10, 20, 411, 320}));
    ASSERT_TRUE(plan.placement) << window;
    EXPECT_FALSE(plan.initialState);
    EXPECT_EQ(plan.placement->showCommand, kShowHide);
    EXPECT_EQ(plan.placement->normal, (PixelRect{760, 390, 1161, 690})) << window;
  }
  // The 400-wide window lands at 760 exactly, because 1520 / 2 has no half to round. A visible
  // window gets kShow instead of kShowHide.
  const PlacementPlan shown = restore_.GetPosition("FNew", Facts(true, true, {10, 20, 410, 320}));
  ASSERT_TRUE(shown.placement);
  EXPECT_EQ(shown.placement->showCommand, kShow);
  EXPECT_EQ(shown.placement->normal, (PixelRect{760, 390, 1160, 690}));
}

// When centring is turned off, or the window is currently maximized, the plan is empty.
TEST_F(FormRestoreTest, CentringNeedsTheSettingAndANormalWindow) {
  restore_.CenteredByDefault = false;
  EXPECT_EQ(restore_.GetPosition("FNew", Facts(false, true)), PlacementPlan{});
  restore_.CenteredByDefault = true;
  WindowFacts maximized = Facts(true, true);
  maximized.current.showCommand = kShowMaximized;
  EXPECT_EQ(restore_.GetPosition("FNew", maximized), PlacementPlan{});
}

// The offset is (space - size) / 2 with a half rounded to the even neighbour. For example, 1517 /
// 2 = 758.5 gives 758, -3 / 2 = -1.5 gives -2, -1 / 2 = -0.5 gives 0, and -5 / 2 = -2.5 gives -2.
TEST(FormRestoreOffsetTest, HalvesRoundToTheEvenNeighbour) {
  const std::tuple<std::int32_t, std::int32_t, std::int32_t> cases[] = {
      {1920, 400, 760}, {1920, 401, 760}, {1920, 403, 758}, {1920, 399, 760},
      {100, 103, -2},   {100, 101, 0},    {100, 105, -2},   {0, 0, 0}};
  for (const auto& [space, size, offset] : cases) {
    EXPECT_EQ(CentredOffset(space, size), offset) << space << " " << size;
  }
}

// A rectangle beyond the right monitor is moved so its right edge sits at 3200: 3200 - 800 = 2400.
// Captions above or below the screen are clamped to 0 or to 1040 while the height is kept. A
// window larger than the area is shrunk to the work area when it can be resized, but keeps its
// size at 0, 0 when it cannot.
TEST(FormRestoreMonitorTest, AWindowOffEveryMonitorIsBroughtBack) {
  struct Case {
    PixelRect rect;
    bool resizable;
    PixelRect kept;
  };
  const std::vector<PixelRect> areas = {kScreen, kRightScreen};
  const Case cases[] = {
      {{100, 100, 900, 700}, true, {100, 100, 900, 700}},            // visible: unchanged
      {{1800, 100, 2600, 700}, true, {1800, 100, 2600, 700}},        // across two monitors
      {{5000, 100, 5800, 700}, true, {2400, 100, 3200, 700}},        // a monitor that is gone
      {{-3000, -2000, -2200, -1400}, false, {0, 0, 800, 600}},       // far up and left
      {{100, -400, 900, 200}, true, {100, 0, 900, 600}},             // caption above the top
      {{100, 1030, 900, 1630}, true, {100, 440, 900, 1040}},         // caption below the bottom
      {{1900, 100, 2700, 700}, false, {1900, 100, 2700, 700}},       // most on the right one
      {{-10000, -10, 10000, 5000}, true, {0, 0, 1920, 1040}},        // larger: shrunk
      {{-10000, -10, 10000, 5000}, false, {0, 0, 20000, 5010}},      // a dialog keeps its size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepOnVisibleMonitor(c.rect, areas, c.resizable), c.kept)
        << c.rect.left << "," << c.rect.top;
  }
  // With no work areas given, the rectangle comes back unchanged.
  EXPECT_EQ(KeepOnVisibleMonitor({5000, 0, 5100, 100}, {}, true), (PixelRect{5000, 0, 5100, 100}));
}

// The facts list only kScreen, so the stored 800-wide window at 2500 is pulled back until its
// right edge meets 1920, leaving its left edge at 1120.
TEST_F(FormRestoreTest, ARestoredPlacementOnAMissingMonitorIsMovedOntoOneThatIsThere) {
  Store("FPatchCreator", {{"WindowState", "1"}, {"NormalPosLeft", "2500"}, {"NormalPosTop", "100"},
                          {"NormalPosRight", "3300"}, {"NormalPosBottom", "700"}});
  const PlacementPlan plan = restore_.GetPosition("FPatchCreator", Facts(true, true));
  ASSERT_TRUE(plan.placement);
  EXPECT_EQ(plan.placement->normal, (PixelRect{1120, 100, 1920, 700}));
}

TEST_F(FormRestoreTest, MissingStoreAndEmptyKeyNameAreRefused) {
  // A CFormRestore that has not been initialised refuses both GetPosition and SavePosition.
  CFormRestore restore;
  const auto expect = [](const CError& error, std::uint32_t number, const char* text) {
    // The raised number is 0x80040000 plus the listed code.
    EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), 0x80040000u + number);
    EXPECT_EQ(error.Source(), ComponentSource("CFormRestore"));
    EXPECT_EQ(error.Description(), text);
  };
  expect(test::RaisedBy([&] { restore.GetPosition("F", Facts(true, true)); }), 17561,
         "Object not properly initialized");
  expect(test::RaisedBy([&] { restore.SavePosition("F", {}); }), 17561,
         "Object not properly initialized");
  expect(test::RaisedBy([&] { restore.Init(nullptr, true); }), 17562, "Invalid AppSettings object");
  expect(test::RaisedBy([&] { restore.SetKeyName(""); }), 17563, "Invalid KeyName value");
  // The failed SetKeyName left the default key name in place.
  EXPECT_EQ(restore.KeyName(), "Windows settings");
  restore.Init(&settings_, false);
  // The key name that was set decides the key SavePosition writes under.
  restore.SetKeyName("Placements");
  restore.SavePosition("FOptions", {1, {}, {}, {1, 2, 3, 4}});
  EXPECT_TRUE(registry_.QueryValue(RegistryRoot::CurrentUser,
                                   "Software\\Quiverly\\Mendwell 2001\\Placements\\FOptions",
                                   "NormalPosBottom"));
}

// Values of zero or below are refused. Each maximum is checked against the set minimum and each
// minimum against the set maximum, and equal values are allowed, so a maximum width of 640 is
// accepted beside a minimum width of 640.
TEST(FormSizeConstraintTest, LimitsAreCheckedAgainstEachOther) {
  CFormSizeConstraint constraint;
  const auto expect = [](const CError& error, std::uint32_t number, const char* text) {
    EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), 0x80040000u + number);
    EXPECT_EQ(error.Source(), ComponentSource("CFormSizeConstraint"));
    EXPECT_EQ(error.Description(), text);
  };
  expect(test::RaisedBy([&] { constraint.SetMinWidth(0); }), 17585, "Invalid minimum width");
  expect(test::RaisedBy([&] { constraint.SetMinHeight(-1); }), 17584, "Invalid minimum height");
  expect(test::RaisedBy([&] { constraint.SetMaxWidth(0); }), 17583, "Invalid maximum width");
  expect(test::RaisedBy([&] { constraint.SetMaxHeight(0); }), 17582, "Invalid maximum height");
  constraint.SetMinWidth(640);
  constraint.SetMinHeight(526);
  expect(test::RaisedBy([&] { constraint.SetMaxWidth(639); }), 17583, "Invalid maximum width");
  expect(test::RaisedBy([&] { constraint.SetMaxHeight(525); }), 17582, "Invalid maximum height");
  constraint.SetMaxWidth(640);
  constraint.SetMaxHeight(800);
  expect(test::RaisedBy([&] { constraint.SetMinWidth(641); }), 17585, "Invalid minimum width");
  expect(test::RaisedBy([&] { constraint.SetMinHeight(801); }), 17584, "Invalid minimum height");
  EXPECT_EQ(constraint.MinWidth(), 640);
  EXPECT_EQ(constraint.MinHeight(), 526);
  EXPECT_EQ(constraint.MaxWidth(), 640);
  EXPECT_EQ(constraint.MaxHeight(), 800);
}

// Apply overwrites only the track sizes whose limits were set, so setting just the maximum height
// changes only the second value of maxTrackSize.
TEST(FormSizeConstraintTest, OnlySetLimitsChangeTheTrackingSizes) {
  CFormSizeConstraint constraint;
  TrackingLimits limits{{100, 100}, {5000, 5000}};
  constraint.Apply(limits);
  EXPECT_EQ(limits.minTrackSize, (PixelPoint{100, 100}));
  EXPECT_EQ(limits.maxTrackSize, (PixelPoint{5000, 5000}));
  constraint.SetMinWidth(640);
  constraint.SetMinHeight(526);
  constraint.Apply(limits);
  EXPECT_EQ(limits.minTrackSize, (PixelPoint{640, 526}));
  EXPECT_EQ(limits.maxTrackSize, (PixelPoint{5000, 5000}));
  constraint.SetMaxHeight(900);
  constraint.Apply(limits);
  EXPECT_EQ(limits.maxTrackSize, (PixelPoint{5000, 900}));
}

}  // namespace
}  // namespace mw
