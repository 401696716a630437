#include "core/delta/common/crc32.h"

namespace mw::delta {
namespace {

// Four tables so that four bytes are folded per step ("slicing by four").
// They are filled on first use rather than computed by the compiler: as
// constants they would be 4 KB of every program's file, the patcher runtime's
// too.
struct CrcTables {
  CrcTables();
  std::uint32_t values[4][256];
};

// Out of line, so that an optimiser does not compute the tables after all
// and store them in the file.
[[gnu::noinline]] CrcTables::CrcTables() {
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t value = byte;
    for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ (value & 1 ? 0xEDB88320u : 0);
    values[0][byte] = value;
  }
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    for (int slice = 1; slice < 4; ++slice) {
      const std::uint32_t previous = values[slice - 1][byte];
      values[slice][byte] = (previous >> 8) ^ values[0][previous & 0xFF];
    }
  }
}

const CrcTables& Tables() {
  static const CrcTables tables;
  return tables;
}

}  // namespace

void Crc32::Update(const void* data, std::size_t size) {
  const auto& tables = Tables().values;
  auto bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t crc = register_;
  for (; size >= 4; bytes += 4, size -= 4) {
    crc ^= std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
    crc = tables[3][crc & 0xFF] ^ tables[2][(crc >> 8) & 0xFF] ^ tables[1][(crc >> 16) & 0xFF] ^
          tables[0][crc >> 24];
  }
  for (; size > 0; ++bytes, --size) crc = (crc >> 8) ^ tables[0][(crc ^ *bytes) & 0xFF];
  register_ = crc;
}

std::uint32_t Crc32::Of(std::string_view data) {
  Crc32 crc;
  crc.Update(data.data(), data.size());
  return crc.Value();
}

}  // namespace mw::delta
