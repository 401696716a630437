#include "core/delta/decode/delta_apply.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/common/strings.h"
#include "core/delta/common/branch_forecast.h"
#include "core/delta/common/delta_error.h"
#include "core/delta/common/delta_models.h"
#include "core/delta/decode/range_decoder.h"
#include "platform/page_block.h"

namespace mw::delta {
namespace {

[[noreturn]] void RaiseDamaged(const char* detail) {
  RaiseDeltaError(DeltaFailure::kDamagedPatch,
                  std::string("The patch data is damaged (") + detail + ")");
}

// The new file's last kNewWindow bytes, for new copies; bytes leave for the
// sink, and the hash, in blocks as the ring wraps and at the end.
class OutputWindow final : public OutputBytes {
 public:
  // A small new file needs no more ring than its own size (a power of two, so
  // that positions wrap by a mask).
  OutputWindow(RereadableSink& sink, std::uint64_t newSize)
      : sink_(sink),
        ring_(std::size_t(std::bit_ceil(std::clamp<std::uint64_t>(newSize, 1u << 16, kNewWindow)))),
        mask_(ring_.Size() - 1) {}

  void Put(std::uint8_t byte) {
    ring_.Data()[produced_ & mask_] = byte;
    ++produced_;
    if ((produced_ & kFlushMask) == 0) Flush();
  }
  void Put(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
      // Up to the next flush point: within the ring, whose size is a multiple of it.
      const std::size_t take =
          std::min<std::size_t>(count, kFlushMask + 1 - std::size_t(produced_ & kFlushMask));
      std::memcpy(ring_.Data() + (produced_ & mask_), bytes, take);
      produced_ += take;
      bytes += take;
      count -= take;
      if ((produced_ & kFlushMask) == 0) Flush();
    }
  }
  std::uint8_t Back(std::uint64_t distance) const {
    return ring_.Data()[(produced_ - distance) & mask_];
  }
  // Repeats `length` bytes from `distance` back (at most Produced()).
  void Repeat(std::uint64_t distance, std::uint64_t length) {
    if (distance <= mask_ + 1) {
      for (std::uint64_t i = 0; i < length; ++i) Put(Back(distance));
      return;
    }
    // Beyond the ring, and so at least kNewWindow back: the bytes have left
    // for the sink, the less than kFlushMask unflushed ones included, and
    // the piece read stays clear of them.
    std::uint8_t piece[1 << 11];
    while (length > 0) {
      const std::size_t take = std::size_t(std::min<std::uint64_t>(length, sizeof piece));
      sink_.ReadBack(produced_ - distance, piece, take);
      Put(piece, take);
      length -= take;
    }
  }
  std::uint64_t Produced() const { return produced_; }
  // A byte put before: from the ring while it still holds it, else back
  // from the sink, to which it has then left (a piece at a time: the
  // relocation forecast reads code front to back).
  std::uint8_t At(std::uint64_t position) override {
    if (produced_ - position <= mask_ + 1) return ring_.Data()[position & mask_];
    const std::uint64_t piece = position & ~std::uint64_t{sizeof earlier_ - 1};
    if (piece != earlierAt_) {
      // Whole pieces leave: flushes come at multiples of their size.
      sink_.ReadBack(piece, earlier_, sizeof earlier_);
      earlierAt_ = piece;
    }
    return earlier_[position - piece];
  }
  // The last eight bytes put, the latest in the low byte (0 before the start).
  std::uint64_t LastEight() const {
    std::uint64_t bytes = 0;
    for (std::uint64_t back = std::min<std::uint64_t>(produced_, 8); back > 0; --back)
      bytes = bytes << 8 | Back(back);
    return bytes;
  }

  void Flush() {
    const std::size_t start = std::size_t(flushed_ & mask_);
    const std::size_t size = std::size_t(produced_ - flushed_);
    if (size == 0) return;
    sink_.Write(ring_.Data() + start, size);
    hash_.Update(ring_.Data() + start, size);
    flushed_ = produced_;
  }
  FileHash Hash() { return ShortHash(hash_.Finish()); }

 private:
  // Flushing every 64 KB keeps writes moderate and never lets unflushed
  // bytes wrap past the end of the ring.
  static constexpr std::uint64_t kFlushMask = (1u << 16) - 1;

  RereadableSink& sink_;
  platform::PageBlock ring_;
  std::uint64_t mask_;
  std::uint64_t produced_ = 0;
  std::uint64_t flushed_ = 0;
  Sha256 hash_;
  std::uint8_t earlier_[1 << 12];
  std::uint64_t earlierAt_ = 1;  // the offset of the piece in earlier_; 1: none
};

}  // namespace

CheckedDelta CheckDeltaAgainstOld(ByteSource& old, ByteSource& patch) {
  std::uint64_t payloadOffset = 0;
  const DeltaHeader header = DecodeDeltaHeader(patch, payloadOffset);
  if (old.Size() != header.oldSize) {
    RaiseDeltaError(DeltaFailure::kWrongOldFile, "The old file has " + DecimalText(old.Size()) +
                                                     " bytes; the patch is for one of " +
                                                     DecimalText(header.oldSize) + " bytes");
  }
  if (IdentifySource(old).hash != header.oldHash) {
    RaiseDeltaError(DeltaFailure::kWrongOldFile,
                    "The old file's contents differ from those the patch was made for");
  }
  return {header, payloadOffset};
}

void ApplyDelta(ByteSource& old, ByteSource& patch, RereadableSink& out) {
  ApplyCheckedDelta(old, patch, CheckDeltaAgainstOld(old, patch), out);
}

void ApplyCheckedDelta(ByteSource& old, ByteSource& patch, const CheckedDelta& checked,
                       RereadableSink& out) {
  const DeltaHeader& header = checked.header;
  SequentialReader in(patch, checked.payloadOffset);
  RangeDecoder decoder(in);
  DeltaModelMemory models;
  OutputWindow window(out, header.newSize);
  DeltaGrammar<RangeDecoder> grammar(decoder, models.Models(), header.newSize, window);
  CachedReader oldReader(old);
  TargetMap targets;
  CopyForecast<CachedReader> forecast(oldReader, header.oldSize, targets);
  grammar.SetWordCode(forecast.Arm64());
  std::uint64_t oldEnd = 0;  // where the last old copy ended in the old file
  std::uint64_t newEnd = 0;  // and in the new one

  while (window.Produced() < header.newSize) {
    const std::uint64_t remaining = header.newSize - window.Produced();
    // The old byte where the last old copy would have gone on.
    const std::uint64_t guess = oldEnd + (window.Produced() - newEnd);
    const std::uint8_t oldGuess = guess < header.oldSize ? oldReader.At(guess) : 0;
    grammar.PrefetchLiteral(oldGuess, window.Produced());
    switch (grammar.Op(0)) {
      case kOpLiteral:
        window.Put(grammar.Literal(0, oldGuess, window.Produced()));
        break;
      case kOpNewCopy: {
        const std::uint64_t length = grammar.NewCopyLength(0);
        const std::uint64_t distance = grammar.NewCopyDistance(0, length);
        if (length < kMinNewCopy || length > remaining) RaiseDamaged("copy length");
        if (distance == 0 || distance > window.Produced()) RaiseDamaged("copy distance");
        window.Repeat(distance, length);
        grammar.AfterCopy(window.LastEight());
        break;
      }
      default: {
        const std::int64_t shift = grammar.Shift(0);
        const std::uint64_t length = grammar.OldCopyLength(0);
        const std::uint64_t start = guess + std::uint64_t(shift);
        // In the old file, with no wrap-around (the guess may lie past its end).
        const bool inside =
            shift < 0 ? 0 - std::uint64_t(shift) <= guess && start <= header.oldSize
                      : guess <= header.oldSize && std::uint64_t(shift) <= header.oldSize - guess;
        if (!inside) RaiseDamaged("old position");
        if (length == 0 || length > remaining || length > header.oldSize - start) {
          RaiseDamaged("old copy length");
        }
        std::uint32_t oldBytes = 0;
        for (std::uint64_t back = std::min<std::uint64_t>(start, 3); back > 0; --back)
          oldBytes = oldBytes << 8 | oldReader.At(start - back);
        forecast.Start(start, window.Produced(), length);
        for (std::uint64_t i = 0; i < length;) {
          if (grammar.AsksBlock(length - i)) {
            forecast.LookAhead(i + grammar.kRunBlock);  // as the encoder did to decide
            if (grammar.UnchangedBlock(false)) {
              std::uint8_t block[DeltaGrammar<RangeDecoder>::kRunBlock];
              forecast.PassExpected(i, grammar.kRunBlock, block);
              window.Put(block, grammar.kRunBlock);
              oldBytes = LastFour(block + grammar.kRunBlock);
              i += grammar.kRunBlock;
              continue;
            }
          }
          oldBytes = oldBytes << 8 | forecast.At(i);
          const auto byte = std::uint8_t(oldBytes + grammar.CopiedDifference(0, oldBytes));
          window.Put(byte);
          forecast.Passed(i, byte);
          ++i;
        }
        grammar.AfterCopy(window.LastEight());
        oldEnd = start + length;
        newEnd = window.Produced();
      }
    }
  }
  window.Flush();
  if (!in.AtEnd()) RaiseDamaged("data after the end");
  if (window.Hash() != header.newHash) RaiseDamaged("the result differs from the new file");
}

}  // namespace mw::delta
