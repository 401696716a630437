#include "core/delta/encode/new_matcher.h"

#include <algorithm>
#include <bit>

#include "core/delta/common/delta_models.h"

namespace mw::delta {
namespace {

constexpr int kMaxHashBits = 20;
constexpr std::uint64_t kWindowMask = kNewWindow - 1;
constexpr int kMaxChainSteps = 64;
// A match this long is taken without looking further.
constexpr std::uint64_t kGoodEnough = 256;

static_assert((kNewWindow & kWindowMask) == 0, "the window is a power of two");

}  // namespace

NewMatcher::NewMatcher(std::string_view newData)
    : data_(reinterpret_cast<const std::uint8_t*>(newData.data())),
      size_(newData.size()),
      // A small file gets a table of its own size: mapping 4 MB would cost
      // more than the whole diff.
      hashBits_(std::clamp(int(std::bit_width(newData.size())), 10, kMaxHashBits)),
      wide_(newData.size() >= 0xFFFFFFFFu),
      narrowHeads_(wide_ ? 0 : std::size_t{1} << hashBits_),
      wideHeads_(wide_ ? std::size_t{1} << hashBits_ : 0),
      // Below the window's size, position & kWindowMask is the position itself.
      chain_(std::size_t(std::min<std::uint64_t>(kNewWindow, newData.size() + 1))) {}

std::uint32_t NewMatcher::HashAt(std::uint64_t position) const {
  const std::uint32_t word =
      std::uint32_t(data_[position]) | std::uint32_t(data_[position + 1]) << 8 |
      std::uint32_t(data_[position + 2]) << 16 | std::uint32_t(data_[position + 3]) << 24;
  return (word * 2654435761u) >> (32 - hashBits_);
}

void NewMatcher::InsertUpTo(std::uint64_t end) {
  end = std::min(end, size_ >= 4 ? size_ - 3 : 0);
  if (wide_) {
    Insert(wideHeads_.data(), end);
  } else {
    Insert(narrowHeads_.data(), end);
  }
}

template <class Entry>
void NewMatcher::Insert(Entry* heads, std::uint64_t end) {
  // The table is too big for the cache and written at random: asking for
  // the entry a few positions ahead lets those misses overlap.
  constexpr std::uint64_t kAhead = 32;
  for (; inserted_ < end; ++inserted_) {
    if (inserted_ + kAhead < end) __builtin_prefetch(&heads[HashAt(inserted_ + kAhead)], 1);
    Entry& head = heads[HashAt(inserted_)];
    const std::uint64_t distance = head == 0 ? 0 : inserted_ + 1 - head;
    chain_[inserted_ & kWindowMask] = distance < kNewWindow ? std::uint32_t(distance) : 0;
    head = Entry(inserted_ + 1);
  }
}

NewMatch NewMatcher::Find(std::uint64_t position, std::uint64_t limit) const {
  NewMatch best;
  limit = std::min(limit, size_ - position);
  if (limit < 4 || position + 4 > size_) return best;
  const std::uint64_t head = Head(HashAt(position));
  if (head == 0) return best;
  std::uint64_t candidate = head - 1;
  for (int step = 0; step < kMaxChainSteps; ++step) {
    if (candidate >= position || position - candidate > kNewWindow) break;
    if (data_[candidate + best.length] == data_[position + best.length] || best.length == 0) {
      std::uint64_t length = 0;
      while (length < limit && data_[candidate + length] == data_[position + length]) ++length;
      // Candidates come nearest first: a farther one must be worth more.
      const NewMatch found = {length, position - candidate};
      if (length > 0 && (best.length == 0 || RepeatWorth(found) > RepeatWorth(best))) {
        best = found;
        if (length >= kGoodEnough || length == limit) break;
      }
    }
    const std::uint32_t back = chain_[candidate & kWindowMask];
    if (back == 0 || back > candidate) break;
    candidate -= back;
  }
  return best;
}

}  // namespace mw::delta
