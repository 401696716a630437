// Applies arbitrary bytes as a patch to each of two fixed old files: plain
// bytes, and a small ARM64 program whose code the decoder's forecast reads
// word by word, and whose data holds words that it may take for addresses
// relative to the image. The old size and hash in the input's header are replaced by
// those of the old file, so that the fuzzer gets past the old-file check and
// into the decoder.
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

void PutWord(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = char(value >> (8 * k));
}

// Headers of 0x400 bytes, code of B, BL, ADRP, ADD and other words, then
// data of words within the image's addresses and others.
const std::string& ArmProgram() {
  static const std::string program = [] {
    std::string bytes(0x400 + 4096 + 1024, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    PutWord(bytes, 0x3C, 0x80);
    PutWord(bytes, 0x80, 0x00004550);
    PutWord(bytes, 0x84, 0xAA64);
    PutWord(bytes, 0x98, 0x20B);
    PutWord(bytes, 0x98 + 4, 4096);         // size of code
    PutWord(bytes, 0x98 + 20, 0x1000);      // base of code
    PutWord(bytes, 0x98 + 24, 0x40000000);  // image base 0x140000000
    PutWord(bytes, 0x98 + 28, 1);
    PutWord(bytes, 0x98 + 56, 0x3000);  // size of image
    PutWord(bytes, 0x98 + 60, 0x400);   // size of headers
    const std::uint32_t kinds[] = {0x94000000, 0x14000000, 0x90000008, 0x91000108, 0x8B000000};
    std::uint32_t state = 1;
    for (std::size_t at = 0x400; at < 0x400 + 4096; at += 4) {
      state = state * 1103515245 + 12345;
      PutWord(bytes, at, kinds[(state >> 24) % 5] | (state & 0x003FFFE0));
    }
    for (std::size_t at = 0x400 + 4096; at < bytes.size(); at += 4) {
      state = state * 1103515245 + 12345;
      PutWord(bytes, at, state >> 30 ? 0x1000 + (state >> 19) % 0x2000 : state);
    }
    return bytes;
  }();
  return program;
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

void ApplyTo(const std::string& old, const std::string& input) {
  using namespace mw::delta;
  std::string patch = input;
  try {
    MemorySource probe(input);
    std::uint64_t payloadOffset = 0;
    DeltaHeader header = DecodeDeltaHeader(probe, payloadOffset);
    MemorySource oldSource(old);
    const SourceIdentity identity = IdentifySource(oldSource);
    header.oldSize = identity.size;
    header.oldHash = identity.hash;
    // Beyond the decoder's window, so that repeats from further back happen.
    if (header.newSize > (1u << 25)) header.newSize %= (1u << 25);
    patch = EncodeDeltaHeader(header) + input.substr(std::size_t(payloadOffset));
  } catch (const mw::CError&) {
    // Not a header: apply the bytes as they are.
  }
  MemorySource oldSource(old), patchSource(patch);
  BoundedSink out;
  try {
    ApplyDelta(oldSource, patchSource, out);
  } catch (const mw::CError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  ApplyTo(OldFile(), input);
  ApplyTo(ArmProgram(), input);
  return 0;
}
