#include "core/delta/encode/long_repeats.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/delta/common/delta_models.h"

namespace mw::delta {
namespace {

// Windows of kWindow bytes are hashed at every position; about one in
// kSampleRate, chosen by the hash and so by the bytes themselves, is
// remembered and looked up. A repeat of kMinLongRepeat bytes holds about
// six such windows, so it is missed only about once in a few hundred.
constexpr std::uint64_t kWindow = 64;
constexpr int kSampleBits = 5;
constexpr std::uint64_t kMultiplier = 0x100000001B3u;
constexpr std::uint64_t kSlotMix = 0x9E3779B97F4A7C15u;

// A repeat is worth a new copy when the old copies would code more of its
// bytes than this as changes or new bytes (a new copy, and taking up the old
// copy again after it, cost a few bytes).
constexpr std::uint64_t kWorthCoding = 16;

std::uint64_t Power(std::uint64_t base, std::uint64_t exponent) {
  std::uint64_t result = 1;
  while (exponent-- > 0) result *= base;
  return result;
}

// How many bytes of [start, end) the runs would not copy unchanged, counted
// up to `limit`.
std::uint64_t CodedAsChanges(const std::vector<OldRun>& runs, std::uint64_t start,
                             std::uint64_t end, const std::uint8_t* old, const std::uint8_t* fresh,
                             std::uint64_t limit) {
  auto run = std::partition_point(runs.begin(), runs.end(), [&](const OldRun& candidate) {
    return candidate.newStart + candidate.length <= start;
  });
  std::uint64_t changes = 0;
  std::uint64_t at = start;
  for (; at < end && changes <= limit; ++run) {
    const std::uint64_t runStart = run == runs.end() ? end : std::min(run->newStart, end);
    if (at < runStart) {
      changes += runStart - at;
      at = runStart;
    }
    if (run == runs.end()) break;
    const std::uint64_t runEnd = std::min(run->newStart + run->length, end);
    const std::uint8_t* before = old + run->oldStart - run->newStart;
    for (; at < runEnd && changes <= limit; ++at) changes += before[at] != fresh[at];
  }
  return changes;
}

}  // namespace

std::vector<LongRepeat> FindLongRepeats(std::string_view newData) {
  std::vector<LongRepeat> repeats;
  const auto* data = reinterpret_cast<const std::uint8_t*>(newData.data());
  const std::uint64_t size = newData.size();
  if (size < kMinLongRepeat * 2) return repeats;
  const int slotBits = std::max(10, int(std::bit_width(size >> (kSampleBits - 1))));
  std::vector<std::uint64_t> seen(std::size_t{1} << slotBits, 0);  // window start + 1
  const std::uint64_t outgoing = Power(kMultiplier, kWindow - 1);
  auto hashAt = [&](std::uint64_t at) {
    std::uint64_t hash = 0;
    for (std::uint64_t k = 0; k < kWindow; ++k) hash = hash * kMultiplier + data[at + k];
    return hash;
  };

  std::uint64_t lastEnd = 0;
  std::uint64_t at = 0;
  std::uint64_t hash = hashAt(0);
  while (at + kWindow <= size) {
    if (hash >> (64 - kSampleBits) == 0) {
      std::uint64_t& slot = seen[std::size_t((hash * kSlotMix) >> (64 - slotBits))];
      const std::uint64_t candidate = slot - 1;
      slot = at + 1;
      if (candidate < at && std::memcmp(data + candidate, data + at, kWindow) == 0) {
        std::uint64_t length = kWindow;
        while (at + length < size && data[candidate + length] == data[at + length]) ++length;
        std::uint64_t back = 0;
        while (at - back > lastEnd && candidate > back &&
               data[candidate - back - 1] == data[at - back - 1]) {
          ++back;
        }
        if (length + back >= kMinLongRepeat) {
          repeats.push_back({at - back, length + back, at - candidate});
          at += length;
          lastEnd = at;
          if (at + kWindow <= size) hash = hashAt(at);
          continue;
        }
      }
    }
    if (at + kWindow < size) hash = (hash - data[at] * outgoing) * kMultiplier + data[at + kWindow];
    ++at;
  }
  return repeats;
}

CopyPlan PlanCopies(const std::vector<OldRun>& runs, const std::vector<LongRepeat>& repeats,
                    std::uint64_t begin, std::uint64_t end, std::string_view oldData,
                    std::string_view newData) {
  CopyPlan plan;
  const auto* old = reinterpret_cast<const std::uint8_t*>(oldData.data());
  const auto* fresh = reinterpret_cast<const std::uint8_t*>(newData.data());
  auto repeat = std::partition_point(repeats.begin(), repeats.end(), [&](const LongRepeat& r) {
    return r.newStart + r.length <= begin;
  });
  for (; repeat != repeats.end() && repeat->newStart < end; ++repeat) {
    const std::uint64_t start = std::max(repeat->newStart, begin);
    const std::uint64_t stop = std::min(repeat->newStart + repeat->length, end);
    if (stop - start < kMinNewCopy) continue;
    if (CodedAsChanges(runs, start, stop, old, fresh, kWorthCoding) > kWorthCoding) {
      plan.repeats.push_back({start, stop - start, repeat->distance});
    }
  }
  // The runs less the repeats taken: a run may lose its head, its tail, a
  // middle part (two pieces) or all of it.
  auto taken = plan.repeats.begin();
  for (OldRun run : runs) {
    while (run.length > 0) {
      while (taken != plan.repeats.end() && taken->newStart + taken->length <= run.newStart) ++taken;
      const std::uint64_t runEnd = run.newStart + run.length;
      if (taken == plan.repeats.end() || taken->newStart >= runEnd) {
        plan.runs.push_back(run);
        break;
      }
      if (taken->newStart > run.newStart) {
        plan.runs.push_back({run.newStart, run.oldStart, taken->newStart - run.newStart});
      }
      const std::uint64_t resume = std::min(taken->newStart + taken->length, runEnd);
      run.oldStart += resume - run.newStart;
      run.length = runEnd - resume;
      run.newStart = resume;
    }
  }
  return plan;
}

}  // namespace mw::delta
