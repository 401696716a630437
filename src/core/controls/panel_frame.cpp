/*
 * Computes where the panel frame's eight lines lie and how each style shows them, and converts the
 * border's property values to and from the edge type and side mask. Each conversion uses one pair
 * table, searched by its first element for writes and by its second for reads.
 */
#include "core/controls/panel_frame.h"

#include <utility>

namespace mw::controls {

PanelLines PanelLinePositions(long w, long h) {
  PanelLines lines;
  // Each inner line sits 15 twips inside its outer line: width 300 and height 200 put the outer
  // bottom at y 185 and the inner bottom at y 170, from x 15 to 285.
  lines[lnTop] = {0, 0, w, 0};
  lines[lnTopE] = {15, 15, w - 30, 15};
  lines[lnBottom] = {0, h - 15, w, h - 15};
  lines[lnBottomE] = {15, h - 30, w - 15, h - 30};
  lines[lnLeft] = {0, 0, 0, h};
  lines[lnLeftE] = {15, 15, 15, h - 30};
  lines[lnRight] = {w - 15, 0, w - 15, h};
  lines[lnRightE] = {w - 30, 15, w - 30, h - 30};
  return lines;
}

std::optional<PanelFrameLook> PanelFrameFor(std::int32_t borderType) {
  // None hides both line sets, only Etched shows the inner lines, and Inset and Raised swap the
  // same two colours between the top-left and bottom-right lines.
  switch (borderType) {
    case dbpnNone:
      return PanelFrameLook{false, false, 0, 0};
    case dbpnInset:
      return PanelFrameLook{true, false, kColourButtonShadow, kColour3dHighlight};
    case dbpnRaised:
      return PanelFrameLook{true, false, kColour3dHighlight, kColourButtonShadow};
    case dbpnEtched:
      return PanelFrameLook{true, true, kColourButtonShadow, kColour3dHighlight};
    case dbpnNew:
      return PanelFrameLook{true, false, kColourButtonShadow, kColourButtonShadow};
    default:
      return std::nullopt;
  }
}

namespace {

// Property value and internal value, pairwise.
constexpr std::pair<std::int32_t, std::int32_t> kEdgeTypes[] = {
    {bdrSunken, 8},       {bdrRaised, 4}, {bdrSunkenDouble, 10},
    {bdrRaisedDouble, 5}, {bdrEtched, 6}, {bdrBumped, 9},
};
constexpr std::pair<std::int32_t, std::int32_t> kSideMasks[] = {
    {bdrAll, 15}, {bdrLeft, 1}, {bdrRight, 4}, {bdrTop, 2}, {bdrBottom, 8},
};

// Property to internal by linear search; a value not in the table gives nullopt, e.g. bdrTop gives
// 2 while 7 gives nullopt.
template <std::size_t N>
std::optional<std::int32_t> Forward(const std::pair<std::int32_t, std::int32_t> (&table)[N],
                                    std::int32_t value) {
  for (const auto& [property, internal] : table) {
    if (property == value) return internal;
  }
  return std::nullopt;
}

// Internal to property; an internal value not in the table reads as 0, the same as bdrSunken or
// bdrAll, while 10 reads back as bdrSunkenDouble.
template <std::size_t N>
std::int32_t Backward(const std::pair<std::int32_t, std::int32_t> (&table)[N], std::int32_t value) {
  for (const auto& [property, internal] : table) {
    if (internal == value) return property;
  }
  return 0;
}

}  // namespace

std::optional<std::int32_t> EdgeTypeFor(std::int32_t borderType) {
  return Forward(kEdgeTypes, borderType);
}
std::int32_t BorderTypeFromEdge(std::int32_t edgeType) { return Backward(kEdgeTypes, edgeType); }
std::optional<std::int32_t> SideMaskFor(std::int32_t borderSide) {
  return Forward(kSideMasks, borderSide);
}
std::int32_t BorderSideFromMask(std::int32_t sideMask) { return Backward(kSideMasks, sideMask); }

}  // namespace mw::controls
