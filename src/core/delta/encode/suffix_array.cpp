#include "core/delta/encode/suffix_array.h"

#include <algorithm>
#include <vector>

namespace mw::delta {
namespace {

// The text ends with a virtual sentinel smaller than every symbol, which is
// never stored: the last symbol is therefore always of L type, and the
// sentinel's suffix, first in order, is never placed in the array.
template <class Symbol, class Index>
class InducedSorter {
 public:
  InducedSorter(const Symbol* text, Index size, Index alphabetSize, Index* result)
      : s_(text), n_(size), k_(alphabetSize), sa_(result), isS_(size_t(size)) {}

  void Sort() {
    if (n_ == 0) return;
    if (n_ == 1) {
      sa_[0] = 0;
      return;
    }
    ClassifyTypes();
    // First pass: the LMS positions in text order, which sorts the LMS
    // substrings (not yet the suffixes).
    std::fill(sa_, sa_ + n_, kEmpty);
    BucketEnds(true);
    for (Index i = n_ - 1; i >= 1; --i) {
      if (IsLms(i)) sa_[--bucket_[size_t(s_[i])]] = i;
    }
    Induce();

    // Gather the sorted LMS positions at the front and name their substrings.
    Index lmsCount = 0;
    for (Index i = 0; i < n_; ++i) {
      if (IsLms(sa_[i])) sa_[lmsCount++] = sa_[i];
    }
    std::fill(sa_ + lmsCount, sa_ + n_, kEmpty);
    Index names = 0;
    Index previous = kEmpty;
    for (Index i = 0; i < lmsCount; ++i) {
      const Index position = sa_[i];
      if (previous == kEmpty || !SameLmsSubstring(previous, position)) ++names;
      previous = position;
      // Two LMS positions are at least two apart, so position / 2 is unique.
      sa_[lmsCount + position / 2] = names - 1;
    }
    PageArray<Index> reduced(static_cast<size_t>(lmsCount)),
        positions(static_cast<size_t>(lmsCount));
    for (Index i = lmsCount, j = 0; i < n_; ++i) {
      if (sa_[i] != kEmpty) reduced[size_t(j++)] = sa_[i];
    }
    for (Index i = 1, j = 0; i < n_; ++i) {
      if (IsLms(i)) positions[size_t(j++)] = i;
    }

    // Order of the LMS suffixes: directly when all names differ, else by
    // sorting the reduced text.
    PageArray<Index> reducedOrder(static_cast<size_t>(lmsCount));
    if (names < lmsCount) {
      InducedSorter<Index, Index>(reduced.data(), lmsCount, names, reducedOrder.data()).Sort();
    } else {
      for (Index i = 0; i < lmsCount; ++i) reducedOrder[size_t(reduced[size_t(i)])] = i;
    }
    reduced = {};

    // Second pass: the LMS suffixes in their true order, at their bucket ends.
    std::fill(sa_, sa_ + n_, kEmpty);
    BucketEnds(true);
    for (Index i = lmsCount - 1; i >= 0; --i) {
      const Index position = positions[size_t(reducedOrder[size_t(i)])];
      sa_[--bucket_[size_t(s_[position])]] = position;
    }
    Induce();
  }

 private:
  static constexpr Index kEmpty = -1;

  void ClassifyTypes() {
    isS_[size_t(n_ - 1)] = false;
    for (Index i = n_ - 2; i >= 0; --i) {
      isS_[size_t(i)] = s_[i] < s_[i + 1] || (s_[i] == s_[i + 1] && isS_[size_t(i + 1)]);
    }
  }

  bool IsLms(Index i) const { return i > 0 && isS_[size_t(i)] && !isS_[size_t(i - 1)]; }

  // Each bucket's end (or start): from the symbol counts, taken once.
  void BucketEnds(bool ends) {
    if (counts_.empty()) {
      counts_.assign(size_t(k_), 0);
      for (Index i = 0; i < n_; ++i) ++counts_[size_t(s_[i])];
    }
    bucket_.resize(size_t(k_));
    Index sum = 0;
    for (size_t c = 0; c < counts_.size(); ++c) {
      sum += counts_[c];
      bucket_[c] = ends ? sum : sum - counts_[c];
    }
  }

  void Induce() {
    BucketEnds(false);
    // The sentinel's suffix comes first and induces the last position.
    sa_[bucket_[size_t(s_[n_ - 1])]++] = n_ - 1;
    for (Index i = 0; i < n_; ++i) {
      const Index j = sa_[i] - 1;
      if (sa_[i] > 0 && !isS_[size_t(j)]) sa_[bucket_[size_t(s_[j])]++] = j;
    }
    BucketEnds(true);
    for (Index i = n_ - 1; i >= 0; --i) {
      const Index j = sa_[i] - 1;
      if (sa_[i] > 0 && isS_[size_t(j)]) sa_[--bucket_[size_t(s_[j])]] = j;
    }
  }

  // Equal symbols and types up to and including the next LMS position; the
  // substring that runs into the sentinel equals no other.
  bool SameLmsSubstring(Index a, Index b) const {
    for (Index d = 0;; ++d) {
      if (a + d == n_ || b + d == n_) return false;
      if (s_[a + d] != s_[b + d] || isS_[size_t(a + d)] != isS_[size_t(b + d)]) return false;
      if (d > 0) {
        const bool endA = IsLms(a + d), endB = IsLms(b + d);
        if (endA || endB) return endA && endB;
      }
    }
  }

  const Symbol* s_;
  Index n_;
  Index k_;
  Index* sa_;
  std::vector<bool> isS_;
  std::vector<Index> counts_;
  std::vector<Index> bucket_;
};

}  // namespace

template <class Index>
PageArray<Index> BuildSuffixArray(const std::uint8_t* text, std::size_t size) {
  PageArray<Index> result(size);
  InducedSorter<std::uint8_t, Index>(text, Index(size), 256, result.data()).Sort();
  return result;
}

template PageArray<std::int32_t> BuildSuffixArray<std::int32_t>(const std::uint8_t*, std::size_t);
template PageArray<std::int64_t> BuildSuffixArray<std::int64_t>(const std::uint8_t*, std::size_t);

}  // namespace mw::delta
