#include "core/delta/common/delta_models.h"

#include <algorithm>

namespace mw::delta {

DeltaModels::DeltaModels() {
  // Every member is an array of probabilities; all start at one half.
  static_assert(sizeof(DeltaModels) % sizeof(Prob) == 0);
  auto* first = reinterpret_cast<Prob*>(this);
  std::fill(first, first + sizeof(DeltaModels) / sizeof(Prob), kProbHalf);
  changeMixer.Reset();
  literalMixer.Reset();
  changeValueMixer.Reset();
}

}  // namespace mw::delta
