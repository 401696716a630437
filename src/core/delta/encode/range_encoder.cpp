#include "core/delta/encode/range_encoder.h"

namespace mw::delta {

// The top byte of `low` may still change by a carry until a byte below 0xFF
// follows it, so a run of 0xFF bytes is held back as a count.
void RangeEncoder::ShiftLow() {
  if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
    const auto carry = static_cast<std::uint8_t>(low_ >> 32);
    std::uint8_t held = cache_;
    do {
      out_.push_back(static_cast<char>(static_cast<std::uint8_t>(held + carry)));
      held = 0xFF;
    } while (--pendingBytes_ != 0);
    cache_ = static_cast<std::uint8_t>(low_ >> 24);
  }
  ++pendingBytes_;
  low_ = (low_ & 0x00FFFFFFu) << 8;
}

}  // namespace mw::delta
