// Long repeats inside the new file at any distance: stretches a new copy
// codes for a few bytes where an old copy would code them as changes or the
// new bytes as literals (a program that a folder tree holds twice, a table
// that a release repeats). The repeat search of new_matcher.h looks only
// kNewWindow back and only between old copies; these come before both.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/delta/encode/old_matcher.h"

namespace mw::delta {

struct LongRepeat {
  std::uint64_t newStart = 0;
  std::uint64_t length = 0;
  std::uint64_t distance = 0;  // back from newStart, at least one
};

// Repeats found are at least this long.
inline constexpr std::uint64_t kMinLongRepeat = 256;

// Repeats of earlier bytes of `newData`, each at least kMinLongRepeat long,
// in increasing, non-overlapping order of newStart. Memory: at most a byte
// per new byte.
std::vector<LongRepeat> FindLongRepeats(std::string_view newData);

// Which of the new bytes in [begin, end) are coded by old copies and which
// by long repeats: a repeat (its part inside the range) is taken where the
// runs would code more than a few of its bytes as changes or as new bytes,
// and the runs are cut around the repeats taken. Both lists come out in
// increasing, non-overlapping order of newStart, and disjoint.
struct CopyPlan {
  std::vector<OldRun> runs;
  std::vector<LongRepeat> repeats;
};
CopyPlan PlanCopies(const std::vector<OldRun>& runs, const std::vector<LongRepeat>& repeats,
                    std::uint64_t begin, std::uint64_t end, std::string_view oldData,
                    std::string_view newData);

}  // namespace mw::delta
