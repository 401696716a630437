// Failures of the diff engine: one CError each, source "<program>.CDeltaPatch",
// with a message that names what was wrong.
#pragma once

#include <cstdint>
#include <string_view>

namespace mw::delta {

enum class DeltaFailure : std::uint32_t {
  kNotAPatch = 0x5101,  // no patch header where one was expected
  kUnsupportedVersion,  // a patch of a format version this build cannot read
  kWrongOldFile,        // the old file's size or hash differs from the recorded one
  kDamagedPatch,        // the compressed data does not decode to the recorded new file
  kInputTooLarge,       // beyond what this build can hold
  kReadFailed,          // an input could not be read
  kWriteFailed,         // the output could not be written
};

// The CError number of a failure kind, for callers that tell them apart.
std::int32_t DeltaErrorNumber(DeltaFailure kind);

[[noreturn]] void RaiseDeltaError(DeltaFailure kind, std::string_view message);

}  // namespace mw::delta
