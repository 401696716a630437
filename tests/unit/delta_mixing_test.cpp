#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/delta/common/byte_stream.h"
#include "core/delta/common/logistic_mix.h"
#include "core/delta/decode/range_decoder.h"
#include "core/delta/encode/range_encoder.h"

namespace mw::delta {
namespace {

TEST(DeltaMixingTest, StretchInvertsSquashAcrossTheDomain) {
  int previous = -1;
  for (int x = -kStretchLimit; x <= kStretchLimit; x += 7) {
    const int probability = Squash(x);
    EXPECT_GE(probability, previous) << x;
    previous = probability;
    // Near the ends the curve is too flat for the inverse to be exact.
    if (probability > 256 && probability < 65280) {
      EXPECT_NEAR(Stretch(std::uint32_t(probability)), x, 24) << x;
    }
  }
  EXPECT_EQ(Squash(0), 32768);
  EXPECT_LE(Squash(-kStretchLimit), 1);
  EXPECT_GE(Squash(kStretchLimit), 65535);
}

TEST(DeltaMixingTest, WeightsMoveToTheInputThatIsRight) {
  MixerWeights<2, 1> weights;
  weights.Reset();
  std::mt19937 random(5);
  for (int i = 0; i < 4000; ++i) {
    const int bit = int(random() & 1);
    Mix<2> mix(weights.weights[0]);
    mix.Add(0, bit == 0 ? 60000 : 5000);      // right, fairly sure
    mix.Add(1, random() & 1 ? 60000 : 5000);  // noise
    mix.Predict();
    mix.Learn(bit, 2);
  }
  EXPECT_GT(weights.weights[0][0], 1 << 16);
  EXPECT_LT(std::abs(weights.weights[0][1]), weights.weights[0][0] / 4);
}

// Fixed probabilities down to one in 65536 go through encoder and decoder
// unchanged, including the unlikely bit at the extremes.
TEST(DeltaMixingTest, FixedBitsRoundTripAtEveryProbability) {
  const std::vector<std::uint32_t> probabilities = {1, 2, 100, 32768, 65000, 65534, 65535};
  std::mt19937 random(11);
  std::vector<std::pair<std::uint32_t, int>> bits;
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t probability = probabilities[random() % probabilities.size()];
    // Mostly the likely bit, sometimes the other one.
    const int likely = probability >= 32768 ? 0 : 1;
    bits.emplace_back(probability, random() % 50 == 0 ? 1 - likely : likely);
  }
  std::string stream;
  RangeEncoder encoder(stream);
  for (const auto& [probability, bit] : bits) encoder.FixedBit(probability, bit);
  encoder.Finish();

  MemorySource source(stream);
  SequentialReader reader(source, 0);
  RangeDecoder decoder(reader);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    ASSERT_EQ(decoder.FixedBit(bits[i].first, 0), bits[i].second) << i;
  }
}

}  // namespace
}  // namespace mw::delta
