// Logistic mixing of several adaptive estimates of one bit: each estimate is
// taken to the logistic domain (Stretch), weighted, summed and brought back
// (Squash); the weights learn which estimate to trust. Integer arithmetic
// only, so the encoder and every decoder build compute the same numbers.
//
// Probabilities here are of a 0 bit with 16 bits of precision, as in the
// coder; the logistic domain is scaled by 256 and clamped to -3071..3071.
#pragma once

#include <array>
#include <cstdint>

namespace mw::delta {

// 65536 / (1 + e^-x) at x = -12, -11.5, ..., 12.
inline constexpr std::array<int, 49> kSquashPoints = {
    0,     1,     1,     2,     3,     5,     8,     13,    22,    36,    60,    98,    162,
    267,   439,   720,   1179,  1921,  3108,  4971,  7812,  11955, 17625, 24743, 32768, 40793,
    47911, 53581, 57724, 60565, 62428, 63615, 64357, 64816, 65097, 65269, 65374, 65438, 65476,
    65500, 65514, 65523, 65528, 65531, 65533, 65534, 65535, 65535, 65536};
inline constexpr int kStretchLimit = 3071;

// The probability at a point of the logistic domain, interpolated.
constexpr int InterpolatedSquash(int x) {
  if (x > kStretchLimit) x = kStretchLimit;
  if (x < -kStretchLimit) x = -kStretchLimit;
  const int index = (x + kStretchLimit + 1) >> 7;
  const int weight = (x + kStretchLimit + 1) & 127;
  return (kSquashPoints[index] * (128 - weight) + kSquashPoints[index + 1] * weight + 64) >> 7;
}

// The tables are filled when the program starts (logistic_mix.cpp) rather
// than computed by the compiler: as constants they would be 32 KB of every
// program's file, a seventh of the patcher runtime.
struct SquashTable {
  SquashTable();
  // Less one above the middle, so that every value fits in 16 bits.
  std::array<std::uint16_t, 2 * kStretchLimit + 1> values;
};
extern const SquashTable kSquash;

inline int Squash(int x) {
  x = x > kStretchLimit ? kStretchLimit : x < -kStretchLimit ? -kStretchLimit : x;
  return kSquash.values[x + kStretchLimit] + (x > 0);
}

// The inverse of Squash in steps of 16.
struct StretchTable {
  StretchTable();
  std::array<std::int16_t, 4096> values;
};
extern const StretchTable kStretch;

inline int Stretch(std::uint32_t probability16) { return kStretch.values[probability16 >> 4]; }

// Weights for `Inputs` estimates, one set per selector value.
template <int Inputs, int Sets>
struct MixerWeights {
  std::int32_t weights[Sets][Inputs];
  void Reset() {
    for (auto& set : weights)
      for (auto& weight : set) weight = (1 << 16) / Inputs;
  }
};

// One mixing step: Predict, code the bit with the result, then Learn.
template <int Inputs>
class Mix {
 public:
  explicit Mix(std::int32_t* weights) : weights_(weights) {}

  void Add(int index, std::uint32_t probability16) { stretched_[index] = Stretch(probability16); }

  // The mixed probability of a 0 bit (weights are 16.16 fixed point).
  int Predict() {
    std::int64_t dot = 0;
    for (int i = 0; i < Inputs; ++i) dot += std::int64_t(weights_[i]) * stretched_[i];
    mixed_ = Squash(int(dot >> 16));
    return mixed_;
  }

  // `rate` scales the step of the weights towards the bit that came.
  void Learn(int bit, int rate) {
    const int error = (bit == 0 ? 65535 : 0) - mixed_;
    // A right guess within about 3% of certainty teaches little; skipping
    // it saves time, and patches came out a little smaller too.
    if (error < kNegligibleError && error > -kNegligibleError) return;
    for (int i = 0; i < Inputs; ++i) {
      // Bounded so that no stream, however made, can overflow a weight.
      const std::int32_t weight = weights_[i] + ((stretched_[i] * error * rate) >> 14);
      weights_[i] = weight > kMaxWeight ? kMaxWeight : weight < -kMaxWeight ? -kMaxWeight : weight;
    }
  }

 private:
  static constexpr std::int32_t kMaxWeight = 16 << 16;
  static constexpr int kNegligibleError = 2048;

  std::int32_t* weights_;
  int stretched_[Inputs] = {};
  int mixed_ = 32768;
};

}  // namespace mw::delta
