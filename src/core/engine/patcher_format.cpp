#include "core/engine/patcher_format.h"

#include "core/common/error.h"
#include "core/delta/common/delta_error.h"

namespace mw {

std::string OldVersionsText(const PatcherHeader& header) {
  std::string text = header.OldVersionName;
  for (const std::string& name : header.ExtraOldVersionNames) text += " / " + name;
  return text;
}

std::int32_t PatcherErrorNumber(PatcherFailure kind) {
  return ObjectError(static_cast<std::uint32_t>(kind));
}

void RaisePatcherError(PatcherFailure kind, std::string_view message) {
  RaiseComponentError("CPatcherData", static_cast<std::uint32_t>(kind), message);
}

SliceSource::SliceSource(delta::ByteSource& base, std::uint64_t offset, std::uint64_t size)
    : base_(base), offset_(offset), size_(size) {
  if (offset > base.Size() || size > base.Size() - offset) {
    delta::RaiseDeltaError(delta::DeltaFailure::kReadFailed,
                           "The data of an item runs past the end of the patcher");
  }
}

void SliceSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  if (offset > size_ || size > size_ - offset) {
    delta::RaiseDeltaError(delta::DeltaFailure::kReadFailed, "Read past the end of an item's data");
  }
  base_.ReadAt(offset_ + offset, buffer, size);
}

}  // namespace mw
