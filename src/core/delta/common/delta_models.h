// The instruction stream of a patch and its adaptive models, written once for
// both directions: a Coder either encodes the value it is given and returns
// it, or ignores it and returns the decoded one. Encoder and decoder therefore
// cannot disagree about the grammar.
//
// The stream rebuilds the new file front to back with three instructions:
//   literal   one byte, modelled on the bytes before it (also four and eight
//             back, the same field of a table's previous records) and on
//             the old byte where the last old copy would have gone on; the
//             bytes of a branch's displacement as those of the target it
//             reaches; an entry of a program's relocation table as its
//             difference from the next address that the output's code
//             holds; a field of an x64 program's exception table as its
//             difference from the field it follows
//   old copy  a run of the old file at a shift from where the previous old
//             copy would have gone on, with a difference byte per position
//             (new - old, mostly zero; within a branch's displacement or an
//             image's address, "old" is the byte that branch_forecast.h
//             expects): whether it is zero is predicted from the distance to
//             the previous change and from the old bytes around it (the
//             opcode before a call's target in code, the stride of a table
//             of pointers in data) and from which of the last bytes changed
//             (a table's records change in the same fields); a non-zero one
//             follows, modelled also on the differences three and four bytes
//             back. Past a long unchanged stretch, a block of bytes at a time
//             is declared unchanged or not
//   new copy  a repeat of earlier new bytes (the decoder keeps kNewWindow
//             of them; one from further back it reads back from its
//             output); one of the last two distances is a short code
// The decoder stops when it has produced the recorded new size.
//
// A Coder provides:
//   int Bit(Prob& probability, int bit);
//   int FixedBit(std::uint32_t probability, int bit);    // not adapted
//   std::uint32_t Direct(std::uint32_t value, int bitCount);   // bitCount <= 32
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/delta/common/logistic_mix.h"
#include "core/delta/common/relocation_table.h"
#include "platform/page_block.h"

namespace mw::delta {

inline constexpr int kProbBits = 16;
inline constexpr int kProbShift = 4;

// An adaptive probability of a 0 bit (kProbBits bits). It is kept as its
// difference from one half, so that zeroed memory, which is what fresh pages
// from the system are, holds models that all start at one half without a
// pass over megabytes to set them.
class Prob {
 public:
  std::uint32_t Get() const { return std::uint32_t(stored_ ^ kHalf); }
  void Set(std::uint32_t probability) { stored_ = std::uint16_t(probability ^ kHalf); }

 private:
  static constexpr std::uint16_t kHalf = 1 << (kProbBits - 1);
  std::uint16_t stored_;  // no initialiser: DeltaModels must stay trivially constructible
};

// A mixed probability as the coder takes it: never certain.
inline std::uint32_t ToCoderProbability(int probability) {
  return probability < 1 ? 1u : probability > 65535 ? 65535u : std::uint32_t(probability);
}

// Moves a probability of a 0 bit towards the bit just coded. Encoder and
// decoder must adapt identically, so both call this one function.
inline void AdaptProbability(Prob& probability, int bit) {
  const std::uint32_t p = probability.Get();
  probability.Set(bit == 0 ? p + (((1u << kProbBits) - p) >> kProbShift) : p - (p >> kProbShift));
}

// Like AdaptProbability, but able to come as close to certainty as a
// probability can: for the mixer's inputs that are nearly always right.
// Each step moves it 1/2^Shift of the way.
template <int Shift = kProbShift>
inline void AdaptFine(Prob& probability, int bit) {
  constexpr std::uint32_t kRoundUp = (1 << Shift) - 1;
  const std::uint32_t p = probability.Get();
  probability.Set(bit == 0 ? p + ((65535 - p + kRoundUp) >> Shift)
                           : p - ((p - 1 + kRoundUp) >> Shift));
}

// How much of the output the decoder keeps for new copies; the encoder's
// repeat search looks this far back (a long repeat may come from further).
inline constexpr std::uint32_t kNewWindow = 16u << 20;
inline constexpr std::uint32_t kMinNewCopy = 3;

enum DeltaOp : unsigned { kOpLiteral = 0, kOpOldCopy = 1, kOpNewCopy = 2 };

template <class Coder>
unsigned CodeBitTree(Coder& coder, Prob* probs, int bitCount, unsigned value) {
  unsigned node = 1;
  for (int i = bitCount - 1; i >= 0; --i)
    node = node * 2 + coder.Bit(probs[node], (value >> i) & 1);
  return node - (1u << bitCount);
}

// Any 64-bit number: its bit width through a tree, the four bits under the
// leading one modelled per width, the rest sent as they are.
struct NumberModel {
  static constexpr int kModelledBits = 4;
  Prob width[128];
  Prob high[65][1 << kModelledBits];

  template <class Coder>
  std::uint64_t Code(Coder& coder, std::uint64_t value) {
    const unsigned bitWidth = CodeBitTree(coder, width, 7, unsigned(std::bit_width(value)));
    if (bitWidth > 64) return ~std::uint64_t{0};  // only a damaged stream gets here
    if (bitWidth <= 1) return bitWidth;
    const int lowBits = int(bitWidth) - 1;
    const int modelled = lowBits < kModelledBits ? lowBits : kModelledBits;
    const int direct = lowBits - modelled;
    std::uint64_t result = 1;
    result = result << modelled | CodeBitTree(coder, high[bitWidth], modelled,
                                              unsigned(value >> direct) & ((1u << modelled) - 1));
    for (int remaining = direct; remaining > 0;) {
      const int take = remaining > 32 ? 32 : remaining;
      remaining -= take;
      const auto piece =
          std::uint32_t(value >> remaining) & std::uint32_t((std::uint64_t{1} << take) - 1);
      result = result << take | coder.Direct(piece, take);
    }
    return result;
  }
};

// One bit as the logistic mix of `Inputs` adaptive estimates, which then
// learn it (at AdaptFine's `Shift`), as do the weights. Always inlined: it
// runs for nearly every byte.
template <int Inputs, int Shift = kProbShift, class Coder>
[[gnu::always_inline]] inline int CodeMixedBit(Coder& coder, Prob* const (&inputs)[Inputs],
                                               std::int32_t* weights, int bit) {
  Mix<Inputs> mix(weights);
  for (int input = 0; input < Inputs; ++input) mix.Add(input, inputs[input]->Get());
  bit = coder.FixedBit(ToCoderProbability(mix.Predict()), bit);
  mix.Learn(bit, 2);
  for (int input = 0; input < Inputs; ++input) AdaptFine<Shift>(*inputs[input], bit);
  return bit;
}

// The nodes of CodeMixedTree learn twice as fast as the mixer's other
// inputs: a hashed row serves many contexts in turn, and a literal or
// changed value follows the code around it more than its long-run average
// (patches of most programs 1-2% smaller than at the common rate).
inline constexpr int kTreeShift = kProbShift - 1;

// A bit tree whose every bit is the logistic mix of one estimate from each
// of `Inputs` rows (each row a tree of 256 nodes); weight set per depth
// among those from `weights`.
template <int Inputs, class Coder>
unsigned CodeMixedTree(Coder& coder, Prob* const (&rows)[Inputs], std::int32_t (*weights)[Inputs],
                       unsigned value) {
  unsigned node = 1;
  for (int i = 7; i >= 0; --i) {
    // A row is eight cache lines (kRowAlignment): the first holds the nodes
    // of the first five bits, and which line of each deeper level the tree
    // will reach is known early: the one under the node after no, one and
    // two bits. Asking for it then overlaps the memory waits of a level
    // with the coding of the bits before it.
    if (node < 8) {
      for (int input = 0; input < Inputs; ++input) __builtin_prefetch(&rows[input][node * 32]);
    }
    Prob* nodes[Inputs];
    for (int input = 0; input < Inputs; ++input) nodes[input] = &rows[input][node];
    const int bit =
        CodeMixedBit<Inputs, kTreeShift>(coder, nodes, weights[7 - i], int(value >> i) & 1);
    node = node * 2 + unsigned(bit);
  }
  return node - 256;
}

// The trees' rows start on a cache line: CodeMixedTree relies on it to ask
// for the lines it will need early. (The layout is the decoder's own: the
// patch holds none of it.)
inline constexpr std::size_t kRowAlignment = 64;

struct DeltaModels {
  // The kind of instruction: whether a literal, else whether a new copy
  // (the first index), after each kind (the second); see DeltaGrammar::Op.
  static constexpr int kOpInputs = 3;
  Prob opByRun[2][3][32];
  Prob opByLast[2][3][256];
  Prob opByOlder[2][3][256];
  MixerWeights<kOpInputs, 2 * 3> opMixer;
  static constexpr int kLiteralInputs = 5;
  static constexpr int kLiteralHistoryBits = 10;
  static constexpr int kLiteralColumnBits = 12;
  alignas(kRowAlignment) Prob literalAfter[256][256];
  alignas(kRowAlignment) Prob literalColumn[1 << kLiteralColumnBits][256];
  alignas(kRowAlignment) Prob literalAfterTwo[1 << kLiteralHistoryBits][256];
  alignas(kRowAlignment) Prob literalOverOld[256][256];
  alignas(kRowAlignment) Prob literalSkipOne[256][256];
  MixerWeights<kLiteralInputs, 8 * 10> literalMixer;
  static constexpr int kChangeInputs = 5;
  static constexpr int kChangeHistoryBits = 10;
  alignas(kRowAlignment) Prob changeAfterPrevious[512][256];
  alignas(kRowAlignment) Prob changeOverOld[512][256];
  alignas(kRowAlignment) Prob changeAfterTwo[1 << kChangeHistoryBits][256];
  alignas(kRowAlignment) Prob changeAfterOpcode[1024][256];
  alignas(kRowAlignment) Prob changeInColumn[1 << kChangeHistoryBits][256];
  MixerWeights<kChangeInputs, 16> changeValueMixer;
  std::uint8_t lastChangeAfter[1 << 16];  // by the two old bytes before; 0: none yet
  Prob repeatBySeen[8 << 8];
  Prob repeatAfterOld[1 << 16];
  Prob repeatOverOld[4 << 8];
  MixerWeights<3, 8> repeatMixer;
  Prob changeByGap[32 * 32];
  Prob changeByOld[1 << 16];
  Prob changeByOlder[1 << 16];
  Prob changeByPattern[1 << 16];
  MixerWeights<4, 4> changeMixer;
  Prob blockUnchanged[32];
  Prob shiftIsZero;
  Prob shiftIsNegative;
  NumberModel shiftMagnitude;
  NumberModel oldCopyLength[3];    // by the reach of its shift (DeltaGrammar::OldCopyLength)
  NumberModel newCopyLength[3];    // by the kind of instruction before it
  NumberModel newCopyDistance[4];  // by the copy's length (NewCopyDistance)
  Prob distanceIsRecent[3 * 4];    // by the kind before and the length (NewCopyDistance)
  Prob distanceIsLatest;
};

// DeltaModels on fresh zeroed pages (see Prob), its mixers' weights set.
class DeltaModelMemory {
 public:
  DeltaModelMemory();
  DeltaModels& Models() { return *models_; }

 private:
  platform::PageBlock pages_;
  DeltaModels* models_;
};

// The grammar with the state that its contexts need.
template <class Coder>
class DeltaGrammar {
 public:
  // `newSize`, the size of the file the stream rebuilds, sets how many rows
  // of the hashed tables the contexts use (HashedRowBits); `output` is that
  // file as far as it is out, which the relocation forecast reads.
  DeltaGrammar(Coder& coder, DeltaModels& models, std::uint64_t newSize, OutputBytes& output)
      : coder_(coder),
        m_(models),
        output_(output),
        literalColumnBits_(HashedRowBits(newSize, DeltaModels::kLiteralColumnBits)),
        literalHistoryBits_(HashedRowBits(newSize, DeltaModels::kLiteralHistoryBits)),
        changeHistoryBits_(HashedRowBits(newSize, DeltaModels::kChangeHistoryBits)) {}

  // A small file has few contexts of each kind: spread over few rows, they
  // collide little, and the rows stay in the processor's caches, where all
  // of them would make its decoding wait for memory at nearly every byte.
  // From 256 rows for a file under 512 KB to the table's own size.
  static int HashedRowBits(std::uint64_t newSize, int tableBits) {
    const int bits = int(std::bit_width(newSize)) - 11;
    return bits < 8 ? 8 : bits > tableBits ? tableBits : bits;
  }

  // The next instruction's kind: whether it is a literal and, if not,
  // whether a new copy, each a mix of estimates by the last kind with: how
  // many of that kind came in a row and how far into a displacement the
  // output is (copies begin and end between instructions); the last byte
  // out; the byte before it.
  unsigned Op(unsigned op) {
    const unsigned previous = previousOp_;
    const unsigned byRun = DisplacementBytesOut() * 6 + unsigned(std::bit_width(sameOpsBefore_));
    const unsigned last = unsigned(recent_) & 0xFF;
    const unsigned older = unsigned(recent_ >> 8) & 0xFF;
    const auto decide = [&](unsigned decision, bool yes) {
      Prob* const inputs[DeltaModels::kOpInputs] = {&m_.opByRun[decision][previous][byRun],
                                                    &m_.opByLast[decision][previous][last],
                                                    &m_.opByOlder[decision][previous][older]};
      return CodeMixedBit(coder_, inputs, m_.opMixer.weights[decision * 3 + previous], yes) != 0;
    };
    const unsigned next = decide(0, op == kOpLiteral)   ? kOpLiteral
                          : decide(1, op == kOpNewCopy) ? kOpNewCopy
                                                        : kOpOldCopy;
    if (next != previous) {
      sameOpsBefore_ = 0;
    } else if (sameOpsBefore_ < 16) {
      ++sameOpsBefore_;
    }
    opBefore_ = previous;
    return previousOp_ = next;
  }

  // How many bytes of a 32-bit displacement counted from the end of its
  // instruction the output holds, if it has the start of one and not all of
  // it (4 if not): after a relative call or jump, and after an x64 call,
  // jump, move or load through the instruction pointer.
  unsigned DisplacementBytesOut() const {
    const auto at = [this](unsigned back) { return unsigned(recent_ >> (8 * (back - 1))) & 0xFF; };
    for (unsigned done = 3;; --done) {
      const unsigned last = at(done + 1);
      if (last == 0xE8 || last == 0xE9) return done;
      if (last == 0x15 || last == 0x25) {
        if (at(done + 2) == 0xFF) return done;
      } else if ((last & 0xC7) == 0x05 && (at(done + 3) & 0xF0) == 0x40) {
        const unsigned op = at(done + 2);
        if (op == 0x8B || op == 0x8D || op == 0x89 || op == 0x3B || op == 0x39 || op == 0x63)
          return done;
      }
      if (done == 0) return 4;
    }
  }

  // A byte on its own at new offset `position`, modelled on the one and two
  // bytes before it, on the byte two back alone (an opcode before an operand
  // byte) and on `oldGuess`, the old byte where the last old copy would have
  // gone on (code that changed a little still resembles it). Within a 32-bit
  // displacement (DisplacementBytesOut), the byte is coded as that of the
  // target it reaches, which calls to one function from many places repeat,
  // with the displacement's bytes before it seen as target bytes too; the
  // mixer's weights are chosen by how far into one the byte is. Within the
  // new file's relocation table, the byte is one of an entry's difference
  // from the entry forecast from the code before it (RelocationTable).
  std::uint8_t Literal(std::uint8_t byte, std::uint8_t oldGuess, std::uint64_t position) {
    // The new file's header is read once its first bytes are out; a
    // forecast (which reads the output and keeps state) only here, where
    // encoder and decoder both come, never for a prefetch.
    if (relocations_.Wants(position)) relocations_.Read(output_);
    const std::uint32_t exception = relocations_.ExceptionOffset(position);
    const std::uint32_t expected =
        relocations_.Holds(position)
            ? relocations_.Expect(std::uint32_t(position - relocations_.HighByte(position)),
                                  output_)
        : exception != RelocationTable::kNoException
            ? relocations_.ExceptionNeighbour(exception, output_)
            : RelocationTable::kUnknown;
    const LiteralContext context = LiteralContextAt(oldGuess, position, expected);
    const auto coded = std::uint8_t(CodeMixedTree(coder_, context.rows,
                                                  m_.literalMixer.weights + 8 * context.place,
                                                  std::uint8_t(byte + context.add)));
    byte = std::uint8_t(coded - context.add);
    recent_ = recent_ << 8 | byte;
    return byte;
  }

  // Asks for the first lines of the rows that a literal at `position` would
  // use, if the last instruction was a literal (literals come in runs):
  // their wait then overlaps the coding of the next instruction's kind.
  void PrefetchLiteral(std::uint8_t oldGuess, std::uint64_t position) const {
    if (previousOp_ != kOpLiteral || relocations_.Holds(position) ||
        relocations_.ExceptionOffset(position) != RelocationTable::kNoException)
      return;
    for (Prob* row : LiteralContextAt(oldGuess, position, RelocationTable::kUnknown).rows)
      __builtin_prefetch(row);
  }

 private:
  struct LiteralContext {
    Prob* rows[DeltaModels::kLiteralInputs];
    // Added to the byte before coding: a displacement's byte goes as its
    // target's, a relocation entry's as its difference from the forecast.
    std::uint8_t add;
    unsigned place;  // the mixer's weight set
  };
  // `expected`: the relocation entry forecast, if `position` is in that
  // table, or the neighbour of the field, if it is in the exception table.
  LiteralContext LiteralContextAt(std::uint8_t oldGuess, std::uint64_t position,
                                  unsigned expected) const {
    const std::uint32_t exception = relocations_.ExceptionOffset(position);
    const bool inExceptions = exception != RelocationTable::kNoException;
    const unsigned done = inExceptions ? exception % 4 : wordCode_ ? 4 : DisplacementBytesOut();
    auto history = std::uint32_t(recent_);
    std::uint8_t add = 0;
    // In code of 4-byte words, a byte's place in its word tells what it
    // holds (an opcode's bits, a register, an offset): it takes the place of
    // the displacement's in the contexts and the choice of weights.
    unsigned place = wordCode_ ? unsigned(position & 3) : done;
    unsigned field = wordCode_ ? (place + 5) << 24 : 0;
    if (done < 4) {
      // A displacement's bytes go as those of its sum with the address after
      // it, an exception record's field as those of its difference from its
      // neighbour (`expected`).
      const auto end = inExceptions ? 0 - expected : std::uint32_t(position + 4 - done);
      const std::uint32_t mask = done == 0 ? 0 : (1u << (8 * done)) - 1;
      // The displacement's bytes so far; they and their sum fit in 32 bits,
      // which keeps 64-bit shifts out of the 32-bit decoder.
      std::uint32_t low = 0;
      for (unsigned t = 0; t < done; ++t)
        low |= (std::uint32_t(recent_) >> (8 * (done - 1 - t)) & 0xFF) << (8 * t);
      const std::uint32_t sum = low + (end & mask);
      add = std::uint8_t((end >> (8 * done)) + (done == 0 ? 0 : unsigned(sum >> (8 * done))));
      const std::uint32_t target = sum & mask;
      for (unsigned t = 0; t < done; ++t)
        history = (history & ~(0xFFu << (8 * (done - 1 - t)))) | ((target >> (8 * t)) & 0xFF)
                                                                     << (8 * (done - 1 - t));
      field = (done + 1) << 24;
      if (inExceptions) {
        const unsigned record = exception / 4 % 3;
        place = 7 + record;
        field = (13 + record * 4 + done) << 24;
      }
    }
    if (relocations_.Holds(position)) {
      // An entry of the relocation table: its bytes go as those of its
      // difference from the entry forecast (RelocationTable::Expect), or
      // where there is none from the entry before.
      const unsigned high = relocations_.HighByte(position);
      // The last two entries, as the stream has them (high bytes first).
      const auto entries = std::uint32_t(high ? recent_ >> 8 : recent_);
      const auto entry = [entries](unsigned back) {
        const unsigned bytes = entries >> (16 * back);
        return (bytes & 0xFF) << 8 | (bytes >> 8 & 0xFF);
      };
      const unsigned last = expected != RelocationTable::kUnknown ? expected : entry(0);
      // The step to `last` and the one to the entry before, each with its
      // high byte first, as the stream has them.
      const unsigned steps = ((last - entry(0)) & 0xFFFF) | (entry(0) - entry(1)) << 16;
      const unsigned stepHistory = (steps >> 8 & 0x00FF00FF) | (steps << 8 & 0xFF00FF00);
      if (high) {
        const unsigned low = unsigned(recent_ & 0xFF);
        history = ((low - last) & 0xFF) | stepHistory << 8;
        add = std::uint8_t(0 - ((last >> 8) + (low < (last & 0xFF))));  // with the borrow
      } else {
        history = stepHistory;
        add = std::uint8_t(0 - last);
      }
      place = 5 + high;
      field = (9 + high + (expected != RelocationTable::kUnknown ? 2 : 0)) << 24;
    }
    const unsigned previous = history & 0xFF;
    // The bytes four and eight back: the same field of the previous records
    // in a table of 4- or 8-byte entries (pointers, offsets, lookup values).
    const unsigned column =
        ((std::uint32_t(recent_) >> 24 | (std::uint32_t(recent_ >> 32) >> 16 & 0xFF00) | field) *
         0x9E3779B1u) >>
        (32 - literalColumnBits_);
    const unsigned two = (((history & 0xFFFF) | field) * 0x9E3779B1u) >> (32 - literalHistoryBits_);
    return {{m_.literalAfter[previous], m_.literalAfterTwo[two], m_.literalOverOld[oldGuess],
             m_.literalSkipOne[(history >> 8) & 0xFF], m_.literalColumn[column]},
            add,
            place};
  }

 public:
  // Where an old copy starts, as its shift from where the last one would
  // have gone on: as far past its end as the output has gone since (bytes
  // that replaced as many old ones leave it 0; a shift from the end itself
  // took patches 0.1-0.2% larger).
  std::int64_t Shift(std::int64_t shift) {
    shiftReach_ = 0;
    if (coder_.Bit(m_.shiftIsZero, shift == 0)) return 0;
    const bool negative = coder_.Bit(m_.shiftIsNegative, shift < 0);
    const std::uint64_t magnitude = shift < 0 ? 0 - std::uint64_t(shift) : std::uint64_t(shift);
    const std::uint64_t coded = m_.shiftMagnitude.Code(coder_, magnitude - 1) + 1;
    shiftReach_ = coded < 256 ? 1 : 2;
    return negative ? std::int64_t(0 - coded) : std::int64_t(coded);
  }

  // A copy's length is modelled by what came before it: an old copy's by
  // how far its shift reached (code between changed instructions goes on
  // near the guess and briefly), a new copy's by the kind of instruction
  // before it (a repeat inside new code, after literals, is short).
  std::uint64_t OldCopyLength(std::uint64_t length) {
    return m_.oldCopyLength[shiftReach_].Code(coder_, length - 1) + 1;
  }
  std::uint64_t NewCopyLength(std::uint64_t length) {
    return m_.newCopyLength[opBefore_].Code(coder_, length - kMinNewCopy) + kMinNewCopy;
  }
  // One of the two distances that cost least (0: none yet).
  std::uint64_t RecentDistance(int which) const { return recentDistances_[which]; }

  // New code repeats a fragment at the distance it just had (instructions
  // copied along with the code around them, literals between), so one of the
  // last two distances costs a decision or two (whether it is one, modelled
  // by the copy's length and the kind of instruction before it); others go
  // as numbers, whose size follows the copy's `length`: a short repeat is
  // worth a copy only near, a longer one comes from anywhere.
  std::uint64_t NewCopyDistance(std::uint64_t distance, std::uint64_t length) {
    const bool recent = distance == recentDistances_[0] || distance == recentDistances_[1];
    const unsigned model = length < 6 ? 0 : length < 10 ? 1 : length < 20 ? 2 : 3;
    if (coder_.Bit(m_.distanceIsRecent[opBefore_ * 4 + model], recent)) {
      const bool latest = coder_.Bit(m_.distanceIsLatest, distance == recentDistances_[0]);
      if (!latest) std::swap(recentDistances_[0], recentDistances_[1]);
      return recentDistances_[0];
    }
    distance = m_.newCopyDistance[model].Code(coder_, distance - 1) + 1;
    recentDistances_[1] = recentDistances_[0];
    recentDistances_[0] = distance;
    return distance;
  }

  // A non-zero difference. The one that came last after the same two old
  // bytes (an opcode and what follows it) is likely to come again, as a
  // moved target moves its neighbours alike: whether it does is one mixed
  // decision. Otherwise the byte is modelled on the previous difference
  // (a moved address changes its bytes by the same amounts each time), the
  // two before it (the bytes of one address differ in turn), the old byte
  // under it (a carry depends on it) and the old byte before it (the opcode).
  std::uint8_t ChangedByte(std::uint8_t difference, std::uint32_t oldBytes, std::uint32_t since) {
    const unsigned adjacent = since == 0;
    const unsigned near = since < 3 ? unsigned(since) : 3;
    std::uint8_t& seen = m_.lastChangeAfter[(oldBytes >> 8) & 0xFFFF];
    // The differences three and four bytes back: a table's records
    // change in the same field by related amounts. (Eight back as well
    // gave a little more, at code the 32-bit patcher runtime has no room for.)
    const unsigned column =
        (recentDifferences_ >> 24 | (recentDifferences_ >> 8 & 0xFF00)) * 0x9E3779B1u >>
        (32 - changeHistoryBits_);
    const unsigned history =
        ((unsigned(previousChange_) << 4 ^ unsigned(olderChange_) * 0x9E5u) ^ adjacent) &
        ((1u << changeHistoryBits_) - 1);
    Prob* const rows[DeltaModels::kChangeInputs] = {
        m_.changeAfterPrevious[adjacent << 8 | previousChange_],
        m_.changeOverOld[adjacent << 8 | (oldBytes & 0xFF)],
        m_.changeAfterTwo[history],
        m_.changeAfterOpcode[near << 8 | ((oldBytes >> 8) & 0xFF)],
        m_.changeInColumn[column],
    };
    // The rows' first lines are asked for before the repeat decision, whose
    // coding then hides their wait when the value goes through the tree.
    for (Prob* row : rows) __builtin_prefetch(row);
    std::uint8_t value = seen;
    if (seen == 0 || !Repeats(seen, oldBytes, adjacent << 2 | near, difference == seen)) {
      value = std::uint8_t(
          CodeMixedTree(coder_, rows, m_.changeValueMixer.weights + adjacent * 8, difference));
    }
    seen = value;
    olderChange_ = previousChange_;
    previousChange_ = value;
    return value;
  }

  // Whether `seen` comes again: modelled on the value, on how reliable the
  // two old bytes have been, and on the old byte under it with whether
  // `seen` repeats one of the last two differences.
  bool Repeats(std::uint8_t seen, std::uint32_t oldBytes, unsigned nearness, bool repeats) {
    Prob* const inputs[3] = {
        &m_.repeatBySeen[nearness << 8 | seen],
        &m_.repeatAfterOld[(oldBytes >> 8) & 0xFFFF],
        &m_.repeatOverOld[unsigned(seen == previousChange_) << 9 |
                          unsigned(seen == olderChange_) << 8 | (oldBytes & 0xFF)],
    };
    return CodeMixedBit(coder_, inputs, m_.repeatMixer.weights[nearness], repeats);
  }

  // Long unchanged stretches of an old copy go by in blocks: once
  // kRunStart bytes have come unchanged, and while kRunBlock bytes of the
  // copy (`left`) remain, whether the next kRunBlock are all unchanged is
  // one decision, and the bytes of an unchanged block are neither coded nor
  // taught. The decision is modelled on how long the stretch is, how the
  // last block went and the gap before the last change (short in code).
  bool AsksBlock(std::uint64_t left) const {
    return sinceChange_ >= kRunStart && left >= kRunBlock && changedBlockLeft_ == 0;
  }
  // Only after AsksBlock; the encoder passes whether the block is unchanged.
  bool UnchangedBlock(bool unchanged) {
    const std::uint32_t level = (sinceChange_ - kRunStart) / kRunBlock;
    const unsigned gap = lastGap_ < 8 ? 0 : lastGap_ < 32 ? 1 : lastGap_ < 128 ? 2 : 3;
    const unsigned context = unsigned(level < 3 ? level : 3) << 3 | gap << 1 | lastBlockChanged_;
    // Adapted finely: in a file that hardly changed, millions of blocks are
    // unchanged, and each costs what the probability lacks of certainty.
    Prob& probability = m_.blockUnchanged[context];
    lastBlockChanged_ = !coder_.FixedBit(ToCoderProbability(int(probability.Get())), unchanged);
    AdaptFine(probability, !lastBlockChanged_);
    if (lastBlockChanged_) {
      changedBlockLeft_ = kRunBlock;  // its bytes go one by one
      return false;
    }
    sinceChange_ += kRunBlock;
    changePattern_ = 0;
    recentDifferences_ = 0;
    return true;
  }
  static constexpr std::uint32_t kRunStart = 32;
  static constexpr unsigned kRunBlock = 32;

  // One byte of an old copy as its difference from the old byte under it
  // (new - old). `oldBytes` holds that old byte in its low 8 bits and the
  // old bytes before it above. Whether it changed is modelled also on which
  // of the last sixteen bytes did: in a table of records the same fields
  // change from one record to the next.
  std::uint8_t CopiedDifference(std::uint8_t difference, std::uint32_t oldBytes) {
    if (changedBlockLeft_ > 0) --changedBlockLeft_;
    const unsigned since = sinceChange_ < 31 ? unsigned(sinceChange_) : 31;
    const unsigned gap = lastGap_ < 31 ? unsigned(lastGap_) : 31;
    Prob* const inputs[4] = {
        &m_.changeByGap[gap << 5 | since],
        &m_.changeByOld[oldBytes & 0xFFFF],
        &m_.changeByOlder[(oldBytes >> 8) & 0xFFFF],
        &m_.changeByPattern[changePattern_ & 0xFFFF],
    };
    const int changed = CodeMixedBit(coder_, inputs, m_.changeMixer.weights[since < 3 ? since : 3],
                                     difference != 0);
    changePattern_ = changePattern_ << 1 | unsigned(changed);
    const std::uint8_t value = changed ? ChangedByte(difference, oldBytes, sinceChange_) : 0;
    recentDifferences_ = recentDifferences_ << 8 | value;
    if (!changed) {
      ++sinceChange_;
      return 0;
    }
    lastGap_ = sinceChange_;
    sinceChange_ = 0;
    return value;
  }

  // The new file is a program of 4-byte instruction words (ARM64), not x86
  // code: literals are modelled on their place in the word.
  void SetWordCode(bool wordCode) { wordCode_ = wordCode; }

  // Called after a copy with the last eight bytes of the output (the latest
  // in the low byte; 0 for a byte before the start).
  void AfterCopy(std::uint64_t lastEight) { recent_ = lastEight; }

 private:
  Coder& coder_;
  DeltaModels& m_;
  OutputBytes& output_;
  int literalColumnBits_;
  int literalHistoryBits_;
  int changeHistoryBits_;
  unsigned previousOp_ = kOpLiteral;
  unsigned opBefore_ = kOpLiteral;  // the kind of the instruction before the last
  // How many instructions before the last were of its kind, in a row (at most 16).
  unsigned sameOpsBefore_ = 0;
  // How far the last shift reached: 0 (none), 1 (under 256 bytes), 2.
  unsigned shiftReach_ = 0;
  bool wordCode_ = false;
  RelocationTable relocations_;  // in the new file
  // Whether each of the last copied bytes changed, the latest low.
  std::uint32_t changePattern_ = 0;
  // The differences of the last four copied bytes, the latest low.
  std::uint32_t recentDifferences_ = 0;
  std::uint64_t recentDistances_[2] = {0, 0};  // 0: none yet
  std::uint64_t recent_ = 0;                   // the last eight bytes of the output, the latest low
  std::uint8_t previousChange_ = 0;
  std::uint8_t olderChange_ = 0;
  // Counts that only matter up to a few hundred: 32 bits, which a stretch
  // of over 4 GB wraps alike in encoder and decoder.
  std::uint32_t sinceChange_ = 0;
  std::uint32_t lastGap_ = 0;
  unsigned lastBlockChanged_ = 0;
  unsigned changedBlockLeft_ = 0;
};

}  // namespace mw::delta
