// Finds where the new file follows the old one, allowing scattered changed
// bytes: the runs of an old copy (delta_models.h). Between the runs lie the
// new bytes that are coded on their own.
//
// The new file is searched in segments of kRunSegment bytes, each on its own
// as if it were a file (a run never crosses a segment's end), so that worker
// threads can search segments ahead of the coder while the runs, and so the
// patch, stay the same whatever the number of threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <string_view>
#include <thread>
#include <vector>

#include "core/delta/common/page_array.h"

namespace mw::delta {

struct OldRun {
  std::uint64_t newStart = 0;
  std::uint64_t oldStart = 0;
  std::uint64_t length = 0;
};

inline constexpr std::uint64_t kRunSegment = std::uint64_t{4} << 20;

class OldRunSearch {
 public:
  // Builds the old file's index, then starts `threads` workers (0: each
  // segment is searched when it is taken). Memory: the suffix array of the
  // old file, 4 bytes per old byte below 2 GB (8 above), plus its
  // construction's temporary arrays (suffix_array.h), and 512 KB.
  OldRunSearch(std::string_view oldData, std::string_view newData, unsigned threads);
  OldRunSearch(const OldRunSearch&) = delete;
  OldRunSearch& operator=(const OldRunSearch&) = delete;
  // Waits for the workers, which start no further segment.
  ~OldRunSearch();

  std::size_t SegmentCount() const { return found_.size(); }

  // The runs of segment `segment`, in increasing, non-overlapping order of
  // newStart, each of length > 0 and inside both files. Each segment is
  // taken once, in order; raises what its search raised.
  std::vector<OldRun> Take(std::size_t segment);

 private:
  std::vector<OldRun> Search(std::size_t segment) const;
  void Work();
  void StopWorkers();

  std::string_view old_;
  std::string_view new_;
  // One of the two holds the suffix array, by the width the old size needs.
  PageArray<std::int32_t> narrowSuffixes_;
  PageArray<std::int64_t> wideSuffixes_;
  // Where the suffixes that start with each pair of bytes begin in the array
  // (the pair's first byte high; a last byte on its own counts as followed
  // by 0), and the array's size last.
  std::vector<std::int64_t> pairStarts_;
  std::vector<std::promise<std::vector<OldRun>>> found_;
  std::vector<std::future<std::vector<OldRun>>> results_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
};

}  // namespace mw::delta
