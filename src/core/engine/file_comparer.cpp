#include "core/engine/file_comparer.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/file_system.h"

namespace mw {

bool StreamingFileComparer::AreIdentical(const std::string& first, const std::string& second) {
  const auto firstSize = platform::FileSize(first);
  const auto secondSize = platform::FileSize(second);
  if (!firstSize || !secondSize || *firstSize != *secondSize) return false;
  std::ifstream a(platform::ToNativePath(first), std::ios::binary);
  std::ifstream b(platform::ToNativePath(second), std::ios::binary);
  if (!a || !b) return false;
  constexpr std::size_t kBlock = 1 << 16;
  std::vector<char> left(kBlock), right(kBlock);
  std::uint64_t remaining = *firstSize;
  while (remaining > 0) {
    const auto size = static_cast<std::streamsize>(std::min<std::uint64_t>(remaining, kBlock));
    a.read(left.data(), size);
    b.read(right.data(), size);
    if (a.gcount() != size || b.gcount() != size) return false;
    if (std::memcmp(left.data(), right.data(), static_cast<std::size_t>(size)) != 0) return false;
    remaining -= static_cast<std::uint64_t>(size);
  }
  return true;
}

}  // namespace mw
