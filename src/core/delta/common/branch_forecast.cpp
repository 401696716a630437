#include "core/delta/common/branch_forecast.h"

#include <algorithm>

namespace mw::delta {
namespace {

std::size_t ExactPlace(std::uint64_t oldTarget, int bits) {
  return std::size_t((oldTarget * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

}  // namespace

TargetMap::TargetMap() : exact_(std::size_t{1} << kExactBits) {}

std::uint64_t TargetMap::NearestShift(std::uint64_t oldAt) const {
  auto after = std::upper_bound(marks_.begin(), marks_.end(), oldAt,
                                [](std::uint64_t at, const Shift& mark) { return at < mark.oldAt; });
  return after == marks_.begin() ? 0 : std::prev(after)->shift;
}

std::uint64_t TargetMap::Predict(std::uint64_t oldAt) const {
  const Shift& known = exact_[ExactPlace(oldAt, kExactBits)];
  return oldAt + (known.oldAt == oldAt + 1 ? known.shift : NearestShift(oldAt));
}

void TargetMap::Mark(std::uint64_t oldAt, std::uint64_t shift) {
  auto place = std::lower_bound(marks_.begin(), marks_.end(), oldAt,
                                [](const Shift& mark, std::uint64_t at) { return mark.oldAt < at; });
  if (place != marks_.end() && place->oldAt == oldAt) {
    place->shift = shift;
  } else if (marks_.size() < kMaxMarks) {
    marks_.insert(place, Shift{oldAt, shift});
  } else if (place != marks_.begin()) {
    *std::prev(place) = Shift{oldAt, shift};  // keeps the order: the one before is below oldAt
  }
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
