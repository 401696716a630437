// Creating a patch (the container of delta_format.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mw::delta {

// The largest old plus new size this build can diff: the whole of both files
// is held in memory with the old file's suffix array.
std::uint64_t MaxDiffInputBytes();

// A patch that turns oldData into newData; with an empty old file it is the
// new file compressed. Raises kInputTooLarge beyond MaxDiffInputBytes().
// Memory besides the inputs: up to about 10 bytes per old byte while the
// suffix array is built (the array itself, 4 bytes per byte, 8 above 2 GB,
// and the first reduced problem of up to 6), then the array alone, plus
// 68 MB for the repeat finder and the patch itself. Measured: 2.6 GB for a
// 208 MB old and a 206 MB new file.
// A new file of more than one search segment (old_matcher.h) is searched by
// `threads` worker threads ahead of the coding (0: none, on this thread
// only); the patch is the same whatever their number.
std::string CreateDelta(std::string_view oldData, std::string_view newData, unsigned threads);

// With one worker thread per processor.
std::string CreateDelta(std::string_view oldData, std::string_view newData);

}  // namespace mw::delta
