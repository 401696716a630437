// Applies arbitrary bytes as a patch. The old size and hash in the input's
// header are replaced by those of a fixed old file, so that the fuzzer gets
// past the old-file check and into the decoder.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/common/error.h"
#include "core/delta/common/byte_stream.h"
#include "core/delta/common/delta_format.h"
#include "core/delta/decode/delta_apply.h"

namespace {

const std::string& OldFile() {
  static const std::string old = [] {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += char(i * 31 + (i >> 7));
    return bytes;
  }();
  return old;
}

// Counts the output instead of keeping it, so a lying size cannot eat
// memory; a read back of bytes not yet written is a fault of the decoder.
class BoundedSink final : public mw::delta::RereadableSink {
 public:
  void Write(const void*, std::size_t size) override { total += size; }
  void ReadBack(std::uint64_t offset, void* buffer, std::size_t size) override {
    if (offset > total || size > total - offset) __builtin_trap();
    std::memset(buffer, 0, size);
  }
  std::uint64_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mw::delta;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string patch = input;
  try {
    MemorySource probe(input);
    std::uint64_t payloadOffset = 0;
    DeltaHeader header = DecodeDeltaHeader(probe, payloadOffset);
    MemorySource oldSource(OldFile());
    const SourceIdentity identity = IdentifySource(oldSource);
    header.oldSize = identity.size;
    header.oldHash = identity.hash;
    // Beyond the decoder's window, so that repeats from further back happen.
    if (header.newSize > (1u << 25)) header.newSize %= (1u << 25);
    patch = EncodeDeltaHeader(header) + input.substr(std::size_t(payloadOffset));
  } catch (const mw::CError&) {
    // Not a header: apply the bytes as they are.
  }
  MemorySource oldSource(OldFile()), patchSource(patch);
  BoundedSink out;
  try {
    ApplyDelta(oldSource, patchSource, out);
  } catch (const mw::CError&) {
  }
  return 0;
}
