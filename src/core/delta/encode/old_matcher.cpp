#include "core/delta/encode/old_matcher.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/delta/encode/suffix_array.h"

namespace mw::delta {
namespace {

using Pos = std::int64_t;

// A long exact match must beat the current alignment by this many bytes
// before the scan changes alignment. Each change of alignment starts an old
// copy whose shift costs more bits the larger the old file, so a large one
// asks for more. The copies that come out too short to pay are left out
// afterwards (PlanCopies), so the scan can afford to try alignments readily
// (measured on the corpus and on recompiled programs, with those copies left
// out: 4, 6 and 8 gave patches 1 to 7% smaller than 8, 10 and 12).
Pos AlignmentGain(Pos oldSize) {
  return oldSize > (Pos{16} << 20) ? 8 : oldSize > (Pos{1} << 20) ? 6 : 4;
}

template <class Index>
class RunFinder {
 public:
  RunFinder(std::string_view oldData, std::string_view newData, const PageArray<Index>& suffixes,
            const std::vector<std::int64_t>& pairStarts)
      : old_(reinterpret_cast<const std::uint8_t*>(oldData.data())),
        new_(reinterpret_cast<const std::uint8_t*>(newData.data())),
        oldSize_(Pos(oldData.size())),
        newSize_(Pos(newData.size())),
        suffixes_(suffixes),
        pairStarts_(pairStarts),
        alignmentGain_(AlignmentGain(oldSize_)) {}

  std::vector<OldRun> Find();

 private:
  Pos CommonLength(Pos oldPos, Pos newPos) const {
    const Pos limit = std::min(oldSize_ - oldPos, newSize_ - newPos);
    Pos length = 0;
    while (length < limit && old_[oldPos + length] == new_[newPos + length]) ++length;
    return length;
  }

  // The longest exact match of the new file at newPos anywhere in the old one.
  // Only the suffixes that start with the same two bytes can match longer
  // than one byte: the search starts within them, which spares most of its
  // steps, each a miss of the cache on a large file.
  Pos LongestMatch(Pos newPos, Pos& oldPos) const {
    Pos low = 0, high = Pos(suffixes_.size()) - 1;
    if (newPos + 1 < newSize_) {
      const unsigned pair = unsigned(new_[newPos]) << 8 | new_[newPos + 1];
      if (pairStarts_[pair] < pairStarts_[pair + 1]) {
        low = pairStarts_[pair];
        high = pairStarts_[pair + 1] - 1;
      }
    }
    while (high - low >= 2) {
      const Pos middle = low + (high - low) / 2;
      const Pos candidate = suffixes_[size_t(middle)];
      const Pos compared = std::min(oldSize_ - candidate, newSize_ - newPos);
      const int order = std::memcmp(old_ + candidate, new_ + newPos, size_t(compared));
      (order < 0 || (order == 0 && compared == oldSize_ - candidate) ? low : high) = middle;
    }
    const Pos lowLength = CommonLength(suffixes_[size_t(low)], newPos);
    const Pos highLength = CommonLength(suffixes_[size_t(high)], newPos);
    oldPos = suffixes_[size_t(lowLength >= highLength ? low : high)];
    return std::max(lowLength, highLength);
  }

  bool SameAt(Pos newPos, Pos offset) const {
    const Pos oldPos = newPos + offset;
    return oldPos >= 0 && oldPos < oldSize_ && old_[oldPos] == new_[newPos];
  }

  const std::uint8_t* old_;
  const std::uint8_t* new_;
  Pos oldSize_;
  Pos newSize_;
  const PageArray<Index>& suffixes_;
  const std::vector<std::int64_t>& pairStarts_;
  Pos alignmentGain_;
};

// The scan walks the new file keeping an alignment (old = new + offset). At
// each position it looks up the longest exact match; it moves to that
// match's alignment only when the match is clearly better than what the
// current alignment already gives over the same bytes. On a move, the region
// since the last move is split into a forward extension of the old alignment,
// bytes coded on their own, and a backward extension of the new alignment,
// each extension as long as it matches on more than half of its bytes.
template <class Index>
std::vector<OldRun> RunFinder<Index>::Find() {
  std::vector<OldRun> runs;
  if (oldSize_ == 0 || newSize_ == 0) return runs;
  Pos scan = 0, length = 0, lastScan = 0, lastPos = 0, lastOffset = 0, matchPos = 0;
  while (scan < newSize_) {
    Pos alignedScore = 0;
    Pos scored = scan += length;
    for (; scan < newSize_; ++scan) {
      length = LongestMatch(scan, matchPos);
      for (; scored < scan + length; ++scored) alignedScore += SameAt(scored, lastOffset);
      if ((length == alignedScore && length != 0) || length > alignedScore + alignmentGain_) break;
      alignedScore -= SameAt(scan, lastOffset);
    }
    if (length == alignedScore && scan != newSize_) continue;

    Pos forward = 0;
    for (Pos i = 0, same = 0, best = 0; lastScan + i < scan && lastPos + i < oldSize_;) {
      same += old_[lastPos + i] == new_[lastScan + i];
      ++i;
      if (same * 2 - i > best * 2 - forward) {
        best = same;
        forward = i;
      }
    }
    Pos backward = 0;
    if (scan < newSize_) {
      for (Pos i = 1, same = 0, best = 0; scan >= lastScan + i && matchPos >= i; ++i) {
        same += old_[matchPos - i] == new_[scan - i];
        if (same * 2 - i > best * 2 - backward) {
          best = same;
          backward = i;
        }
      }
    }
    if (lastScan + forward > scan - backward) {
      // The extensions overlap: split where the pair scores best.
      const Pos overlap = lastScan + forward - (scan - backward);
      Pos score = 0, bestScore = 0, split = 0;
      for (Pos i = 0; i < overlap; ++i) {
        score += new_[lastScan + forward - overlap + i] == old_[lastPos + forward - overlap + i];
        score -= new_[scan - backward + i] == old_[matchPos - backward + i];
        if (score > bestScore) {
          bestScore = score;
          split = i + 1;
        }
      }
      forward += split - overlap;
      backward -= split;
    }
    if (forward > 0)
      runs.push_back({std::uint64_t(lastScan), std::uint64_t(lastPos), std::uint64_t(forward)});
    lastScan = scan - backward;
    lastPos = matchPos - backward;
    lastOffset = matchPos - scan;
  }
  return runs;
}

std::vector<std::int64_t> PairStarts(std::string_view oldData) {
  std::vector<std::int64_t> starts((1u << 16) + 1, 0);
  const auto* old = reinterpret_cast<const std::uint8_t*>(oldData.data());
  const std::size_t size = oldData.size();
  for (std::size_t i = 0; i < size; ++i) {
    ++starts[std::size_t(old[i]) << 8 | (i + 1 < size ? old[i + 1] : 0)];
  }
  std::int64_t sum = 0;
  for (std::int64_t& start : starts) {
    const std::int64_t count = start;
    start = sum;
    sum += count;
  }
  return starts;
}

}  // namespace

OldRunSearch::OldRunSearch(std::string_view oldData, std::string_view newData, unsigned threads)
    : old_(oldData),
      new_(newData),
      found_(std::size_t((newData.size() + kRunSegment - 1) / kRunSegment)) {
  if (!oldData.empty() && !newData.empty()) {
    const auto* old = reinterpret_cast<const std::uint8_t*>(oldData.data());
    if (oldData.size() < std::size_t(std::numeric_limits<std::int32_t>::max())) {
      narrowSuffixes_ = BuildSuffixArray<std::int32_t>(old, oldData.size());
    } else {
      wideSuffixes_ = BuildSuffixArray<std::int64_t>(old, oldData.size());
    }
    pairStarts_ = PairStarts(oldData);
  }
  for (auto& promise : found_) results_.push_back(promise.get_future());
  if (threads == 0) return;
  try {
    for (unsigned i = 0; i < threads && i < found_.size(); ++i) {
      workers_.emplace_back([this] { Work(); });
    }
  } catch (...) {
    StopWorkers();
    throw;
  }
}

OldRunSearch::~OldRunSearch() { StopWorkers(); }

void OldRunSearch::StopWorkers() {
  stopping_ = true;
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

void OldRunSearch::Work() {
  while (!stopping_) {
    const std::size_t segment = next_++;
    if (segment >= found_.size()) return;
    try {
      found_[segment].set_value(Search(segment));
    } catch (...) {
      found_[segment].set_exception(std::current_exception());
    }
  }
}

std::vector<OldRun> OldRunSearch::Take(std::size_t segment) {
  if (workers_.empty()) return Search(segment);
  return results_[segment].get();
}

std::vector<OldRun> OldRunSearch::Search(std::size_t segment) const {
  const std::uint64_t begin = segment * kRunSegment;
  const std::string_view piece = new_.substr(std::size_t(begin), std::size_t(kRunSegment));
  std::vector<OldRun> runs =
      narrowSuffixes_.size() != 0
          ? RunFinder<std::int32_t>(old_, piece, narrowSuffixes_, pairStarts_).Find()
      : wideSuffixes_.size() != 0
          ? RunFinder<std::int64_t>(old_, piece, wideSuffixes_, pairStarts_).Find()
          : std::vector<OldRun>();
  for (OldRun& run : runs) run.newStart += begin;
  return runs;
}

}  // namespace mw::delta
