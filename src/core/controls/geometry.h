// Rectangles and rounding shared by the controls' layout rules.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace mw::controls {

// A rectangle by its left, top, width and height, in whatever unit its user
// states (twips for the splitter and the panel, pixels for the tab strip).
struct Box {
  long left = 0;
  long top = 0;
  long width = 0;
  long height = 0;

  long Right() const { return left + width; }
  long Bottom() const { return top + height; }
  friend bool operator==(const Box&, const Box&) = default;
};

// A rectangle by its edges (right and bottom excluded), in pixels.
struct Rect {
  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;

  long Width() const { return right - left; }
  long Height() const { return bottom - top; }
  bool Contains(long x, long y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Rounds to the nearest integer, a half to the even neighbour (2.5 -> 2,
// 3.5 -> 4), independently of the floating-point environment.
inline long RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  long result = static_cast<long>(below);
  if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0)) ++result;
  return result;
}

// A value stored in a 16-bit property: kept when it fits, else the nearest
// value that does (the layout never produces such values from sane sizes).
inline std::int16_t SaturateToInt16(long value) {
  if (value > std::numeric_limits<std::int16_t>::max())
    return std::numeric_limits<std::int16_t>::max();
  if (value < std::numeric_limits<std::int16_t>::min())
    return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(value);
}

// System colours are 0x80000000 plus the colour index.
inline constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
inline constexpr std::uint32_t kColourButtonFace = 0x8000000Fu;
inline constexpr std::uint32_t kColourButtonShadow = 0x80000010u;
inline constexpr std::uint32_t kColourButtonText = 0x80000012u;
inline constexpr std::uint32_t kColour3dHighlight = 0x80000014u;
inline constexpr std::uint32_t kColourWindowText = 0x80000008u;

}  // namespace mw::controls
