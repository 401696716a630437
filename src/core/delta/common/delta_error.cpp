/*
 * Maps each DeltaFailure kind to its CError number, and raises failures under the component name
 * CDeltaPatch.
 */
#include "core/delta/common/delta_error.h"

#include "core/common/error.h"

namespace mw::delta {

std::int32_t DeltaErrorNumber(DeltaFailure kind) {
  return ObjectError(static_cast<std::uint32_t>(kind));
}

void RaiseDeltaError(DeltaFailure kind, std::string_view message) {
  RaiseComponentError("CDeltaPatch", static_cast<std::uint32_t>(kind), message);
}

}  // namespace mw::delta
