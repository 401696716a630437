// Small PE images made in memory for the version reader's tests: one
// resource section that holds a version resource with the given numbers.
#pragma once

#include <cstdint>
#include <string>

namespace mw::test {

struct PeImageLayout {
  bool pe32Plus = false;            // PE32+ (64-bit) optional header instead of PE32
  std::uint32_t fileVersionMS = 0;  // major << 16 | minor
  std::uint32_t fileVersionLS = 0;  // third << 16 | fourth
  std::uint32_t productVersionMS = 0;
  std::uint32_t productVersionLS = 0;
  std::uint32_t resourceName = 1;   // numeric name of the version resource
  bool withVersionResource = true;  // false: the resource tree has only an icon type
};

// The whole image. Layout: headers up to 0x200, the resource section after.
std::string MakePeImage(const PeImageLayout& layout);

// Offsets within MakePeImage's result that tests damage on purpose.
inline constexpr std::size_t kPeHeaderOffset = 0x40;
inline constexpr std::size_t kResourceSectionOffset = 0x200;
inline constexpr std::size_t kVersionBlockOffset = kResourceSectionOffset + 0x58;

}  // namespace mw::test
