/*
 * Implements the up-down's number as a mirror of a 16-bit scroll-bar position. Every setter
 * narrows its input with Checked16 or an explicit range check, then routes the new position
 * through MoveTo, which clamps it between the limits and reports whether it changed. Value is
 * derived on demand from position_, min_ and max_ rather than stored. Load and Save move the same
 * four numbers and the enabled flag through the property store.
 */
#include "core/controls/up_down_model.h"

#include <algorithm>
#include <limits>

#include "core/common/error.h"

namespace mw::controls {

namespace {

constexpr std::int32_t kErrOverflow = 6;
constexpr std::int32_t kErrInvalidPropertyValue = 380;

std::int16_t Checked16(std::int32_t value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw CError(kErrOverflow, "QvSupportCtls", "Overflow");
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::int32_t UpDownModel::Value() const { return std::int32_t{max_} + min_ - position_; }

bool UpDownModel::SetValue(std::int32_t value) {
  // Computed in 64 bits so that a 32-bit value cannot wrap the sum. With min 0, max 10 and value
  // 7, wanted is 3, and Value() then gives 10 + 0 - 3 = 7.
  const std::int64_t wanted = std::int64_t{max_} + min_ - value;
  if (wanted < std::numeric_limits<std::int16_t>::min() ||
      wanted > std::numeric_limits<std::int16_t>::max()) {
    throw CError(kErrOverflow, "QvSupportCtls", "Overflow");
  }
  // The limits may be stored inverted, so the range is taken from their lesser and greater.
  if (wanted < std::min(min_, max_) || wanted > std::max(min_, max_)) {
    throw CError(kErrInvalidPropertyValue, "QvSupportCtls", "Invalid property value");
  }
  return MoveTo(static_cast<long>(wanted));
}

bool UpDownModel::SetMinValue(std::int32_t value) {
  min_ = Checked16(value);
  return MoveTo(position_);
}

bool UpDownModel::SetMaxValue(std::int32_t value) {
  max_ = Checked16(value);
  return MoveTo(position_);
}

void UpDownModel::SetStep(std::int32_t value) { step_ = Checked16(value); }

bool UpDownModel::StepUp() {
  // Widened to long so that position plus step cannot wrap at 16 bits before MoveTo clamps it.
  return MoveTo(min_ <= max_ ? long{position_} - step_ : long{position_} + step_);
}

bool UpDownModel::StepDown() {
  return MoveTo(min_ <= max_ ? long{position_} + step_ : long{position_} - step_);
}

bool UpDownModel::SetPosition(std::int32_t position) { return MoveTo(position); }

bool UpDownModel::MoveTo(long position) {
  const long low = std::min(min_, max_);
  const long high = std::max(min_, max_);
  // The result fits in 16 bits, since both bounds come from 16-bit limits.
  const auto clamped = static_cast<std::int16_t>(std::clamp(position, low, high));
  if (clamped == position_) return false;
  position_ = clamped;
  return true;
}

void UpDownModel::Load(IPropertyStore& store) {
  min_ = Checked16(ReadProperty<std::int32_t>(store, "MinValue", 0));
  max_ = Checked16(ReadProperty<std::int32_t>(store, "MaxValue", 0));
  step_ = Checked16(ReadProperty<std::int32_t>(store, "Step", 1));
  // Reset first, so that MoveTo's early return on an equal position still leaves a valid position
  // rather than the previous one.
  position_ = 0;
  MoveTo(Checked16(ReadProperty<std::int32_t>(store, "Value", 0)));
  enabled = ReadProperty<bool>(store, "Enabled", true);
}

void UpDownModel::Save(IPropertyStore& store) const {
  // The stored "Value" is the raw bar position, not Value(); Load reads it back as a position.
  WriteProperty<std::int32_t>(store, "Value", position_, 0);
  WriteProperty<std::int32_t>(store, "MinValue", min_, 0);
  WriteProperty<std::int32_t>(store, "MaxValue", max_, 0);
  WriteProperty<std::int32_t>(store, "Step", step_, 1);
  WriteProperty<bool>(store, "Enabled", enabled, true);
}

long UpDownHeight(long requestedHeight) { return std::min(requestedHeight, 480L); }

}  // namespace mw::controls
