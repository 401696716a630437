// Finds where the new file follows the old one, allowing scattered changed
// bytes: the runs of an old copy (delta_models.h). Between the runs lie the
// new bytes that are coded on their own.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mw::delta {

struct OldRun {
  std::uint64_t newStart = 0;
  std::uint64_t oldStart = 0;
  std::uint64_t length = 0;
};

// Runs in increasing, non-overlapping order of newStart, each of length > 0
// and inside both files. Memory: the suffix array of the old file, 4 bytes per
// old byte below 2 GB (8 above), plus its construction's temporary arrays
// (suffix_array.h).
std::vector<OldRun> FindOldRuns(std::string_view oldData, std::string_view newData);

}  // namespace mw::delta
