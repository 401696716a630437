// What the new file is expected to hold over an old copy, given that code
// and data move. A relative call (E8), jump (E9) or conditional jump
// (0F 80..8F), or an x64 instruction reaching memory through the instruction
// pointer, whose target moved by another amount than the instruction itself
// has a different 32-bit displacement in the new file although nothing about
// it changed; so has an absolute address of a program image (what its
// relocation table lists) whose target moved. Over an old copy the expected
// byte is the old byte, except within such a displacement or address, where
// it is the one that reaches the old target's new place. A change is then
// coded against the expected byte, and a call whose target moved with its
// function costs what an unchanged byte costs.
//
// A branch target's new place is the old target shifted by where it was last
// seen to go: a branch to the same old target earlier in the patch, else the
// shift of the nearest old copy start or corrected target before it.
// Positions are file offsets; within one section of a program they differ
// from addresses by a constant, which cancels in a displacement. Absolute
// addresses (words inside the old image's address range, which its header
// gives) are expected to move as the same or the nearest lower address was
// seen to; so are, in the data of a 64-bit program, words that may be
// addresses relative to the image's base (RelativeAddressAt). Encoder and
// decoder run the same forecast over the same bytes, so they agree on every
// expected byte.
//
// ARM64 programs (machine 0xAA64) have their own instruction words instead
// of the x86 instructions: B and BL, whose targets are learned as above, and
// ADRP with the word after it that completes an address, whose addresses
// are learned as absolute ones are (ForecastArmWord).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/delta/common/page_array.h"

namespace mw::delta {

// Where old positions went in the new file, as learned so far.
class TargetMap {
 public:
  TargetMap();

  // The new place expected for old position `oldAt`.
  std::uint64_t Predict(std::uint64_t oldAt);
  // An old copy starts: old positions from `oldStart` on shift with it.
  void NoteCopy(std::uint64_t oldStart, std::uint64_t newStart);
  // A branch to old `oldTarget` was found to reach `newTarget`.
  void Learn(std::uint64_t oldTarget, std::uint64_t newTarget);

 private:
  struct Shift {
    std::uint64_t oldAt;
    std::uint64_t shift;  // new - old, modulo 2^64
  };
  // The nearest mark at or before `oldAt` (null before the first) and its
  // shift (0 then).
  Shift* Nearest(std::uint64_t oldAt);
  std::uint64_t NearestShift(std::uint64_t oldAt) {
    const Shift* nearest = Nearest(oldAt);
    return nearest ? nearest->shift : 0;
  }
  void Mark(std::uint64_t oldAt, std::uint64_t shift);

  // Exact targets, one place per hashed target (a later one replaces it),
  // oldAt counted from 1 so that fresh zeroed pages hold only empty places.
  static constexpr int kExactBits = 12;
  PageArray<Shift> exact_;
  // Marks in increasing order of oldAt, at most kMaxMarks (then only copy
  // starts replace the nearest earlier mark's place, so memory stays bounded).
  // New marks gather in a short sorted array of their own, merged into the
  // long one when kRecentMarks have come: a mark comes in anywhere, and
  // inserted in the long one each would move all those after it. No oldAt
  // is in both.
  static constexpr std::size_t kMaxMarks = std::size_t{1} << 17;
  static constexpr std::size_t kRecentMarks = 1024;
  std::vector<Shift> marks_;
  std::vector<Shift> recent_;
  // The index after the last of `marks` at or before `oldAt` (0: none is).
  static std::size_t After(const std::vector<Shift>& marks, std::uint64_t oldAt);
  void MergeRecent();
};

// The four bytes before `end`, the last in the low byte.
inline std::uint32_t LastFour(const std::uint8_t* end) {
  return std::uint32_t(end[-4]) << 24 | std::uint32_t(end[-3]) << 16 | std::uint32_t(end[-2]) << 8 |
         end[-1];
}

// The expected bytes of one old copy at a time, worked out a little ahead of
// the coding. `OldBytes` gives the old file's byte at an offset with At(),
// and with Run(offset, count) a pointer to the bytes from there on, `count`
// (at least one) of them.
template <class OldBytes>
class CopyForecast {
 public:
  // How far past the bytes passed LookAhead may reach.
  static constexpr unsigned kAhead = 32;

  CopyForecast(OldBytes& old, std::uint64_t oldSize, TargetMap& targets)
      : old_(old), oldSize_(oldSize), targets_(targets) {
    ReadImageRange();
  }

  void Start(std::uint64_t oldStart, std::uint64_t newStart, std::uint64_t length) {
    oldStart_ = oldStart;
    newStart_ = newStart;
    length_ = length;
    ready_ = 0;
    plainLeft_ = 0;
    fieldLeft_ = 0;
    pendingHead_ = pendingTail_ = 0;
    recentNew_ = 0;
    FillWindow();
    targets_.NoteCopy(oldStart, newStart);
  }

  // Whether the old file is an ARM64 program.
  bool Arm64() const { return arm_; }

  // The expected byte at offset `i` of the copy: i < length, and either the
  // next byte to pass or within the last LookAhead.
  std::uint8_t At(std::uint64_t i) {
    if (i >= ready_) PrepareUpTo(i + 1);
    return expected_[i % kRing];
  }

  // Works out the expected bytes before offset `end` (at most kAhead past
  // the next byte to pass). A prediction uses what the bytes passed before
  // it taught, so encoder and decoder must call this at the same points
  // whether or not they then read those bytes: the block decisions.
  void LookAhead(std::uint64_t end) { PrepareUpTo(end); }

  // Passes the `count` bytes from offset `i`, all as expected (worked out
  // already by LookAhead), writing them to `out`: an unchanged block.
  void PassExpected(std::uint64_t i, unsigned count, std::uint8_t* out) {
    for (unsigned k = 0; k < count; ++k) out[k] = expected_[(i + k) % kRing];
    PassedBytes(i, count, out);
  }

  // Passed for the `count` bytes from offset `i`, `bytes` being their values.
  void PassedBytes(std::uint64_t i, unsigned count, const std::uint8_t* bytes) {
    // Only a displacement or address that ends within them learns anything.
    if (pendingHead_ == pendingTail_ || pending_[pendingHead_ % kPending].end > i + count) {
      for (unsigned k = count > 4 ? count - 4 : 0; k < count; ++k)
        recentNew_ = recentNew_ >> 8 | std::uint32_t(bytes[k]) << 24;
      return;
    }
    for (unsigned k = 0; k < count; ++k) Passed(i + k, bytes[k]);
  }

  // The new byte at offset `i` is known; every offset is passed in order.
  void Passed(std::uint64_t i, std::uint8_t newByte) {
    recentNew_ = recentNew_ >> 8 | std::uint32_t(newByte) << 24;
    if (pendingHead_ != pendingTail_ && pending_[pendingHead_ % kPending].end == i + 1) {
      const Pending& field = pending_[pendingHead_++ % kPending];
      if (field.absolute) {
        const bool relative = field.oldTarget - imageLow_ >= imageSize_;
        if (relative) TrustRelative(field);
        if (!relative || relativeTrust_ >= 0) addresses_.Learn(field.oldTarget, recentNew_);
      } else if (field.arm != kNotArm) {
        LearnArmWord(field.oldTarget, field.end, recentNew_, field.arm);
      } else {
        targets_.Learn(field.oldTarget, newStart_ + field.end +
                                            std::uint64_t(std::int64_t(std::int32_t(recentNew_))));
      }
    }
  }

 private:
  void PrepareUpTo(std::uint64_t end) {
    if (end > length_) end = length_;
    while (ready_ < end) {
      if (fieldLeft_ == 0 && plainLeft_ == 0) PreparePlain(end);
      if (ready_ < end) Prepare();
    }
  }

  // What Prepare does for bytes that start no displacement or address, the
  // most of a copy, with the state in registers; stops before any byte that
  // might start one (Prepare then decides).
  void PreparePlain(std::uint64_t end) {
    const std::uint64_t length = length_;
    const std::uint32_t imageLow = imageLow_;
    const std::uint32_t imageSize = imageSize_;
    const bool arm = arm_;
    const std::uint64_t oldStart = oldStart_;
    std::uint64_t i = ready_;
    std::uint64_t bytes = window_;
    const std::uint8_t* run = nullptr;
    std::size_t runLeft = 0;
    for (; i < end; ++i) {
      if ((arm ? ((oldStart + i) & 3) == 0 && ArmKindOf(WordIn(bytes, 0)) != kNotArm
               : OpcodeBytes(bytes, i, length) != 0) ||
          (imageSize != 0 && i + 4 <= length &&
           (WordIn(bytes, 0) - imageLow < imageSize || RelativeAddressAt(WordIn(bytes, 0), i)))) {
        break;
      }
      expected_[i % kRing] = std::uint8_t(bytes);
      bytes >>= 8;
      if (i + 8 < length) {
        if (runLeft == 0) run = old_.Run(oldStart_ + i + 8, runLeft);
        bytes |= std::uint64_t(*run++) << 56;
        --runLeft;
      }
    }
    ready_ = i;
    window_ = bytes;
  }

  static constexpr unsigned kRing = 64;
  static constexpr unsigned kPending = 16;  // > kAhead / 4 + 1 fields in flight
  // The kinds of ARM64 words forecast (ForecastArmWord).
  enum ArmKind : std::uint8_t { kNotArm, kArmBranch, kArmPage, kArmLow };
  struct Pending {
    std::uint64_t end;  // offset in the copy after the displacement or address
    std::uint64_t oldTarget;
    bool absolute;  // an address in the image rather than a displacement
    ArmKind arm;    // an ARM64 word
  };

  // `window_` holds the old bytes of the copy from `ready_` on, eight of
  // them (zeros past the copy's end), the first lowest: one read of the old
  // file per byte.
  void FillWindow() {
    window_ = 0;
    for (std::uint64_t k = std::min<std::uint64_t>(length_, 8); k > 0; --k)
      window_ = window_ << 8 | old_.At(oldStart_ + k - 1);
  }
  void SlideWindow(std::uint64_t i) {
    window_ >>= 8;
    if (i + 8 < length_) window_ |= std::uint64_t(old_.At(oldStart_ + i + 8)) << 56;
  }
  // From eight old bytes, the one `k` (< 8) places after the first, and the
  // word that starts there (k <= 4).
  static unsigned Byte(std::uint64_t bytes, unsigned k) {
    return unsigned(bytes >> (8 * k)) & 0xFF;
  }
  static std::uint32_t WordIn(std::uint64_t bytes, unsigned k) {
    return std::uint32_t(bytes >> (8 * k));
  }

  // How many bytes of instruction come before a 32-bit displacement from
  // the instruction's end, if the old byte `byte` at offset `i` starts one
  // that has it (0 if not): relative calls and jumps, and the common x64
  // instructions that reach data or an import through the instruction pointer.
  static unsigned OpcodeBytes(std::uint64_t bytes, std::uint64_t i, std::uint64_t length) {
    const unsigned byte = Byte(bytes, 0);
    if (byte == 0xE8 || byte == 0xE9) return 1;
    if (i + 2 >= length) return 0;
    const unsigned second = Byte(bytes, 1);
    if (byte == 0x0F) return (second & 0xF0) == 0x80 ? 2 : 0;
    if (byte == 0xFF) return second == 0x15 || second == 0x25 ? 2 : 0;
    if ((byte & 0xF0) != 0x40) return 0;
    const unsigned modrm = Byte(bytes, 2);
    if ((modrm & 0xC7) != 0x05) return 0;
    return second == 0x8B || second == 0x8D || second == 0x89 || second == 0x3B || second == 0x39 ||
                   second == 0x63
               ? 3
               : 0;
  }

  void Prepare() {
    const std::uint64_t i = ready_++;
    const std::uint64_t bytes = window_;  // the old bytes from i on
    SlideWindow(i);
    if (fieldLeft_ > 0) {
      expected_[i % kRing] = std::uint8_t(field_);
      field_ >>= 8;
      --fieldLeft_;
      return;
    }
    expected_[i % kRing] = std::uint8_t(bytes);
    if (plainLeft_ > 0) {
      --plainLeft_;
      if (plainLeft_ == 0) fieldLeft_ = 4;
      return;
    }
    const unsigned opcodeBytes = arm_ ? 0 : OpcodeBytes(bytes, i, length_);
    if (opcodeBytes == 0 || i + opcodeBytes + 4 > length_) {
      if (arm_ && ForecastArmWord(bytes, i)) return;
      if (imageSize_ != 0) ForecastAddress(bytes, i);
      return;
    }
    const std::uint64_t end = i + opcodeBytes + 4;
    const std::uint64_t oldTarget =
        oldStart_ + end + std::uint64_t(std::int64_t(std::int32_t(WordIn(bytes, opcodeBytes))));
    if (oldTarget >= oldSize_) return;  // not a branch within this file
    const std::uint64_t newTarget = targets_.Predict(oldTarget);
    field_ = std::uint32_t(newTarget - (newStart_ + end));
    if (opcodeBytes > 1) {
      plainLeft_ = opcodeBytes - 1;
    } else {
      fieldLeft_ = 4;
    }
    pending_[pendingTail_++ % kPending] = {end, oldTarget, false, kNotArm};
  }

  // ARM64 code is a sequence of 4-byte words. Two kinds hold where they
  // reach as a distance from their own place: B and BL a signed count of
  // words in their low 26 bits, ADRP a signed count of 4 KB pages (of the
  // addresses the program runs at) in bits 5-23 and, lowest, 29-30.
  static ArmKind ArmKindOf(std::uint32_t word) {
    if ((word & 0x7C000000) == 0x14000000) return kArmBranch;
    if ((word & 0x9F000000) == 0x90000000) return kArmPage;
    return kNotArm;
  }
  // The page that the code at old or new file offset `at` runs at, supposing
  // that the code keeps its place. Programs' addresses take 32 bits.
  std::uint32_t CodePage(std::uint64_t at) const { return std::uint32_t(at + codeAddress_) >> 12; }
  // The distance in pages of an ADRP `word`, 21 bits (sign not spread).
  static std::uint32_t Pages(std::uint32_t word) {
    return (word >> 3 & 0x1FFFFC) | (word >> 29 & 3);
  }
  // The page that an ADRP `word` at `at` reaches.
  std::uint32_t PageReached(std::uint32_t word, std::uint64_t at) const {
    return CodePage(at) + std::uint32_t(std::int32_t(Pages(word) << 11) >> 11);
  }
  // The byte that a B or BL `word` at `at` reaches (modulo 2^64).
  static std::uint64_t BranchTarget(std::uint32_t word, std::uint64_t at) {
    return at + std::uint64_t(std::int64_t(std::int32_t(word << 6) >> 4));
  }

  // The scale of the low 12 bits of an address that `word` adds to the page
  // that ADRP put in register `base`: 0 for ADD (immediate, 64-bit), the
  // access size for a load or store of a general register at an unsigned
  // offset; -1 for another word.
  static int ArmLowScale(std::uint32_t word, unsigned base) {
    if ((word >> 5 & 31) != base) return -1;
    if ((word & 0xFFC00000) == 0x91000000) return 0;
    if ((word & 0x3F000000) == 0x39000000) return int(word >> 30);
    return -1;
  }

  // A B, BL or ADRP word of an ARM64 program's code at old offset `i` is
  // expected to reach its old target's new place: a branch's target as one
  // of x86 code. An ADRP reaches data, its page or, with the ADD, load or
  // store after it that completes the address, the address itself: both
  // words are expected to reach where the same or the nearest lower old
  // address was seen to go. Instructions sit at offsets that are multiples
  // of four in the file, as sections start at such offsets; only words in
  // the code that the header gives count, which keeps data out. Returns
  // whether the word was one.
  bool ForecastArmWord(std::uint64_t bytes, std::uint64_t i) {
    const std::uint64_t at = oldStart_ + i;
    const std::uint32_t word = WordIn(bytes, 0);
    const ArmKind kind = ArmKindOf(word);
    if ((at & 3) != 0 || kind == kNotArm || i + 4 > length_ || at - codeStart_ >= codeSize_)
      return false;
    std::uint64_t oldTarget = BranchTarget(word, at);
    std::uint64_t expected;
    unsigned words = 1;  // one or, with the word that completes an address, two
    if (kind == kArmBranch) {
      if (oldTarget >= oldSize_) return false;  // not a branch within this file
      const auto distance = std::uint32_t((targets_.Predict(oldTarget) - (newStart_ + i)) >> 2);
      expected = (word & 0xFC000000) | (distance & 0x03FFFFFF);
    } else {
      std::uint32_t oldAddress = PageReached(word, at) << 12;
      const std::uint32_t next = WordIn(bytes, 4);
      const int scale = i + 8 <= length_ ? ArmLowScale(next, word & 31) : -1;
      if (scale >= 0) oldAddress |= (next >> 10 & 0xFFF) << scale;
      const auto newAddress = std::uint32_t(data_.Predict(oldAddress));
      // The old distance changed by how far the page and the code moved:
      // the same pages however far the distance (32-bit addresses have
      // one bit fewer of pages than it).
      const std::uint32_t pages = Pages(word) + (newAddress >> 12) - (oldAddress >> 12) -
                                  (CodePage(newStart_ + i) - CodePage(at));
      expected = (word & 0x9F00001F) | (pages & 3) << 29 | (pages << 3 & 0x00FFFFE0);
      if (scale >= 0) {
        const std::uint32_t low = (newAddress & 0xFFF) >> scale << 10;
        expected |= std::uint64_t((next & 0xFFC003FF) | low) << 32;
        pending_[(pendingTail_ + 1) % kPending] = {i + 8, oldAddress, false, kArmLow};
        words = 2;
      }
      oldTarget = oldAddress & ~0xFFFu;
    }
    expected_[i % kRing] = std::uint8_t(expected);
    field_ = expected >> 8;
    fieldLeft_ = 4 * words - 1;
    pending_[pendingTail_ % kPending] = {i + 4, oldTarget, false, kind};
    pendingTail_ += words;
    return true;
  }

  // What a new word at offset `end` - 4 of the copy, forecast as of `kind`,
  // teaches: where the old target went, if the word is still of that kind.
  void LearnArmWord(std::uint64_t oldTarget, std::uint64_t end, std::uint32_t word, ArmKind kind) {
    const std::uint64_t at = newStart_ + end - 4;
    if (kind == kArmLow) {
      const int scale = ArmLowScale(word, pageRegister_);
      if (scale >= 0) data_.Learn(oldTarget, newPage_ << 12 | (word >> 10 & 0xFFF) << scale);
      return;
    }
    pageRegister_ = 32;  // none
    if (ArmKindOf(word) != kind) return;
    if (kind == kArmBranch) {
      targets_.Learn(oldTarget, BranchTarget(word, at));
    } else {
      newPage_ = PageReached(word, at);
      pageRegister_ = word & 31;
      data_.Learn(oldTarget, std::uint32_t(newPage_ << 12));
    }
  }

  // Program files hold absolute addresses of their own code and data (what
  // their relocation table lists); when code or data moved, each changes by
  // the shift of what it points to. An old word at `i` inside the old image's
  // address range (for a 64-bit image, with the image's high half after it)
  // is expected to have moved as the nearest address before it was seen to.
  void ForecastAddress(std::uint64_t bytes, std::uint64_t i) {
    if (i + 4 > length_) return;
    const std::uint32_t value = WordIn(bytes, 0);
    const bool relative = value - imageLow_ >= imageSize_ ||
                          (wide_ && (i + 8 > length_ || WordIn(bytes, 4) != imageHigh_));
    if (relative && !RelativeAddressAt(value, i)) return;
    field_ = relative && relativeTrust_ < 0 ? value : std::uint32_t(addresses_.Predict(value));
    expected_[i % kRing] = std::uint8_t(field_);
    field_ >>= 8;
    fieldLeft_ = 3;
    pending_[pendingTail_++ % kPending] = {i + 4, value, true, kNotArm};
  }

  // The data of a 64-bit program holds addresses relative to the image's
  // base: the function ranges of its exception table, the exception and type
  // data of C++, its import and export tables. An aligned old word outside
  // the code, from the base of code to the image's end, is taken for one.
  bool RelativeAddressAt(std::uint32_t value, std::uint64_t i) const {
    const std::uint64_t at = oldStart_ + i;
    return wide_ && (at & 3) == 0 && value - baseOfCode_ < imageSize_ - baseOfCode_ &&
           at - codeStart_ >= codeSize_;
  }
  // Many words so taken are not addresses (sizes and offsets: a Go program's
  // tables hold plenty), and forecast to move they cost a change each. The
  // forecasts are used, and the words learned from, only while, among the
  // last forecasts that differed from the old word, they came true at least
  // as often as the old word. (Learned, such words would fill the map with
  // shifts that mislead the forecasts of the real addresses among them.)
  void TrustRelative(const Pending& field) {
    const auto forecast = std::uint32_t(addresses_.Predict(field.oldTarget));
    if (forecast == field.oldTarget) return;
    if (recentNew_ == forecast && relativeTrust_ < kRelativeTrust) ++relativeTrust_;
    if (recentNew_ == field.oldTarget && relativeTrust_ > -kRelativeTrust) --relativeTrust_;
  }
  static constexpr int kRelativeTrust = 4;

  // The old file's image range if it is a Windows program (else size 0).
  void ReadImageRange() {
    if (oldSize_ < 0x400 || old_.At(0) != 'M' || old_.At(1) != 'Z') return;
    const std::uint32_t header = Word(0x3C);
    if (header > oldSize_ - 0x100 || Word(header) != 0x00004550) return;  // "PE\0\0"
    const std::uint64_t optional = header + 24;
    arm_ = Half(header + 4) == 0xAA64;
    // Code sections come first in ARM64 programs, right after the headers:
    // their sizes add up to the size of code, and the first one's address
    // is the base of code.
    codeStart_ = Word(optional + 60);  // the size of the headers
    codeSize_ = Word(optional + 4);
    baseOfCode_ = Word(optional + 20);
    codeAddress_ = baseOfCode_ - codeStart_;
    const unsigned magic = Half(optional);
    if (magic == 0x10B) {
      imageLow_ = Word(optional + 28);
    } else if (magic == 0x20B) {
      imageLow_ = Word(optional + 24);
      imageHigh_ = Word(optional + 28);
      wide_ = true;
    } else {
      return;
    }
    imageSize_ = Word(optional + 56);
    if (imageSize_ == 0 || std::uint64_t(imageLow_) + imageSize_ > 0x100000000u) {
      imageSize_ = 0;
      return;
    }
    if (baseOfCode_ > imageSize_) baseOfCode_ = imageSize_;  // no relative address then
  }
  unsigned Half(std::uint64_t at) { return old_.At(at) | old_.At(at + 1) << 8; }
  std::uint32_t Word(std::uint64_t at) {
    std::uint32_t word = 0;
    for (int k = 3; k >= 0; --k) word = word << 8 | old_.At(at + unsigned(k));
    return word;
  }

  OldBytes& old_;
  std::uint64_t oldSize_;
  TargetMap& targets_;
  // Old address -> new address, by learning only; relative addresses too,
  // whose values lie below the absolute ones (those of an image based at a
  // multiple of 4 GB excepted: such a word within the absolute range is
  // learned alike but teaches TrustRelative nothing).
  TargetMap addresses_;
  int relativeTrust_ = 0;  // TrustRelative
  std::uint32_t imageLow_ = 0;
  std::uint32_t imageHigh_ = 0;
  std::uint32_t imageSize_ = 0;
  bool wide_ = false;
  bool arm_ = false;  // an ARM64 program: its words rather than x86 instructions
  // An ARM64 program's code as its header gives it: where it starts in the
  // old file, its size, and the address it runs at less that offset
  // (modulo 2^64).
  std::uint64_t codeStart_ = 0;
  std::uint64_t codeSize_ = 0;
  std::uint64_t codeAddress_ = 0;
  std::uint32_t baseOfCode_ = 0;
  TargetMap data_;              // old address -> new address that ADRP and the next word reach
  std::uint32_t newPage_ = 0;   // the page of the last ADRP passed
  unsigned pageRegister_ = 32;  // and the register it set (32: none)
  std::uint64_t oldStart_ = 0;
  std::uint64_t newStart_ = 0;
  std::uint64_t length_ = 0;
  std::uint64_t ready_ = 0;  // expected bytes are worked out before this offset
  unsigned plainLeft_ = 0;   // opcode bytes still to go before a displacement
  unsigned fieldLeft_ = 0;   // displacement bytes still to go
  std::uint64_t field_ = 0;  // their values, low byte next
  std::uint8_t expected_[kRing] = {};
  Pending pending_[kPending] = {};
  unsigned pendingHead_ = 0;
  unsigned pendingTail_ = 0;
  std::uint32_t recentNew_ = 0;  // the last four new bytes passed, the latest high
  std::uint64_t window_ = 0;
};

}  // namespace mw::delta
