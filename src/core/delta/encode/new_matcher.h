// Finds repeats inside the new file for new copies (delta_models.h): hash
// chains over four-byte prefixes, reaching at most kNewWindow back.
// Memory: up to 4 MB of chain heads (8 MB past 4 GB) plus 4 bytes per
// window position (64 MB).
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "core/delta/common/page_array.h"

namespace mw::delta {

struct NewMatch {
  std::uint64_t length = 0;  // 0: none
  std::uint64_t distance = 0;
};

// What a repeat saves against coding its bytes, up to a constant, in bits:
// a byte of new code costs about kLiteralBits as a literal, and a distance
// about a bit for each of its binary digits. A farther repeat is worth
// taking over a nearer one only if it is longer by enough to pay for its
// distance. (Patches 0.1-0.2% smaller than taking the longest repeat.)
inline constexpr int kLiteralBits = 4;
inline int RepeatWorth(const NewMatch& match) {
  const std::uint64_t length = match.length < (1u << 24) ? match.length : 1u << 24;
  return int(length) * kLiteralBits - int(std::bit_width(match.distance));
}

class NewMatcher {
 public:
  explicit NewMatcher(std::string_view newData);

  // Makes every position before `end` findable; positions are added in order.
  void InsertUpTo(std::uint64_t end);

  // The earlier repeat of the bytes at `position` most worth taking
  // (RepeatWorth), at most `limit` long. Positions before `position` must
  // have been inserted.
  NewMatch Find(std::uint64_t position, std::uint64_t limit) const;

 private:
  std::uint32_t HashAt(std::uint64_t position) const;
  template <class Entry>
  void Insert(Entry* heads, std::uint64_t end);

  const std::uint8_t* data_;
  std::uint64_t size_;
  std::uint64_t inserted_ = 0;
  int hashBits_;
  std::uint64_t Head(std::uint32_t hash) const {
    return wide_ ? wideHeads_[hash] : narrowHeads_[hash];
  }

  // hash -> last position + 1 (0: none), in 32 bits while positions fit:
  // half the table, which is written at random for every position.
  bool wide_;
  PageArray<std::uint32_t> narrowHeads_;
  PageArray<std::uint64_t> wideHeads_;
  PageArray<std::uint32_t> chain_;  // position in window -> distance to the previous one
};

}  // namespace mw::delta
