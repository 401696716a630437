// Adaptive binary range encoder: a Coder for DeltaGrammar (delta_models.h)
// that appends its bytes to a string.
#pragma once

#include <cstdint>
#include <string>

#include "core/delta/common/delta_models.h"

namespace mw::delta {

class RangeEncoder {
 public:
  explicit RangeEncoder(std::string& out) : out_(out) {}

  int Bit(Prob& probability, int bit) {
    const std::uint32_t bound = (range_ >> kProbBits) * probability.Get();
    if (bit == 0) {
      range_ = bound;
    } else {
      low_ += bound;
      range_ -= bound;
    }
    AdaptProbability(probability, bit);
    Normalize();
    return bit;
  }

  // Codes with a probability (of a 0 bit, kProbBits bits) that the caller
  // adapts itself.
  int FixedBit(std::uint32_t probability, int bit) {
    // Exact to the last unit of the range: these probabilities come close
    // to certainty, where truncating the range first would cost more than
    // the bit itself.
    const auto bound = std::uint32_t((std::uint64_t(range_) * probability) >> kProbBits);
    if (bit == 0) {
      range_ = bound;
    } else {
      low_ += bound;
      range_ -= bound;
    }
    Normalize();
    return bit;
  }

  std::uint32_t Direct(std::uint32_t value, int bitCount) {
    for (int i = bitCount - 1; i >= 0; --i) {
      range_ >>= 1;
      if ((value >> i) & 1) low_ += range_;
      Normalize();
    }
    return value;
  }

  // Writes out what is still held; the encoder must not be used after.
  void Finish() {
    for (int i = 0; i < 5; ++i) ShiftLow();
  }

 private:
  void Normalize() {
    while (range_ < (1u << 24)) {
      range_ <<= 8;
      ShiftLow();
    }
  }
  void ShiftLow();

  std::string& out_;
  std::uint64_t low_ = 0;
  std::uint32_t range_ = 0xFFFFFFFFu;
  std::uint8_t cache_ = 0;
  std::uint64_t pendingBytes_ = 1;
};

}  // namespace mw::delta
