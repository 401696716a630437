/*
 * Checks the suffix array builder against a brute-force reference that sorts every suffix start by
 * comparing whole suffixes, for both the 32-bit and the 64-bit index types on the same texts. The
 * texts cover the empty and one-byte cases, classic repeating words, runs of one letter,
 * alternating bytes at both ends of the byte range, random text over alphabets of 2 to 256 values
 * and a nearly periodic text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/delta/encode/suffix_array.h"

namespace mw::delta {
namespace {

std::vector<std::int64_t> NaiveSuffixArray(const std::string& text) {
  std::vector<std::int64_t> order(text.size());
  std::iota(order.begin(), order.end(), 0);
  const std::string_view view(text);
  // std::string_view compares through char_traits<char>, which orders bytes as unsigned char, so
  // bytes above 0x7F sort after low ones just as uint8_t does; a suffix that is a prefix of
  // another sorts first.
  std::sort(order.begin(), order.end(),
            [&](std::int64_t a, std::int64_t b) { return view.substr(a) < view.substr(b); });
  return order;
}

template <class Index>
std::vector<std::int64_t> Built(const std::string& text) {
  const auto result =
      BuildSuffixArray<Index>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // Widening either index type to int64 lets one expected vector serve both builds.
  return {result.begin(), result.end()};
}

std::string RandomText(std::mt19937& random, std::size_t size, int alphabet) {
  std::string text(size, '\0');
  // Values count down from 0xFE: alphabet 2 gives 0xFE and 0xFD, while alphabet 256 reaches 0xFE -
  // 255 = -1, which becomes byte 0xFF, so every byte value occurs.
  for (char& c : text) c = static_cast<char>(0xFE - int(random() % alphabet));
  return text;
}

TEST(DeltaSuffixArrayTest, MatchesSortedSuffixes) {
  std::vector<std::string> texts = {"",
                                    "a",
                                    "aa",
                                    "ab",
                                    "ba",
                                    "banana",
                                    "mississippi",
                                    "abracadabra",
                                    std::string(300, 'z'),
                                    "abababababab",
                                    std::string("\0\xff\0\xff\0", 5)};
  std::mt19937 random(7);
  for (int alphabet : {2, 3, 4, 256}) {
    for (std::size_t size : {5, 17, 100, 1000, 20000})
      texts.push_back(RandomText(random, size, alphabet));
  }
  // Periodic text forces several levels of reduction.
  std::string periodic;
  for (int i = 0; i < 2000; ++i) periodic += (i % 7 == 0) ? "abcab" : "abcabd";
  texts.push_back(periodic);

  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 30));
    const auto expected = NaiveSuffixArray(text);
    EXPECT_EQ(Built<std::int32_t>(text), expected);
    EXPECT_EQ(Built<std::int64_t>(text), expected);
  }
}

}  // namespace
}  // namespace mw::delta
