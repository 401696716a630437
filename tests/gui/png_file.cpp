/*
 * Captures the screen area of a window into a ScreenPicture of red, green and blue bytes, top row
 * first, and writes it as a minimal PNG: the signature, an IHDR chunk, one zlib-compressed IDAT
 * chunk of unfiltered rows and an empty IEND. SaveWindowAsPng chains capture, encoding and
 * writing, and any failure along the way gives false.
 */
#include "gui/png_file.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "platform/file_system.h"

namespace mw::test {
namespace {

// PNG integers are big-endian: 780 becomes the bytes 00 00 03 0C.
void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data only, while the CRC covers the four type letters plus the data.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutBigEndian(out, static_cast<std::uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// The PNG file of 24-bit pixels, top row first, three bytes each (red, green,
// blue); empty when compression fails.
std::string EncodePng(int width, int height, const std::string& rgb) {
  std::string rows;  // each row starts with its filter type, 0 (none)
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  // A row of width 780 adds 1 + 2340 bytes.
  for (int y = 0; y < height; ++y) rows += '\0' + rgb.substr(y * rowBytes, rowBytes);
  // compressBound is the worst-case size; the buffer is cut to the real size once compress2
  // reports it.
  uLongf packedSize = compressBound(rows.size());
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(rows.data()), rows.size(), 9) != Z_OK) {
    return {};
  }
  packed.resize(packedSize);
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, truecolour, no interlace
  std::string file = "\x89PNG\r\n\x1a\n";
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", "");
  return file;
}

}  // namespace

// Out-of-range coordinates or an empty picture give CLR_INVALID; for width 4, pixel (2, 1) starts
// at byte (1 * 4 + 2) * 3 = 18.
COLORREF ScreenPicture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || Empty()) return CLR_INVALID;
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return RGB(static_cast<std::uint8_t>(rgb[at]), static_cast<std::uint8_t>(rgb[at + 1]),
             static_cast<std::uint8_t>(rgb[at + 2]));
}

ScreenPicture CaptureWindow(HWND window) {
  ScreenPicture picture;
  RECT area{};
  // The window rectangle includes the frame, so the picture shows the title bar and borders too.
  if (!GetWindowRect(window, &area)) return picture;
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return picture;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The screen under the window, so that a box on top of it shows too.
    const bool captured = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != 0;
    SelectObject(memory, previous);
    // DIB rows are padded to four bytes: width 5 needs 15 bytes, stored in 16.
    const int stride = (width * 3 + 3) & ~3;
    for (int y = 0; captured && y < height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(bits) + y * stride;
      for (int x = 0; x < width; ++x) {
        // The DIB holds each pixel as blue, green, red; the bytes are reversed into red, green,
        // blue.
        picture.rgb += static_cast<char>(row[x * 3 + 2]);
        picture.rgb += static_cast<char>(row[x * 3 + 1]);
        picture.rgb += static_cast<char>(row[x * 3]);
      }
    }
    // After a failed BitBlt the loop never ran, so rgb stays empty and the sizes stay 0, which
    // makes the picture empty.
    if (captured) {
      picture.width = width;
      picture.height = height;
    }
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

// False for an empty picture, for a failed compression, or when the file cannot be written.
bool SavePng(const ScreenPicture& picture, const std::string& path) {
  if (picture.Empty()) return false;
  const std::string file = EncodePng(picture.width, picture.height, picture.rgb);
  return !file.empty() && platform::WriteWholeFile(path, file);
}

bool SaveWindowAsPng(HWND window, const std::string& path) {
  return SavePng(CaptureWindow(window), path);
}

}  // namespace mw::test
