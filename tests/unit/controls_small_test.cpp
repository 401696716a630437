// The panel's frame, the border's values, the up-down's mirror and the link's
// hover look.
#include <gtest/gtest.h>

#include <map>

#include "core/common/error.h"
#include "core/controls/link_model.h"
#include "core/controls/panel_frame.h"
#include "core/controls/up_down_model.h"

namespace mw::controls {
namespace {

TEST(PanelFrame, EtchedPanelLinesLieOnTheEdgesAndFifteenTwipsIn) {
  // Outer lines sit on the edges, with the bottom and right ones 15 twips inside the size (3645 -
  // 15 = 3630, 4845 - 15 = 4830). The etched inner lines sit 15 further in (3615, 4815), except
  // that the inner bottom line reaches out to 4830.
  const PanelLines lines = PanelLinePositions(4845, 3645);
  const std::pair<PanelLine, FrameLine> expected[] = {
      {lnTop, {0, 0, 4845, 0}},
      {lnLeft, {0, 0, 0, 3645}},
      {lnBottom, {0, 3630, 4845, 3630}},
      {lnRight, {4830, 0, 4830, 3645}},
      {lnTopE, {15, 15, 4815, 15}},
      {lnLeftE, {15, 15, 15, 3615}},
      {lnBottomE, {15, 3615, 4830, 3615}},
      {lnRightE, {4815, 15, 4815, 3615}},
  };
  for (const auto& [line, want] : expected) EXPECT_EQ(lines[line], want) << line;
}

TEST(PanelFrame, StylesChooseLinesAndColours) {
  struct Case {
    std::int32_t style;
    bool outer, inner;
    std::uint32_t topLeft, bottomRight;
  };
  const Case cases[] = {
      {dbpnNone, false, false, 0, 0},
      {dbpnInset, true, false, kColourButtonShadow, kColour3dHighlight},
      {dbpnRaised, true, false, kColour3dHighlight, kColourButtonShadow},
      {dbpnEtched, true, true, kColourButtonShadow, kColour3dHighlight},
      {dbpnNew, true, false, kColourButtonShadow, kColourButtonShadow},
  };
  for (const Case& c : cases) {
    // PanelFrameFor gives an empty optional for styles outside the known ones, such as 7 and -1
    // below. Outer colours are compared only where the style shows the outer lines, which dbpnNone
    // does not.
    const auto look = PanelFrameFor(c.style);
    ASSERT_TRUE(look) << c.style;
    EXPECT_EQ(look->outerShown, c.outer) << c.style;
    EXPECT_EQ(look->innerShown, c.inner) << c.style;
    if (c.outer) {
      EXPECT_EQ(look->outerTopLeft, c.topLeft) << c.style;
      EXPECT_EQ(look->outerBottomRight, c.bottomRight) << c.style;
    }
  }
  EXPECT_FALSE(PanelFrameFor(7));
  EXPECT_FALSE(PanelFrameFor(-1));
}

TEST(BorderValues, ConvertBothWaysAndUnknownValuesReadAsZero) {
  const std::pair<std::int32_t, std::int32_t> types[] = {{0, 8}, {1, 4}, {2, 10},
                                                         {3, 5}, {4, 6}, {5, 9}};
  for (const auto& [property, edge] : types) {
    // Property values and edge values convert into each other, as do side values and masks. Going
    // forwards, an unknown value gives an empty result. Going back, an unknown edge or mask reads
    // as 0, except mask 3, which reads as bdrAll.
    EXPECT_EQ(EdgeTypeFor(property), edge);
    EXPECT_EQ(BorderTypeFromEdge(edge), property);
  }
  const std::pair<std::int32_t, std::int32_t> sides[] = {{0, 15}, {1, 1}, {2, 4}, {3, 2}, {4, 8}};
  for (const auto& [property, mask] : sides) {
    EXPECT_EQ(SideMaskFor(property), mask);
    EXPECT_EQ(BorderSideFromMask(mask), property);
  }
  EXPECT_FALSE(EdgeTypeFor(6));
  EXPECT_FALSE(SideMaskFor(5));
  EXPECT_EQ(BorderSideFromMask(3), bdrAll) << "the first-use mask 3 is not in the table";
  EXPECT_EQ(BorderTypeFromEdge(0), 0);
  EXPECT_EQ(BorderSideFromMask(0), 0);
}

// An in-memory property store whose Read returns nullopt for an absent name, so the checks can see
// which properties Save left out.
class MapStore : public IPropertyStore {
 public:
  std::optional<PropertyValue> Read(const std::string& name) override {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void Write(const std::string& name, const PropertyValue& value) override { values[name] = value; }
  void Remove(const std::string& name) override { values.erase(name); }
  std::map<std::string, PropertyValue> values;
};

TEST(UpDown, ArrowsStepTheMirroredValue) {
  // The value mirrors the position within the range: with Min 0 and Max 10, a new model at
  // position 0 reads 10. StepDown lowers the value by the step, 10 to 8, and six more steps stop
  // at 0 with the position at 10. StepUp at the top returns false and changes nothing.
  UpDownModel model;
  model.SetMaxValue(10);
  model.SetStep(2);
  EXPECT_EQ(model.Value(), 10);
  EXPECT_FALSE(model.StepUp()) << "at the upper limit already";
  EXPECT_EQ(model.Value(), 10);
  EXPECT_TRUE(model.StepDown());
  EXPECT_EQ(model.Value(), 8);
  for (int i = 0; i < 6; ++i) model.StepDown();
  EXPECT_EQ(model.Value(), 0);
  EXPECT_EQ(model.Position(), 10);
}

TEST(UpDown, NewControlAndStoreRoundTrip) {
  UpDownModel fresh;
  EXPECT_EQ(fresh.MinValue(), 0);
  EXPECT_EQ(fresh.MaxValue(), 0);
  EXPECT_EQ(fresh.Value(), 0);
  EXPECT_EQ(fresh.Step(), 1);

  UpDownModel model;
  model.SetMaxValue(10);
  EXPECT_TRUE(model.SetValue(3));
  MapStore store;
  model.Save(store);
  // The store keeps the mirrored position, 10 - 3 = 7, and Load turns it back into the value 3.
  EXPECT_EQ(std::get<std::int32_t>(store.values.at("Value")), 7);
  EXPECT_EQ(std::get<std::int32_t>(store.values.at("MaxValue")), 10);
  // Properties at their defaults are not written to the store.
  EXPECT_FALSE(store.values.count("MinValue")) << "defaults are left out";
  EXPECT_FALSE(store.values.count("Step"));
  EXPECT_FALSE(store.values.count("Enabled"));
  UpDownModel loaded;
  loaded.Load(store);
  EXPECT_EQ(loaded.Value(), 3);
}

TEST(UpDown, RefusedValuesKeepThePosition) {
  struct Case {
    std::int32_t value;
    std::int32_t error;
  };
  // A value outside Min to Max raises 380. A value beyond the 16-bit range, such as 70000 above
  // 32767, raises 6 even though it is also past Max. Either way the earlier value 4 stays.
  const Case cases[] = {{11, 380}, {-1, 380}, {70000, 6}, {-70000, 6}};
  for (const Case& c : cases) {
    UpDownModel model;
    model.SetMaxValue(10);
    model.SetValue(4);
    try {
      model.SetValue(c.value);
      ADD_FAILURE() << c.value << " was accepted";
    } catch (const CError& e) {
      EXPECT_EQ(e.Number(), c.error) << c.value;
    }
    EXPECT_EQ(model.Value(), 4) << c.value;
  }
  UpDownModel model;
  // A maximum beyond the 16-bit range is refused as well.
  EXPECT_THROW(model.SetMaxValue(40000), CError);
}

TEST(UpDown, HeightIsCappedAt480Twips) {
  // Heights above 480 twips are capped at 480, and smaller heights pass unchanged.
  EXPECT_EQ(UpDownHeight(600), 480);
  EXPECT_EQ(UpDownHeight(480), 480);
  EXPECT_EQ(UpDownHeight(300), 300);
}

TEST(LinkHover, EdgesCountAsOverAndFocusKeepsTheSelectedColour) {
  struct Case {
    long x, y;
    bool over;
  };
  // The bounds include both edges: x 900 and y 255 count as over a 900 by 255 link, while 901, 256
  // and negative values do not.
  const Case cases[] = {{0, 0, true},     {900, 255, true}, {901, 10, false},
                        {10, 256, false}, {-1, 10, false},  {450, -1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(PointerOverLink(c.x, c.y, 900, 255), c.over) << c.x << "," << c.y;

  // Under the pointer, the link shows hover with the hover colour. With focus alone, it keeps that
  // colour without hover, and with neither it returns to the first colour given.
  EXPECT_EQ(LinkLookAfterTick(true, false, 0, 0xFF0000), (LinkLook{true, 0xFF0000}));
  EXPECT_EQ(LinkLookAfterTick(false, true, 0, 0xFF0000), (LinkLook{false, 0xFF0000}));
  EXPECT_EQ(LinkLookAfterTick(false, false, 0x123456, 0xFF0000), (LinkLook{false, 0x123456}));
}

TEST(LinkKeys, EnterAndSpaceClickAccessKeyOnlyEnter) {
  // Key codes 13 and 32 both click, but only 13 clicks through the access key.
  EXPECT_TRUE(IsLinkClickKey(13));
  EXPECT_TRUE(IsLinkClickKey(32));
  EXPECT_FALSE(IsLinkClickKey(65));
  EXPECT_TRUE(IsLinkAccessKeyClick(13));
  EXPECT_FALSE(IsLinkAccessKeyClick(32));
}

}  // namespace
}  // namespace mw::controls
