// Where the new file's table of relocations lies, if it is a program image,
// and what its next entry is expected to be; where its exception table
// lies, if it is an x64 program, and what each field there is expected to
// follow. The table of relocations lists, page by page of the image, the
// offsets of the absolute addresses in that page as 16-bit entries (a type
// in the top four bits), in increasing order, each page's list after a
// header of its address and the list's size. An entry is expected to name
// the next word of the page, past the address that the entry before names,
// whose value lies within the image: the code and data the table is about
// come earlier in the file, so they are already out.
//
// The header and section table are the first bytes the patch produces: the
// decoder reads them from its output, the encoder from the new file, both
// once the first kHeaderBytes are out. Whatever the header says, the
// sections kept and the bytes a forecast reads are bounded, and only bytes
// already out are read; a damaged header gives wrong forecasts, which cost
// only compression.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mw::delta {

// The output so far, byte by byte, at any offset before the byte being
// coded.
class OutputBytes {
 public:
  virtual std::uint8_t At(std::uint64_t position) = 0;

 protected:
  ~OutputBytes() = default;
};

class RelocationTable {
 public:
  // The header and section table must lie within these first bytes.
  static constexpr std::size_t kHeaderBytes = 4096;
  // What Expect returns where it has no forecast.
  static constexpr unsigned kUnknown = 1u << 16;

  // Whether the table is still to be found, the output being `produced`
  // bytes: true once.
  bool Wants(std::uint64_t produced) const { return !read_ && produced >= kHeaderBytes; }

  // Finds the table from the file's first kHeaderBytes, all out.
  void Read(OutputBytes& output) {
    read_ = true;
    const auto word = [&output](std::uint32_t at) { return Word(output, at); };
    if ((word(0) & 0xFFFF) != 0x5A4D) return;  // "MZ"
    const std::uint32_t pe = word(0x3C);
    if (pe > kHeaderBytes - 64 || word(pe) != 0x00004550) return;  // "PE\0\0"
    const std::uint32_t optional = pe + 24;                        // its magic tells its layout
    const bool wide = (word(optional) & 0xFFFF) == 0x20B;
    const std::uint32_t table = optional + (word(pe + 20) & 0xFFFF);
    // The sixth data directory: the relocations' address and size.
    const std::uint32_t directory = optional + (wide ? 112 : 96) + 5 * 8;
    if (directory + 8 > table || table > kHeaderBytes) return;
    imageLow_ = word(optional + (wide ? 24 : 28));
    imageSize_ = word(optional + 56);
    type_ = wide ? 0xA : 0x3;  // what the first entry is expected to be
    const std::uint32_t address = word(directory);
    // The fourth: the exception table, of x64 programs only (ARM64's
    // records are of another layout).
    const std::uint32_t exceptions = (word(pe + 4) & 0xFFFF) == 0x8664 ? word(directory - 16) : 0;
    for (std::uint32_t at = table, count = word(pe + 6) & 0xFFFF;
         count > 0 && at + 40 <= kHeaderBytes && sectionCount_ < kMaxSections; --count, at += 40) {
      Section& section = sections_[sectionCount_++];
      section.address = word(at + 12);
      section.size = word(at + 16);
      section.start = word(at + 20);
      const std::uint32_t into = address - section.address;
      if (into < section.size && size_ == 0) {
        const std::uint32_t bytes = word(directory + 4);
        start_ = blockStart_ = blockEnd_ = section.start + into;
        size_ = bytes < section.size - into ? bytes : section.size - into;
        // Offsets in the table stay far from wrapping around.
        if (start_ > kLimit || size_ > kLimit - start_) size_ = 0;
      }
      const std::uint32_t exceptionsInto = exceptions - section.address;
      if (exceptions != 0 && exceptionsInto < section.size && exceptionsSize_ == 0) {
        const std::uint32_t bytes = word(directory - 16 + 4);
        exceptionsStart_ = section.start + exceptionsInto;
        exceptionsSize_ =
            bytes < section.size - exceptionsInto ? bytes : section.size - exceptionsInto;
        if (exceptionsStart_ > kLimit || exceptionsSize_ > kLimit - exceptionsStart_)
          exceptionsSize_ = 0;
      }
    }
  }

  // The x64 exception table: a record of three addresses per function
  // (where it starts, where it ends, its unwind data). The offset into it
  // of the byte at `position`, or kNoException outside it.
  // (32-bit: on the 32-bit target a 64-bit division is a library routine.)
  static constexpr std::uint32_t kNoException = ~std::uint32_t{0};
  std::uint32_t ExceptionOffset(std::uint64_t position) const {
    const std::uint64_t into = position - exceptionsStart_;
    return into < exceptionsSize_ ? std::uint32_t(into) : kNoException;
  }
  // What the field at `offset` (ExceptionOffset) is expected to be a little
  // above: where the function before ended, where this one started, where
  // the one before's unwind data is (functions come in order, their unwind
  // data too); 0 in the first record. Reads only `output` before the field.
  std::uint32_t ExceptionNeighbour(std::uint32_t offset, OutputBytes& output) const {
    const std::uint32_t fieldStart = offset & ~3u;
    const unsigned field = fieldStart / 4 % 3;
    const unsigned back = field == 1 ? 4 : field == 0 ? 8 : 12;
    return fieldStart < back ? 0 : Word(output, exceptionsStart_ + fieldStart - back);
  }

  bool Holds(std::uint64_t position) const { return position - start_ < size_; }
  // Whether the byte at `position` (in the table) is an entry's high byte.
  bool HighByte(std::uint64_t position) const { return ((position - start_) & 1) != 0; }

  // The entry expected at `at`, the first byte of one in the table (at or
  // after the last such call's), kUnknown in a page's header. Reads only
  // `output` before `at`.
  unsigned Expect(std::uint32_t at, OutputBytes& output) {
    // The page's list that holds `at`: each list's size comes from its
    // header (at least the header's, and not past kLimit).
    for (;;) {
      if (at < blockStart_ + 8) return kUnknown;
      if (blockEnd_ <= blockStart_) {
        const std::uint32_t listSize = Word(output, blockStart_ + 4);
        blockEnd_ = listSize < 8                      ? blockStart_ + 8
                    : listSize > kLimit - blockStart_ ? kLimit
                                                      : blockStart_ + listSize;
      }
      if (at < blockEnd_) break;
      blockStart_ = blockEnd_;
    }
    const std::uint32_t page = Word(output, blockStart_);
    if (scanBudget_ < kMaxScanBudget) scanBudget_ += kScanPerForecast;
    std::uint32_t from = page;
    if (at >= blockStart_ + 10) {
      const unsigned last = Word(output, at - 4) >> 16;
      type_ = last >> 12;
      from = page + (last & 0xFFF) + (type_ == 0xA ? 8 : 4);
    }
    // The next word holding an address is found once however many entries
    // ask for it (the scan from an earlier offset found none before it).
    if (from - page < 0x1000 && (page != scanPage_ || from < scanFrom_ || from > scanFound_)) {
      scanPage_ = page;
      scanFrom_ = from;
      scanFound_ = Scan(page, from, at, output);
    }
    return scanFound_ - page >= 0x1000 || from - page >= 0x1000
               ? 0  // none: the padding that ends a list of an odd count
               : type_ << 12 | (scanFound_ - page);
  }

 private:
  // The four bytes at `at`, the low one first. (One call, not inlined: the
  // patcher runtime has little room.)
  [[gnu::noinline]] static std::uint32_t Word(OutputBytes& output, std::uint32_t at) {
    std::uint32_t value = 0;
    for (unsigned k = 4; k-- > 0;) value = value << 8 | output.At(at + k);
    return value;
  }

  // Offsets from here on are not in the table.
  static constexpr std::uint32_t kLimit = 0xFFFF0000u;

  // The offset in the image of the first word from offset `from` of `page`
  // on (within the page) that holds an address in the image; page + 0x1000
  // if none does or the scan budget runs out first. Reads only output
  // before `at`.
  std::uint32_t Scan(std::uint32_t page, std::uint32_t from, std::uint32_t at,
                     OutputBytes& output) {
    for (unsigned s = 0; s < sectionCount_; ++s) {
      const Section& section = sections_[s];
      const std::uint32_t into = from - section.address;
      if (page - section.address >= section.size || into >= section.size) continue;
      const std::uint32_t first = section.start + into;
      std::uint32_t count = section.size - into;
      if (count > page + 0x1003 - from) count = page + 0x1003 - from;
      if (count > at - first) count = first < at ? at - first : 0;
      if (count > scanBudget_) count = scanBudget_;
      std::uint32_t word = 0;
      for (std::uint32_t k = 0; k < count; ++k) {
        word = word >> 8 | std::uint32_t(output.At(first + k)) << 24;
        if (k >= 3 && word - imageLow_ < imageSize_) {
          scanBudget_ -= k + 1;
          return from + k - 3;
        }
      }
      scanBudget_ -= count;
      break;
    }
    return page + 0x1000;
  }

  // Bytes the forecasts may still scan; each forecast adds kScanPerForecast.
  // A real table's entries name words a few dozen bytes apart, and a page
  // with few of them borrows from the others; a made-up one whose every
  // entry had a whole page scanned would make each two bytes of the table
  // read 4 KB of output.
  static constexpr std::uint32_t kScanPerForecast = 64;
  static constexpr std::uint32_t kMaxScanBudget = 1u << 30;
  std::uint32_t scanBudget_ = 1u << 16;
  static constexpr unsigned kMaxSections = 16;
  struct Section {
    std::uint32_t address;
    std::uint32_t size;   // in the file
    std::uint32_t start;  // offset in the file
  };
  bool read_ = false;
  std::uint32_t start_ = 0;
  std::uint32_t size_ = 0;
  std::uint32_t exceptionsStart_ = 0;
  std::uint32_t exceptionsSize_ = 0;
  std::uint32_t imageLow_ = 0;
  std::uint32_t imageSize_ = 0;
  Section sections_[kMaxSections];
  unsigned sectionCount_ = 0;
  // The page list that the last forecast was in: its header's offset and
  // the end of the list (not above the header's: the size is still to read).
  std::uint32_t blockStart_ = 0;
  std::uint32_t blockEnd_ = 0;
  unsigned type_ = 0;  // of the last entry seen
  // The last scan: of which page, from where, and what it found.
  std::uint32_t scanPage_ = 0;
  std::uint32_t scanFrom_ = 1;
  std::uint32_t scanFound_ = 0;
};

}  // namespace mw::delta
