#include "core/delta/common/delta_models.h"

#include <type_traits>

namespace mw::delta {

// Zeroed memory is a valid DeltaModels with every probability at one half.
static_assert(std::is_trivially_default_constructible_v<DeltaModels>);

DeltaModelMemory::DeltaModelMemory()
    : pages_(sizeof(DeltaModels)), models_(reinterpret_cast<DeltaModels*>(pages_.Data())) {
  models_->changeMixer.Reset();
  models_->literalMixer.Reset();
  models_->changeValueMixer.Reset();
  models_->repeatMixer.Reset();
  models_->opMixer.Reset();
}

}  // namespace mw::delta
