// Where the new file's table of relocations lies, if it is a program image:
// a list of 16-bit entries in increasing order (the offsets of absolute
// addresses within a page, in blocks of a page each), which literals code
// as their differences from the entry before (DeltaGrammar::Literal).
//
// The header and section table are the first bytes the patch produces: the
// decoder reads them from its output, the encoder from the new file, both
// once the first kHeaderBytes are out (or all of a shorter file). Whatever
// the header says, the result is one range; a damaged header gives a wrong
// one, which costs only compression.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mw::delta {

class RelocationTable {
 public:
  // The header and section table must lie within these first bytes.
  static constexpr std::size_t kHeaderBytes = 4096;

  // Whether the table is still to be found, the output being `produced`
  // bytes of a file of `size`: true once.
  bool Wants(std::uint64_t produced, std::uint64_t size) const {
    return !read_ && produced >= (size < kHeaderBytes ? size : kHeaderBytes);
  }

  // Finds the table from the file's first `size` bytes (at most kHeaderBytes).
  void Read(const std::uint8_t* header, std::size_t size) {
    read_ = true;
    const auto half = [&](std::size_t at) { return unsigned(header[at] | header[at + 1] << 8); };
    const auto word = [&](std::size_t at) {
      return std::uint32_t(half(at)) | std::uint32_t(half(at + 2)) << 16;
    };
    if (size < 0x40 || header[0] != 'M' || header[1] != 'Z') return;
    const std::uint32_t pe = word(0x3C);
    if (pe > size - 26 || word(pe) != 0x00004550) return;  // "PE\0\0"
    const std::size_t optional = pe + 24;                  // its magic tells its layout
    const std::size_t table = optional + half(pe + 20);
    // The sixth data directory: the relocations' address and size.
    const std::size_t directory = optional + (half(optional) == 0x20B ? 112 : 96) + 5 * 8;
    if (directory + 8 > table || table > size) return;
    const std::uint32_t address = word(directory);
    const std::uint32_t bytes = word(directory + 4);
    for (std::size_t at = table, count = half(pe + 6); count > 0 && at + 40 <= size;
         --count, at += 40) {
      const std::uint32_t into = address - word(at + 12);  // from the section's address
      const std::uint32_t rawSize = word(at + 16);
      if (into < rawSize) {
        start_ = std::uint64_t(word(at + 20)) + into;
        size_ = bytes < rawSize - into ? bytes : rawSize - into;
        return;
      }
    }
  }

  bool Holds(std::uint64_t position) const { return position - start_ < size_; }
  // Whether the byte at `position` (in the table) is an entry's high byte.
  bool HighByte(std::uint64_t position) const { return ((position - start_) & 1) != 0; }

 private:
  bool read_ = false;
  std::uint64_t start_ = 0;
  std::uint64_t size_ = 0;
};

}  // namespace mw::delta
