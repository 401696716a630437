/*
 * Reads and raises what the patcher's appended data needs: integers are read as 32-bit
 * little-endian values at an offset of a byte source, a kind-4 item's table is decoded from them,
 * and SliceSource lets an item's data be read where it lies inside the patcher through bounds
 * checks.
 */
#include "core/engine/patcher_format.h"

#include "core/common/error.h"
#include "core/common/little_endian.h"
#include "core/delta/common/delta_error.h"

namespace mw {

std::string OldVersionsText(const PatcherHeader& header) {
  std::string text = header.OldVersionName;
  for (const std::string& name : header.ExtraOldVersionNames) text += " / " + name;
  return text;
}

std::int32_t PatcherIntegerAt(delta::ByteSource& patcher, std::uint64_t offset) {
  std::uint8_t bytes[4];
  patcher.ReadAt(offset, bytes, sizeof bytes);
  return static_cast<std::int32_t>(LittleEndian32(bytes));
}

VersionTable ReadVersionTable(delta::ByteSource& patcher, const PatcherItemRecord& item,
                              std::size_t versions) {
  VersionTable table;
  const auto count = std::uint32_t(PatcherIntegerAt(patcher, item.dataOffset));
  // With 2 versions and D = 3: D at dataOffset, the version entries at +4 and +8, the sizes at
  // +12, +16 and +20, so the first difference starts at +24 and each next one where the previous
  // ended.
  std::uint64_t offset = item.dataOffset + 4 * (1 + versions + count);
  for (std::size_t v = 0; v < versions; ++v) {
    table.versionDifference.push_back(PatcherIntegerAt(patcher, item.dataOffset + 4 * (1 + v)));
  }
  for (std::uint32_t d = 0; d < count; ++d) {
    const auto size =
        std::uint32_t(PatcherIntegerAt(patcher, item.dataOffset + 4 * (1 + versions + d)));
    table.differences.push_back({offset, size});
    offset += size;
  }
  return table;
}

std::int32_t PatcherErrorNumber(PatcherFailure kind) {
  return ObjectError(static_cast<std::uint32_t>(kind));
}

void RaisePatcherError(PatcherFailure kind, std::string_view message) {
  RaiseComponentError("CPatcherData", static_cast<std::uint32_t>(kind), message);
}

SliceSource::SliceSource(delta::ByteSource& base, std::uint64_t offset, std::uint64_t size)
    : base_(base), offset_(offset), size_(size) {
  // Size is compared with what remains after offset, so no sum can overflow.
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
