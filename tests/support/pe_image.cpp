/*
 * Builds a minimal PE file in memory: a DOS header pointing at the PE header, one .rsrc section, a
 * three-level resource tree and a version block holding the layout's versions. Fields are written
 * low byte first into a zero-filled string, so every field not set stays zero.
 */
#include "support/pe_image.h"

namespace mw::test {

namespace {
// Stores only the low 16 bits.
void PutWord(std::string& image, std::size_t at, std::uint32_t value) {
  image[at] = static_cast<char>(value & 0xFF);
  image[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void PutDoubleWord(std::string& image, std::size_t at, std::uint32_t value) {
  PutWord(image, at, value & 0xFFFF);
  PutWord(image, at + 2, value >> 16);
}
// A resource directory with one entry that has a numeric name.
void PutDirectory(std::string& image, std::size_t at, std::uint32_t name, std::uint32_t target) {
  // The entry count sits at offset 14 of the directory header; the single entry's id and offset
  // follow the 16-byte header.
  PutWord(image, at + 14, 1);
  PutDoubleWord(image, at + 16, name);
  PutDoubleWord(image, at + 20, target);
}
}  // namespace

std::string MakePeImage(const PeImageLayout& layout) {
  constexpr std::uint32_t kSectionRva = 0x1000;
  constexpr std::uint32_t kSubdirectory = 0x80000000u;
  constexpr std::size_t kBlockSize = 40 + 52;
  std::string image(kVersionBlockOffset + kBlockSize + 4, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  PutDoubleWord(image, 0x3C, kPeHeaderOffset);

  const std::size_t pe = kPeHeaderOffset;
  image.replace(pe, 4, std::string("PE\0\0", 4));
  PutWord(image, pe + 4, layout.pe32Plus ? 0x8664 : 0x14C);
  PutWord(image, pe + 6, 1);  // one section
  // PE32+ has 112 bytes before the 16 eight-byte data directories and PE32 has 96, giving 240 or
  // 224 bytes.
  const std::size_t optionalSize = layout.pe32Plus ? 112 + 16 * 8 : 96 + 16 * 8;
  PutWord(image, pe + 20, static_cast<std::uint32_t>(optionalSize));
  const std::size_t optional = pe + 24;
  PutWord(image, optional, layout.pe32Plus ? 0x20B : 0x10B);
  const std::size_t countAt = optional + (layout.pe32Plus ? 108 : 92);
  PutDoubleWord(image, countAt, 16);
  const std::size_t sectionSize = image.size() - kResourceSectionOffset;
  // Data directory 2, the resource table, points at the section.
  PutDoubleWord(image, countAt + 4 + 2 * 8, kSectionRva);
  PutDoubleWord(image, countAt + 4 + 2 * 8 + 4, static_cast<std::uint32_t>(sectionSize));

  const std::size_t section = optional + optionalSize;
  image.replace(section, 5, ".rsrc");
  PutDoubleWord(image, section + 8, static_cast<std::uint32_t>(sectionSize));
  PutDoubleWord(image, section + 12, kSectionRva);
  PutDoubleWord(image, section + 16, static_cast<std::uint32_t>(sectionSize));
  PutDoubleWord(image, section + 20, kResourceSectionOffset);

  const std::size_t root = kResourceSectionOffset;
  // Type, name and language levels lie 0x18 bytes apart. The high bit marks a subdirectory; the
  // last entry points at the data entry at 0x48.
  PutDirectory(image, root, layout.withVersionResource ? 16 : 3, kSubdirectory | 0x18);
  PutDirectory(image, root + 0x18, layout.resourceName, kSubdirectory | 0x30);
  PutDirectory(image, root + 0x30, 0x409, 0x48);
  // This RVA lands at offset 0x58 of the section, so it reaches the version block only when
  // kVersionBlockOffset is kResourceSectionOffset + 0x58.
  PutDoubleWord(image, root + 0x48, kSectionRva + 0x58);
  PutDoubleWord(image, root + 0x4C, kBlockSize);

  const std::size_t block = kVersionBlockOffset;
  PutWord(image, block, kBlockSize);
  PutWord(image, block + 2, 52);
  const std::string key = "VS_VERSION_INFO";
  for (std::size_t i = 0; i < key.size(); ++i) PutWord(image, block + 6 + 2 * i, key[i]);
  // The 15-character UTF-16 key and its terminator end at byte 38; the 52-byte fixed file info
  // starts aligned at 40.
  const std::size_t fixed = block + 40;
  PutDoubleWord(image, fixed, 0xFEEF04BD);
  PutDoubleWord(image, fixed + 4, 0x00010000);
  PutDoubleWord(image, fixed + 8, layout.fileVersionMS);
  PutDoubleWord(image, fixed + 12, layout.fileVersionLS);
  PutDoubleWord(image, fixed + 16, layout.productVersionMS);
  PutDoubleWord(image, fixed + 20, layout.productVersionLS);
  return image;
}

}  // namespace mw::test
