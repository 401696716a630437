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
// Memory besides the inputs: about 5 bytes per old byte (9 above 2 GB) while
// the suffix array is built, then 4 (8), plus 40 MB for the repeat finder and
// the patch itself.
std::string CreateDelta(std::string_view oldData, std::string_view newData);

}  // namespace mw::delta
