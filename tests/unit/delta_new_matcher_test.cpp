// Repeats inside the new file for new copies: of a near and a far repeat, the
// far one is chosen only when it is longer by enough to pay for its distance.
#include <gtest/gtest.h>

#include <string>

#include "core/delta/encode/new_matcher.h"
#include "support/delta_test_support.h"

namespace mw::delta {
namespace {

using test::RandomBytes;

TEST(NewMatcherTest, TakesAFarRepeatOverANearOneOnlyWhenItIsLongerByEnough) {
  // The bytes at the end repeat `farLength` bytes of `pattern` about a
  // megabyte back and `nearLength` of them 100 bytes back (each followed by
  // bytes that differ).
  struct Case {
    std::size_t farLength;
    std::size_t nearLength;
    bool far;
  };
  const Case cases[] = {
      {9, 8, false},  // a byte more does not pay for 13 more binary digits of distance
      {12, 8, true},  // four do
      {8, 8, false},  // of two as long, the nearer
  };
  const std::string pattern = RandomBytes(64, 1);
  for (const Case& c : cases) {
    const std::string farCopy = pattern.substr(0, c.farLength) + "\x01";
    const std::string nearCopy = pattern.substr(0, c.nearLength) + "\x02";
    const std::string filler = RandomBytes(1 << 20, 2);
    std::string newData = farCopy + filler + nearCopy;
    newData += RandomBytes(100 - nearCopy.size(), 3);
    const std::uint64_t position = newData.size();
    newData += pattern + "\x03";

    NewMatcher matcher(newData);
    matcher.InsertUpTo(position);
    const NewMatch match = matcher.Find(position, newData.size() - position);
    const std::size_t expectedLength = c.far ? c.farLength : c.nearLength;
    EXPECT_EQ(match.length, expectedLength) << c.farLength << " far, " << c.nearLength << " near";
    EXPECT_EQ(match.distance, c.far ? position : 100u)
        << c.farLength << " far, " << c.nearLength << " near";
  }
}

}  // namespace
}  // namespace mw::delta
