#include "core/delta/common/delta_models.h"

#include <cstdlib>
#include <new>
#include <type_traits>

namespace mw::delta {

// calloc gives large blocks as fresh pages, zeroed by the system when first
// touched rather than written here.
static_assert(std::is_trivially_default_constructible_v<DeltaModels>);

void FreeDeltaModels::operator()(DeltaModels* models) const { std::free(models); }

DeltaModelsPtr NewDeltaModels() {
  DeltaModelsPtr models(static_cast<DeltaModels*>(std::calloc(1, sizeof(DeltaModels))));
  if (!models) throw std::bad_alloc();
  models->changeMixer.Reset();
  models->literalMixer.Reset();
  models->changeValueMixer.Reset();
  return models;
}

}  // namespace mw::delta
