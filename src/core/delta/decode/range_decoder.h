// Adaptive binary range decoder: the Coder for DeltaGrammar (delta_models.h)
// on the applying side, reading the patch through a SequentialReader.
#pragma once

#include <cstdint>

#include "core/delta/common/byte_stream.h"
#include "core/delta/common/delta_models.h"

namespace mw::delta {

class RangeDecoder {
 public:
  // Reads the first five bytes; raises kDamagedPatch when they cannot start a stream.
  explicit RangeDecoder(SequentialReader& in);

  int Bit(Prob& probability, int /*ignored*/) {
    const std::uint32_t bound = (range_ >> kProbBits) * probability.Get();
    int bit;
    if (code_ < bound) {
      range_ = bound;
      bit = 0;
    } else {
      code_ -= bound;
      range_ -= bound;
      bit = 1;
    }
    AdaptProbability(probability, bit);
    Normalize();
    return bit;
  }

  int FixedBit(std::uint32_t probability, int /*ignored*/) {
    // Exact to the last unit of the range: these probabilities come close
    // to certainty, where truncating the range first would cost more than
    // the bit itself.
    const auto bound = std::uint32_t((std::uint64_t(range_) * probability) >> kProbBits);
    int bit = 0;
    if (code_ < bound) {
      range_ = bound;
    } else {
      code_ -= bound;
      range_ -= bound;
      bit = 1;
    }
    Normalize();
    return bit;
  }

  std::uint32_t Direct(std::uint32_t /*ignored*/, int bitCount) {
    std::uint32_t value = 0;
    for (int i = 0; i < bitCount; ++i) {
      range_ >>= 1;
      const std::uint32_t bit = code_ >= range_;
      if (bit) code_ -= range_;
      value = value << 1 | bit;
      Normalize();
    }
    return value;
  }

 private:
  void Normalize() {
    while (range_ < (1u << 24)) {
      range_ <<= 8;
      code_ = code_ << 8 | in_.Next();
    }
  }

  SequentialReader& in_;
  std::uint32_t range_ = 0xFFFFFFFFu;
  std::uint32_t code_ = 0;
};

}  // namespace mw::delta
