#include "core/delta/encode/delta_encode.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "core/delta/common/branch_forecast.h"
#include "core/delta/common/delta_error.h"
#include "core/delta/common/delta_format.h"
#include "core/delta/common/delta_models.h"
#include "core/delta/encode/long_repeats.h"
#include "core/delta/encode/new_matcher.h"
#include "core/delta/encode/old_matcher.h"
#include "core/delta/encode/range_encoder.h"

namespace mw::delta {
namespace {

// A short repeat far back costs more than its bytes as literals (the
// limits measured on the corpus and on recompiled programs, whose new bytes
// are mostly such repeats: with the recent distances cheap, a number of a
// distance costs more than it did).
bool WorthCopying(const NewMatch& match) {
  if (match.length < 4) return false;
  if (match.length == 4) return match.distance < (1u << 5);
  if (match.length == 5) return match.distance < (1u << 11);
  if (match.length == 6) return match.distance < (1u << 15);
  if (match.length == 7) return match.distance < (1u << 18);
  return true;
}

// An old copy shorter than kMinOldCopy costs more than its bytes coded as
// new ones: its shift and length take four to five bytes in recompiled code,
// where copies jump across the old file, and new bytes there often repeat
// earlier new ones. One that starts near where the last one would have gone
// on (code between two changed instructions) costs a few bits and pays from
// kMinNearOldCopy bytes. (Measured on the corpus and on recompiled programs:
// 16 to 32 all gave smaller patches than keeping every copy, 24 the smallest
// overall; the near ones a further 0 to 2%.)
constexpr std::uint64_t kMinOldCopy = 24;
constexpr std::uint64_t kMinNearOldCopy = 6;
constexpr std::uint64_t kNearShift = 256;

class DeltaWriter {
 public:
  DeltaWriter(std::string_view oldData, std::string_view newData, std::string& out)
      : old_(reinterpret_cast<const std::uint8_t*>(oldData.data())),
        new_(reinterpret_cast<const std::uint8_t*>(newData.data())),
        oldSize_(oldData.size()),
        encoder_(out),
        grammar_(encoder_, models_.Models(), newData.size(), newOutput_),
        repeats_(newData) {
    grammar_.SetWordCode(forecast_.Arm64());
  }

  // New bytes [position_, end) with literals and new copies.
  void CodeNewBytes(std::uint64_t end) {
    while (position_ < end) {
      repeats_.InsertUpTo(position_);
      NewMatch match = repeats_.Find(position_, end - position_);
      // A repeat at a recent distance costs a decision or two rather than a
      // number: it wins over a slightly longer one elsewhere.
      const NewMatch recent = RecentRepeat(end - position_);
      const bool takeRecent = recent.length >= kMinNewCopy && recent.length + 2 >= match.length;
      if (takeRecent) {
        match = recent;
      } else if (WorthCopying(match) && position_ + 1 < end) {
        // One step of lazy matching: a repeat one byte on wins if it is
        // worth more than this one and a literal.
        repeats_.InsertUpTo(position_ + 1);
        const NewMatch next = repeats_.Find(position_ + 1, end - position_ - 1);
        if (WorthCopying(next) && RepeatWorth(next) - kLiteralBits > RepeatWorth(match)) match = {};
      }
      if (!takeRecent && !WorthCopying(match)) {
        grammar_.Op(kOpLiteral);
        const std::uint64_t guess = OldGuess(position_);
        grammar_.Literal(new_[position_], guess < oldSize_ ? old_[guess] : 0, position_);
        ++position_;
        continue;
      }
      CodeNewCopy(match.length, match.distance);
    }
  }

  void CodeRepeat(const LongRepeat& repeat) { CodeNewCopy(repeat.length, repeat.distance); }

  void CodeOldRun(const OldRun& run) {
    grammar_.Op(kOpOldCopy);
    grammar_.Shift(std::int64_t(run.oldStart - OldGuess(position_)));
    grammar_.OldCopyLength(run.length);
    forecast_.Start(run.oldStart, position_, run.length);
    std::uint32_t oldBytes = 0;
    for (std::uint64_t back = std::min<std::uint64_t>(run.oldStart, 3); back > 0; --back)
      oldBytes = oldBytes << 8 | old_[run.oldStart - back];
    const std::uint8_t* newBytesAt = new_ + position_;
    for (std::uint64_t i = 0; i < run.length;) {
      if (grammar_.AsksBlock(run.length - i) &&
          grammar_.UnchangedBlock(ExpectedMatches(i, newBytesAt + i))) {
        forecast_.PassedBytes(i, grammar_.kRunBlock, newBytesAt + i);
        i += grammar_.kRunBlock;
        oldBytes = LastFour(newBytesAt + i);
        continue;
      }
      oldBytes = oldBytes << 8 | forecast_.At(i);
      grammar_.CopiedDifference(std::uint8_t(newBytesAt[i] - std::uint8_t(oldBytes)), oldBytes);
      forecast_.Passed(i, newBytesAt[i]);
      ++i;
    }
    position_ += run.length;
    grammar_.AfterCopy(LastEight());
    oldEnd_ = run.oldStart + run.length;
    newEnd_ = position_;
  }

  bool PaysForItself(const OldRun& run) const {
    if (run.length >= kMinOldCopy) return true;
    const std::uint64_t shift = run.oldStart - OldGuess(run.newStart);
    return run.length >= kMinNearOldCopy && std::min(shift, 0 - shift) < kNearShift;
  }

  void Finish() { encoder_.Finish(); }

 private:
  struct OldBytes {
    const std::uint8_t* data;
    std::uint64_t size;
    std::uint8_t At(std::uint64_t offset) const { return data[offset]; }
    const std::uint8_t* Run(std::uint64_t offset, std::size_t& count) const {
      count = std::size_t(size - offset);
      return data + offset;
    }
  };

  // Where in the old file the last old copy would have gone on, at new
  // offset `position`.
  std::uint64_t OldGuess(std::uint64_t position) const { return oldEnd_ + (position - newEnd_); }

  void CodeNewCopy(std::uint64_t length, std::uint64_t distance) {
    grammar_.Op(kOpNewCopy);
    grammar_.NewCopyLength(length);
    grammar_.NewCopyDistance(distance, length);
    position_ += length;
    grammar_.AfterCopy(LastEight());
  }

  // The longer repeat at one of the grammar's two recent distances.
  NewMatch RecentRepeat(std::uint64_t limit) const {
    NewMatch best;
    for (int which = 0; which < 2; ++which) {
      const std::uint64_t distance = grammar_.RecentDistance(which);
      if (distance == 0 || distance > position_) continue;
      const std::uint8_t* here = new_ + position_;
      std::uint64_t length = 0;
      while (length < limit && here[length] == here[length - distance]) ++length;
      if (length > best.length) best = {length, distance};
    }
    return best;
  }

  // Whether the block of the copy at offset `i` is as forecast.
  bool ExpectedMatches(std::uint64_t i, const std::uint8_t* newBytes) {
    static_assert(CopyForecast<OldBytes>::kAhead >= DeltaGrammar<RangeEncoder>::kRunBlock);
    forecast_.LookAhead(i + grammar_.kRunBlock);
    for (unsigned k = 0; k < grammar_.kRunBlock; ++k)
      if (forecast_.At(i + k) != newBytes[k]) return false;
    return true;
  }

  std::uint64_t LastEight() const {
    std::uint64_t bytes = 0;
    for (std::uint64_t back = std::min<std::uint64_t>(position_, 8); back > 0; --back)
      bytes = bytes << 8 | new_[position_ - back];
    return bytes;
  }

  struct NewOutput final : OutputBytes {
    explicit NewOutput(const std::uint8_t* bytes) : bytes(bytes) {}
    std::uint8_t At(std::uint64_t position) override { return bytes[position]; }
    const std::uint8_t* bytes;
  };

  const std::uint8_t* old_;
  const std::uint8_t* new_;
  NewOutput newOutput_{new_};
  std::uint64_t oldSize_;
  RangeEncoder encoder_;
  DeltaModelMemory models_;
  DeltaGrammar<RangeEncoder> grammar_;
  NewMatcher repeats_;
  OldBytes oldBytes_{old_, oldSize_};
  TargetMap targets_;
  CopyForecast<OldBytes> forecast_{oldBytes_, oldSize_, targets_};
  std::uint64_t position_ = 0;
  std::uint64_t oldEnd_ = 0;  // where the last old copy ended in the old file
  std::uint64_t newEnd_ = 0;  // and in the new one
};

}  // namespace

std::uint64_t MaxDiffInputBytes() {
  // A 32-bit process cannot hold both files and six bytes per old byte in
  // its 2 GB of address space next to everything else.
  return sizeof(void*) == 4 ? std::uint64_t{256} << 20 : ~std::uint64_t{0};
}

std::string CreateDelta(std::string_view oldData, std::string_view newData, unsigned threads) {
  if (std::uint64_t(oldData.size()) + newData.size() > MaxDiffInputBytes()) {
    RaiseDeltaError(DeltaFailure::kInputTooLarge,
                    "The old and new files together exceed the " +
                        std::to_string(MaxDiffInputBytes() >> 20) +
                        " MB that this 32-bit build can compare; use the 64-bit build");
  }
  const bool segmented = newData.size() > kRunSegment;
  // The hashes are worked out while the old file's index is built.
  std::future<DeltaHeader> header =
      std::async(threads > 0 && segmented ? std::launch::async : std::launch::deferred, [&] {
        DeltaHeader made;
        made.oldSize = oldData.size();
        made.newSize = newData.size();
        made.oldHash = ShortHash(Sha256::Of(oldData));
        made.newHash = ShortHash(Sha256::Of(newData));
        return made;
      });
  std::future<std::vector<LongRepeat>> longRepeats =
      std::async(threads > 0 && segmented ? std::launch::async : std::launch::deferred,
                 [&] { return FindLongRepeats(newData); });
  OldRunSearch search(oldData, newData, segmented ? threads : 0);
  std::string out = EncodeDeltaHeader(header.get());
  const std::vector<LongRepeat> repeats = longRepeats.get();

  DeltaWriter writer(oldData, newData, out);
  for (std::size_t segment = 0; segment < search.SegmentCount(); ++segment) {
    const std::uint64_t begin = segment * kRunSegment;
    const std::uint64_t end = std::min<std::uint64_t>(begin + kRunSegment, newData.size());
    const CopyPlan plan = PlanCopies(search.Take(segment), repeats, begin, end, oldData, newData);
    // The two lists in one order of newStart (they are disjoint).
    auto repeat = plan.repeats.begin();
    auto codeRepeatsBefore = [&](std::uint64_t limit) {
      for (; repeat != plan.repeats.end() && repeat->newStart < limit; ++repeat) {
        writer.CodeNewBytes(repeat->newStart);
        writer.CodeRepeat(*repeat);
      }
    };
    for (const OldRun& run : plan.runs) {
      codeRepeatsBefore(run.newStart);
      if (!writer.PaysForItself(run)) continue;
      writer.CodeNewBytes(run.newStart);
      writer.CodeOldRun(run);
    }
    codeRepeatsBefore(end);
  }
  writer.CodeNewBytes(newData.size());
  writer.Finish();
  return out;
}

std::string CreateDelta(std::string_view oldData, std::string_view newData) {
  return CreateDelta(oldData, newData, std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace mw::delta
