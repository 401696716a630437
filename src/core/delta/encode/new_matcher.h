// Finds repeats inside the new file for new copies (delta_models.h): hash
// chains over four-byte prefixes, reaching at most kNewWindow back.
// Memory: up to 4 MB of chain heads (8 MB past 4 GB) plus 4 bytes per
// window position (64 MB).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/delta/common/page_array.h"

namespace mw::delta {

struct NewMatch {
  std::uint64_t length = 0;  // 0: none
  std::uint64_t distance = 0;
};

class NewMatcher {
 public:
  explicit NewMatcher(std::string_view newData);

  // Makes every position before `end` findable; positions are added in order.
  void InsertUpTo(std::uint64_t end);

  // The longest earlier repeat of the bytes at `position`, at most `limit`
  // long. Positions before `position` must have been inserted.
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
