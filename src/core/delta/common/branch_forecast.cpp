#include "core/delta/common/branch_forecast.h"

#include <algorithm>

namespace mw::delta {
namespace {

std::size_t ExactPlace(std::uint64_t oldTarget, int bits) {
  return std::size_t((oldTarget * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

}  // namespace

TargetMap::TargetMap() : exact_(std::size_t{1} << kExactBits) {}

std::size_t TargetMap::After(const std::vector<Shift>& marks, std::uint64_t oldAt) {
  return std::size_t(
      std::upper_bound(marks.begin(), marks.end(), oldAt,
                       [](std::uint64_t at, const Shift& mark) { return at < mark.oldAt; }) -
      marks.begin());
}

TargetMap::Shift* TargetMap::Nearest(std::uint64_t oldAt) {
  const std::size_t inMarks = After(marks_, oldAt), inRecent = After(recent_, oldAt);
  Shift* nearest = inMarks > 0 ? &marks_[inMarks - 1] : nullptr;
  if (inRecent > 0 && (!nearest || recent_[inRecent - 1].oldAt > nearest->oldAt))
    nearest = &recent_[inRecent - 1];
  return nearest;
}

std::uint64_t TargetMap::Predict(std::uint64_t oldAt) {
  const Shift& known = exact_[ExactPlace(oldAt, kExactBits)];
  return oldAt + (known.oldAt == oldAt + 1 ? known.shift : NearestShift(oldAt));
}

void TargetMap::Mark(std::uint64_t oldAt, std::uint64_t shift) {
  Shift* nearest = Nearest(oldAt);
  if (nearest && nearest->oldAt == oldAt) {
    nearest->shift = shift;
  } else if (marks_.size() + recent_.size() < kMaxMarks) {
    recent_.insert(recent_.begin() + std::ptrdiff_t(After(recent_, oldAt)), Shift{oldAt, shift});
    if (recent_.size() == kRecentMarks) MergeRecent();
  } else if (nearest) {
    *nearest = Shift{oldAt, shift};  // keeps the order: it is the last before oldAt
  }
}

void TargetMap::MergeRecent() {
  // From the back, into the long array grown by the short one's size.
  std::size_t from = marks_.size(), taken = recent_.size();
  // Grown through the one insertion the marks use elsewhere: the 32-bit
  // patcher runtime has no room for the code of another.
  for (std::size_t k = 0; k < taken; ++k) marks_.insert(marks_.end(), Shift{});
  for (std::size_t to = from + taken; taken > 0;) {
    const bool fromRecent = from == 0 || recent_[taken - 1].oldAt > marks_[from - 1].oldAt;
    marks_[--to] = fromRecent ? recent_[--taken] : marks_[--from];
  }
  recent_.clear();
}

void TargetMap::NoteCopy(std::uint64_t oldStart, std::uint64_t newStart) {
  Mark(oldStart, newStart - oldStart);
}

void TargetMap::Learn(std::uint64_t oldTarget, std::uint64_t newTarget) {
  const std::uint64_t shift = newTarget - oldTarget;
  // A target whose shift the marks already give adds nothing to them.
  if (NearestShift(oldTarget) != shift) Mark(oldTarget, shift);
  exact_[ExactPlace(oldTarget, kExactBits)] = Shift{oldTarget + 1, shift};
}

}  // namespace mw::delta
