#include "core/delta/decode/range_decoder.h"

#include "core/delta/common/delta_error.h"

namespace mw::delta {

RangeDecoder::RangeDecoder(SequentialReader& in) : in_(in) {
  // The encoder's first byte is always zero: anything else is not its output.
  if (in_.Next() != 0) RaiseDeltaError(DeltaFailure::kDamagedPatch, "The patch data is damaged");
  for (int i = 0; i < 4; ++i) code_ = code_ << 8 | in_.Next();
}

}  // namespace mw::delta
