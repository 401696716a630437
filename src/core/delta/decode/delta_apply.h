// Applying a patch (the container of delta_format.h).
#pragma once

#include "core/delta/common/byte_stream.h"
#include "core/delta/common/delta_format.h"

namespace mw::delta {

// Reads and checks the patch's header, then checks the old file's size and
// hash against it, all before the first byte goes to `out`.
// Raises kNotAPatch / kUnsupportedVersion for the header, kWrongOldFile for
// an old file that is not the one the patch was made from.
struct CheckedDelta {
  DeltaHeader header;
  std::uint64_t payloadOffset = 0;
};
CheckedDelta CheckDeltaAgainstOld(ByteSource& old, ByteSource& patch);

// ApplyDelta after CheckDeltaAgainstOld has passed on the same sources.
void ApplyCheckedDelta(ByteSource& old, ByteSource& patch, const CheckedDelta& checked,
                       RereadableSink& out);

// Writes the new file to `out`, front to back. Raises as
// CheckDeltaAgainstOld before writing anything; raises kDamagedPatch when the
// data does not decode to exactly the recorded size and hash (bytes may then
// already have gone to `out`: callers write to a temporary file).
// Memory, whatever the sizes: kNewWindow (16 MB) for the output, up to 4 MB
// of the old file, 5.5 MB of models and a few 64 KB buffers; a repeat from
// further back than kNewWindow is read back from `out`.
void ApplyDelta(ByteSource& old, ByteSource& patch, RereadableSink& out);

}  // namespace mw::delta
