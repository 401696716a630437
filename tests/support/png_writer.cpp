/*
 * Writes an RGB image as a minimal PNG file. The pixel rows, each prefixed by a filter byte, are
 * deflated with zlib into one IDAT chunk, placed between an IHDR header chunk and an empty IEND
 * chunk.
 */
#include "support/png_writer.h"

#include <zlib.h>

#include "platform/file_system.h"

namespace mw::test {
namespace {

// Most significant byte first: 0x00000102 becomes the bytes 00 00 01 02.
void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The length counts only the data, but the CRC covers the four type bytes and the data, so the
  // empty IEND has length 0 and a CRC of its type alone.
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  AppendBigEndian(out, static_cast<std::uint32_t>(
                           crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    return false;
  }
  // Each row starts with its filter type, 0 (none).
  std::string rows;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    rows += '\0';
    rows.append(reinterpret_cast<const char*>(rgb.data()) + y * rowBytes, rowBytes);
  }
  // compressBound gives the worst-case size, and compress2 at level 9 overwrites packedSize with
  // the real length, which the buffer is then trimmed to.
  uLongf packedSize = compressBound(rows.size());
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(rows.data()), rows.size(), 9) != Z_OK) {
    return false;
  }
  packed.resize(packedSize);

  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, truecolour, no interlace
  std::string file = "\x89PNG\r\n\x1a\n";
  AppendChunk(file, "IHDR", header);
  AppendChunk(file, "IDAT", packed);
  AppendChunk(file, "IEND", "");
  return platform::WriteWholeFile(path, file);
}

}  // namespace mw::test
