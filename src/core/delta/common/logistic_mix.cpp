#include "core/delta/common/logistic_mix.h"

namespace mw::delta {

// Out of line, so that an optimiser does not compute the tables after all
// and store them in the file.
[[gnu::noinline]] SquashTable::SquashTable() {
  for (int x = -kStretchLimit; x <= kStretchLimit; ++x)
    values[x + kStretchLimit] = std::uint16_t(InterpolatedSquash(x) - (x > 0));
}

[[gnu::noinline]] StretchTable::StretchTable() {
  int x = -kStretchLimit;
  for (int step = 0; step < 4096; ++step) {
    while (x < kStretchLimit && Squash(x) < step * 16 + 8) ++x;
    values[step] = std::int16_t(x);
  }
}

// In this order: kStretch is made from kSquash.
const SquashTable kSquash;
const StretchTable kStretch;

}  // namespace mw::delta
