/*
 * Copies a file in 64 KB blocks into an atomic sink, commits only after the last block, and
 * reports any CError as false instead of throwing.
 */
#include <vector>

#include "core/common/error.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace mw::platform {

// Only CError is caught; other exceptions still propagate to the caller.
bool CopyFileReplacing(const std::string& source, const std::string& target) {
  try {
    auto from = FileSource::Open(source);
    auto to = AtomicFileSink::Create(target);
    std::vector<char> block(1 << 16);
    for (std::uint64_t offset = 0; offset < from->Size();) {
      const std::size_t size =
          static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), from->Size() - offset));
      from->ReadAt(offset, block.data(), size);
      to->Write(block.data(), size);
      offset += size;
    }
    to->Commit();
    return true;
  } catch (const CError&) {
    return false;
  }
}

}  // namespace mw::platform
