// The panel's frame and the border's edge values, without any window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/controls/geometry.h"

namespace mw::controls {

enum dbpnBorderTypes : std::int32_t {
  dbpnNone = 0,
  dbpnInset = 1,
  dbpnRaised = 2,
  dbpnEtched = 3,
  dbpnNew = 4,
};
enum dbpnBackStyles : std::int32_t { dbpnTransparent = 0, dbpnOpaque = 1 };

// One line of the frame, from one end point to the other, in twips.
struct FrameLine {
  long x1 = 0;
  long y1 = 0;
  long x2 = 0;
  long y2 = 0;
  friend bool operator==(const FrameLine&, const FrameLine&) = default;
};

// The eight lines in this order: outer top, left, bottom, right, then the
// inner (etched) top, left, bottom, right.
enum PanelLine { lnTop, lnLeft, lnBottom, lnRight, lnTopE, lnLeftE, lnBottomE, lnRightE };
using PanelLines = std::array<FrameLine, 8>;

// Where the lines lie in a panel of width by height twips (already rounded).
PanelLines PanelLinePositions(long width, long height);

// Visibility and colours of the lines for a style.
struct PanelFrameLook {
  bool outerShown = false;
  bool innerShown = false;
  std::uint32_t outerTopLeft = 0;
  std::uint32_t outerBottomRight = 0;
};
// The inner lines' colours never change.
inline constexpr std::uint32_t kInnerTopLeftColour = kColour3dHighlight;
inline constexpr std::uint32_t kInnerBottomRightColour = kColourButtonShadow;

// nullopt for a value outside dbpnBorderTypes: such a style changes nothing.
std::optional<PanelFrameLook> PanelFrameFor(std::int32_t borderType);

enum BorderTypeConstants : std::int32_t {
  bdrSunken = 0,
  bdrRaised = 1,
  bdrSunkenDouble = 2,
  bdrRaisedDouble = 3,
  bdrEtched = 4,
  bdrBumped = 5,
};
enum BorderSideConstants : std::int32_t {
  bdrAll = 0,
  bdrLeft = 1,
  bdrRight = 2,
  bdrTop = 3,
  bdrBottom = 4,
};

// The conversions between the border's properties and the edge type and
// side mask that the system's edge drawing takes. Property to internal is
// nullopt for a value outside the enumeration (a write that changes nothing);
// internal to property is 0 for a value outside the table.
std::optional<std::int32_t> EdgeTypeFor(std::int32_t borderType);
std::int32_t BorderTypeFromEdge(std::int32_t edgeType);
std::optional<std::int32_t> SideMaskFor(std::int32_t borderSide);
std::int32_t BorderSideFromMask(std::int32_t sideMask);

// Where a new border takes its first values from, and their default.
inline constexpr const char* kBorderSettingsApplication = "Quiverly Controls";
inline constexpr const char* kBorderSettingsSection = "CtlBorder";
inline constexpr const char* kLastBorderSideKey = "LastBorderSide";
inline constexpr const char* kLastBorderTypeKey = "LastBorderType";
inline constexpr std::int32_t kLastBorderDefault = 3;

}  // namespace mw::controls
