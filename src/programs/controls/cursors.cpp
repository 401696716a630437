/*
 * Draws the controls' mouse pointers as 32 by 32 character pictures and turns them into cursors.
 * Blank clears a picture, Stroke and the picture builders mark black and white pixels, and
 * MakeCursor packs them into the AND and XOR masks that CreateCursor takes. Each public cursor is
 * built on its first request and then kept in a function-local static.
 */
#include "programs/controls/cursors.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "programs/controls/control_window.h"

namespace mw::controls {

namespace {

// A 32 by 32 two-colour picture: '#' black, '.' white, anything else clear.
using Picture = std::array<std::array<char, 32>, 32>;

Picture Blank() {
  Picture p;
  for (auto& row : p) row.fill(' ');
  return p;
}

HCURSOR MakeCursor(const Picture& picture, int hotX, int hotY) {
  // AND mask 1 = keep the screen; XOR mask 1 = white where the AND mask is 0.
  std::array<std::uint8_t, 128> andMask{};
  std::array<std::uint8_t, 128> xorMask{};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const char c = picture[y][x];
      // Each row is 4 bytes with the leftmost pixel in the top bit: pixel x 10, y 2 is byte 9, bit
      // 0x20.
      const int byte = y * 4 + x / 8;
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      // '#' leaves AND 0 and XOR 0, which is black; '.' gives AND 0 and XOR 1, which is white;
      // anything else gives AND 1 and XOR 0, so the screen shows through.
      if (c != '#' && c != '.') andMask[byte] |= bit;
      if (c == '.') xorMask[byte] |= bit;
    }
  }
  // Falls back to the executable's module when no classes have been registered yet.
  return ::CreateCursor(ControlsModule() ? ControlsModule() : ::GetModuleHandleA(nullptr), hotX,
                        hotY, 32, 32, andMask.data(), xorMask.data());
}

// A black stroke with a white outline.
void Stroke(Picture& p, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx;
      const int py = y + dy;
      // Only blank neighbours become white, so an earlier black stroke is never overwritten; the
      // centre itself is not bounds-checked, so x and y must lie inside the picture.
      if (px >= 0 && px < 32 && py >= 0 && py < 32 && p[py][px] == ' ') p[py][px] = '.';
    }
  }
  p[y][x] = '#';
}

Picture SplitterPicture(bool verticalBar) {
  Picture p = Blank();
  // along runs the length of the arrow and across runs over it; for a vertical bar along is x, so
  // the arrow points left and right.
  auto plot = [&](int along, int across) {
    if (verticalBar) {
      Stroke(p, along, across);
    } else {
      Stroke(p, across, along);
    }
  };
  // Two lines across the arrow, the arrow's shaft and its two heads.
  for (int i = 8; i <= 23; ++i) {
    plot(14, i);
    plot(17, i);
  }
  for (int i = 4; i <= 27; ++i) plot(i, 16);
  // Each head is four diagonal steps back from a tip at 4 or 27; for example, i = 1 plots (5, 15)
  // and (5, 17).
  for (int i = 1; i <= 4; ++i) {
    plot(4 + i, 16 - i);
    plot(4 + i, 16 + i);
    plot(27 - i, 16 - i);
    plot(27 - i, 16 + i);
  }
  return p;
}

Picture HandPicture() {
  constexpr std::string_view rows[] = {
      "     .##.",           "     .##.",          "     .##.",          "     .##.",
      "     .##.##.",        "     .##.##.##.",    "     .##.##.##.##.", " .## .##.##.##.##.",
      " .##..##########.#.", "  .##############.", "  .##############.", "   .#############.",
      "   .############.",   "    .###########.",  "    .##########.",   "     .########.",
      "     ..........",
  };
  Picture p = Blank();
  for (std::size_t y = 0; y < std::size(rows); ++y) {
    // Rows are copied only up to their length, so the rest of each row, and rows 17 to 31, stay
    // clear.
    for (std::size_t x = 0; x < rows[y].size(); ++x) p[y][x] = rows[y][x];
  }
  return p;
}

}  // namespace

HCURSOR SplitterCursor(bool verticalBar) {
  // Both pointers are made on the first call, whichever one is asked for.
  static HCURSOR vertical = MakeCursor(SplitterPicture(true), 16, 16);
  static HCURSOR horizontal = MakeCursor(SplitterPicture(false), 16, 16);
  return verticalBar ? vertical : horizontal;
}

HCURSOR LinkHandCursor() {
  static HCURSOR hand = MakeCursor(HandPicture(), 6, 0);
  return hand;
}

}  // namespace mw::controls
