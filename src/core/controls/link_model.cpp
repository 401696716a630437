/*
 * Decides from plain values whether the pointer is over the link, and the caption's underline and
 * colour after each hover tick.
 */
#include "core/controls/link_model.h"

namespace mw::controls {

bool PointerOverLink(long x, long y, long width, long height) {
  return x >= 0 && x <= width && y >= 0 && y <= height;
}

LinkLook LinkLookAfterTick(bool pointerOver, bool focused, std::uint32_t defaultColour,
                           std::uint32_t selectedColour) {
  if (pointerOver) return {true, selectedColour};
  return {false, focused ? selectedColour : defaultColour};
}

}  // namespace mw::controls
