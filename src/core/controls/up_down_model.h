// The up-down's number, the mirror of its scroll bar's position.
//
// The bar's position, limits and step are 16-bit; the interface passes 32-bit
// numbers. Value = MaxValue + MinValue - position, so the upper arrow raises
// the number. Writes that cannot be honoured raise CError (6 "Overflow" for a
// number outside 16 bits, 380 "Invalid property value" for a position outside
// the limits) and change nothing.
#pragma once

#include <cstdint>

#include "core/controls/property_store.h"

namespace mw::controls {

class UpDownModel {
 public:
  std::int32_t Value() const;
  // true when the bar's position changed (the control then raises Change).
  bool SetValue(std::int32_t value);

  std::int32_t MinValue() const { return min_; }
  std::int32_t MaxValue() const { return max_; }
  std::int32_t Step() const { return step_; }
  std::int16_t Position() const { return position_; }
  // A limit that leaves the position outside the range moves the position to
  // the nearest limit; true when it moved.
  bool SetMinValue(std::int32_t value);
  bool SetMaxValue(std::int32_t value);
  void SetStep(std::int32_t value);

  // One arrow click: up moves the position one step towards MinValue, down
  // towards MaxValue, never past the limit. true when the position changed.
  bool StepUp();
  bool StepDown();
  // The position set directly (a drag of the bar's thumb); clamped.
  bool SetPosition(std::int32_t position);

  bool enabled = true;

  // The stored properties, in the store's order and with its defaults.
  void Load(IPropertyStore& store);
  void Save(IPropertyStore& store) const;

 private:
  bool MoveTo(long position);

  std::int16_t position_ = 0;
  std::int16_t min_ = 0;
  std::int16_t max_ = 0;
  std::int16_t step_ = 1;
};

// The height an up-down keeps: at most 480 twips.
long UpDownHeight(long requestedHeight);

}  // namespace mw::controls
