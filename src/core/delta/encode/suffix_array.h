// Suffix arrays by induced sorting (SA-IS): linear time; memory of the result
// plus, while it runs, three arrays of up to half its length for the first
// reduced problem.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/delta/common/page_array.h"

namespace mw::delta {

// The start positions of all suffixes of `text` in lexicographic order (a
// suffix that is a prefix of another sorts first). Index must be a signed
// type that can hold `size`: std::int32_t below 2^31 bytes, else std::int64_t.
template <class Index>
PageArray<Index> BuildSuffixArray(const std::uint8_t* text, std::size_t size);

extern template PageArray<std::int32_t> BuildSuffixArray<std::int32_t>(const std::uint8_t*,
                                                                       std::size_t);
extern template PageArray<std::int64_t> BuildSuffixArray<std::int64_t>(const std::uint8_t*,
                                                                       std::size_t);

}  // namespace mw::delta
