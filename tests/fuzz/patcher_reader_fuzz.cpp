// Reads any bytes as a patcher's appended data (the runtime's size taken as
// 0), as a PE image, and as a whole patcher program (signed or not). With the first byte odd, the
// checksum field is made right first, so that the structure checks behind it are reached too. The
// reader must refuse with a CError or return items that lie inside the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/common/error.h"
#include "core/delta/common/crc32.h"
#include "core/engine/patcher_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) && bytes.size() >= 4) {
    const std::uint32_t crc = mw::delta::Crc32::Of(std::string_view(bytes).substr(4));
    for (int i = 0; i < 4; ++i) bytes[i] = char((crc >> (8 * i)) & 0xFF);
  }
  if (const auto peSize = mw::PeFileSize(bytes); peSize && *peSize > bytes.size()) {
    __builtin_trap();
  }
  mw::delta::MemorySource source(bytes);
  try {
    const mw::PatcherData read = mw::ReadPatcherData(source, 0);
    if (read.items.size() != std::size_t(read.header.itemCount)) __builtin_trap();
    for (const auto& item : read.items) {
      if (item.dataOffset + item.dataSize > bytes.size()) __builtin_trap();
    }
  } catch (const mw::CError&) {
  }
  try {
    const mw::PatcherData read = mw::ReadPatcherImage(source);
    for (const auto& item : read.items) {
      if (item.dataOffset + item.dataSize > bytes.size()) __builtin_trap();
    }
  } catch (const mw::CError&) {
  }
  return 0;
}
