/*
 * Extracts the fixed version numbers of a PE image through a ByteReader callback, so one parser
 * serves an in-memory image and a file. ReadFixedVersionInfo follows the DOS header to the PE
 * header, takes the resource directory's address from the optional header, and loads the section
 * table into ImageReader::sections_. Only after that can FileOffset map addresses to file offsets.
 * From the resource root it descends by version type, version name and first language to a data
 * entry. It then reads the start of the version block for ParseVersionBlock. Each step returns
 * nullopt on a failed read or an unexpected value.
 */
#include "core/common/pe_version.h"

#include <array>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/common/little_endian.h"
#include "platform/file_system.h"

namespace mw {

namespace {

constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kVersionResourceType = 16;
constexpr std::uint32_t kVersionResourceName = 1;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000u;

// The version block starts with three words and its key in UTF-16; the fixed
// information follows on the next 4-byte boundary.
constexpr std::string_view kVersionKey = "VS_VERSION_INFO";
constexpr std::size_t kFixedInfoOffset = 40;  // (6 + 2 * 16) rounded up to 4
constexpr std::size_t kFixedInfoSize = 52;

struct Section {
  std::uint32_t virtualAddress;
  std::uint32_t rawSize;
  std::uint32_t rawOffset;
};

class ImageReader {
 public:
  explicit ImageReader(const ByteReader& read) : read_(read) {}

  template <std::size_t N>
  bool Read(std::uint64_t offset, std::array<std::uint8_t, N>& into) const {
    return read_(offset, into.data(), N);
  }
  bool Read(std::uint64_t offset, std::vector<std::uint8_t>& into) const {
    // An empty vector reads nothing and succeeds, so a directory without entries never calls the
    // reader with size zero.
    return into.empty() || read_(offset, into.data(), into.size());
  }

  // The file offset of an address of the loaded image, through the section
  // that holds it.
  std::optional<std::uint64_t> FileOffset(std::uint32_t rva, std::uint32_t size) const {
    // The first section whose raw data holds the whole range wins. A section at address 0x1000
    // with 0x200 raw bytes at file offset 0x400 maps address 0x1010, size 16, to 0x410.
    for (const auto& section : sections_) {
      // Only what the file itself holds can be read: the raw data.
      if (rva < section.virtualAddress) continue;
      const std::uint64_t into = rva - section.virtualAddress;
      if (into + size > section.rawSize) continue;
      return std::uint64_t{section.rawOffset} + into;
    }
    return std::nullopt;
  }

  std::vector<Section> sections_;

 private:
  const ByteReader& read_;
};

struct ResourceEntry {
  std::uint32_t name;
  std::uint32_t target;
};

// The entries of one resource directory at rootOffset + directoryOffset.
std::optional<std::vector<ResourceEntry>> ReadDirectory(const ImageReader& image,
                                                        std::uint64_t rootOffset,
                                                        std::uint32_t directoryOffset) {
  std::array<std::uint8_t, 16> header{};
  if (!image.Read(rootOffset + directoryOffset, header)) return std::nullopt;
  // The two 16-bit counts at bytes 12 and 14 are added: both kinds of entry share one list of
  // 8-byte entries after the 16-byte header.
  const std::size_t count = std::size_t{LittleEndian16(&header[12])} + LittleEndian16(&header[14]);
  std::vector<std::uint8_t> raw(count * 8);
  if (!image.Read(rootOffset + directoryOffset + 16, raw)) return std::nullopt;
  std::vector<ResourceEntry> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    entries[i] = {LittleEndian32(&raw[i * 8]), LittleEndian32(&raw[i * 8 + 4])};
  }
  return entries;
}

// The subdirectory of the entry with a numeric name, or of the first entry
// when id is empty.
std::optional<std::uint32_t> FindSubdirectory(const std::vector<ResourceEntry>& entries,
                                              std::optional<std::uint32_t> id) {
  for (const auto& entry : entries) {
    // With an id, the first entry of that name decides: if it is not a subdirectory the search
    // fails rather than looking further.
    if (id && entry.name != *id) continue;
    if (!(entry.target & kSubdirectoryFlag)) return std::nullopt;
    // The remaining bits are an offset from the resource root, the form ReadDirectory takes.
    return entry.target & ~kSubdirectoryFlag;
  }
  return std::nullopt;
}

bool ReadSections(ImageReader& image, std::uint64_t table, std::uint16_t count) {
  // Each section header is 40 bytes; the three fields taken are what FileOffset needs.
  std::vector<std::uint8_t> raw(std::size_t{count} * 40);
  if (!image.Read(table, raw)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* header = &raw[i * 40];
    image.sections_.push_back(
        {LittleEndian32(header + 12), LittleEndian32(header + 16), LittleEndian32(header + 20)});
  }
  return true;
}

// The resource directory's address and size from the optional header.
std::optional<std::pair<std::uint32_t, std::uint32_t>> ResourceDirectory(
    const ImageReader& image, std::uint64_t optionalHeader, std::uint16_t optionalSize) {
  std::array<std::uint8_t, 2> magic{};
  if (!image.Read(optionalHeader, magic)) return std::nullopt;
  // countAt locates the data-directory count, which differs between the two formats; 8-byte
  // entries follow it, so for PE32 the resource entry sits at 92 + 4 + 2 * 8 = 112.
  std::uint64_t countAt = 0;
  switch (LittleEndian16(magic.data())) {
    case kMagicPe32:
      countAt = 92;
      break;
    case kMagicPe32Plus:
      countAt = 108;
      break;
    default:
      return std::nullopt;
  }
  const std::uint64_t directoriesAt = countAt + 4;
  const std::uint64_t resourceAt = directoriesAt + kResourceDirectoryIndex * 8;
  // The entry must fit in the declared optional header size: 112 + 8 = 120 bytes for PE32.
  if (resourceAt + 8 > optionalSize) return std::nullopt;
  std::array<std::uint8_t, 4> count{};
  std::array<std::uint8_t, 8> directory{};
  if (!image.Read(optionalHeader + countAt, count) ||
      LittleEndian32(count.data()) <= kResourceDirectoryIndex ||
      !image.Read(optionalHeader + resourceAt, directory)) {
    return std::nullopt;
  }
  return std::make_pair(LittleEndian32(directory.data()), LittleEndian32(directory.data() + 4));
}

std::optional<FixedVersionInfo> ParseVersionBlock(const std::vector<std::uint8_t>& block) {
  // The buffer, the block's declared total length and its declared value length must each cover
  // the fixed part.
  if (block.size() < kFixedInfoOffset + kFixedInfoSize) return std::nullopt;
  if (LittleEndian16(&block[0]) < kFixedInfoOffset + kFixedInfoSize) return std::nullopt;
  if (LittleEndian16(&block[2]) < kFixedInfoSize) return std::nullopt;
  // The key is compared one UTF-16 unit per character from byte 6, including the terminating zero.
  for (std::size_t i = 0; i <= kVersionKey.size(); ++i) {
    const char expected = i < kVersionKey.size() ? kVersionKey[i] : '\0';
    if (LittleEndian16(&block[6 + 2 * i]) != static_cast<std::uint16_t>(expected))
      return std::nullopt;
  }
  const std::uint8_t* fixed = &block[kFixedInfoOffset];
  if (LittleEndian32(fixed) != kFixedInfoSignature) return std::nullopt;
  // Four 32-bit words from bytes 8 to 23 of the fixed part, in FixedVersionInfo's order.
  return FixedVersionInfo{LittleEndian32(fixed + 8), LittleEndian32(fixed + 12),
                          LittleEndian32(fixed + 16), LittleEndian32(fixed + 20)};
}

}  // namespace

std::optional<FixedVersionInfo> ReadFixedVersionInfo(const ByteReader& read) {
  ImageReader image(read);
  std::array<std::uint8_t, 64> dos{};
  if (!image.Read(0, dos) || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
  // The 32-bit value at 0x3C of the DOS header is the file offset of the PE signature.
  const std::uint64_t peHeader = LittleEndian32(&dos[0x3C]);
  std::array<std::uint8_t, 24> coff{};
  // These 24 bytes are the 4-byte signature and the header after it; the section count is at byte
  // 6 and the optional header size at byte 20.
  if (!image.Read(peHeader, coff) || LittleEndian32(coff.data()) != kPeSignature)
    return std::nullopt;
  const std::uint16_t sectionCount = LittleEndian16(&coff[6]);
  const std::uint16_t optionalSize = LittleEndian16(&coff[20]);
  const std::uint64_t optionalHeader = peHeader + 24;

  const auto resources = ResourceDirectory(image, optionalHeader, optionalSize);
  if (!resources || resources->first == 0) return std::nullopt;
  // The section table follows the optional header at its declared size.
  if (!ReadSections(image, optionalHeader + optionalSize, sectionCount)) return std::nullopt;
  // The root directory's own header must lie in the image; entries are
  // checked as they are read.
  const auto root = image.FileOffset(resources->first, 16);
  if (!root) return std::nullopt;

  // Three levels: type, name, language.
  const auto types = ReadDirectory(image, *root, 0);
  if (!types) return std::nullopt;
  const auto byType = FindSubdirectory(*types, kVersionResourceType);
  if (!byType) return std::nullopt;
  const auto names = ReadDirectory(image, *root, *byType);
  if (!names) return std::nullopt;
  const auto byName = FindSubdirectory(*names, kVersionResourceName);
  if (!byName) return std::nullopt;
  const auto languages = ReadDirectory(image, *root, *byName);
  if (!languages || languages->empty()) return std::nullopt;
  const ResourceEntry& language = languages->front();
  if (language.target & kSubdirectoryFlag) return std::nullopt;

  std::array<std::uint8_t, 16> dataEntry{};
  // The data entry lies at an offset from the root; its first word is the data's address and its
  // second the data's size.
  if (!image.Read(*root + language.target, dataEntry)) return std::nullopt;
  const std::uint32_t dataSize = LittleEndian32(&dataEntry[4]);
  if (dataSize < kFixedInfoOffset + kFixedInfoSize) return std::nullopt;
  std::vector<std::uint8_t> block(kFixedInfoOffset + kFixedInfoSize);
  const auto data =
      image.FileOffset(LittleEndian32(dataEntry.data()), static_cast<std::uint32_t>(block.size()));
  if (!data || !image.Read(*data, block)) return std::nullopt;
  return ParseVersionBlock(block);
}

std::optional<FixedVersionInfo> ReadFixedVersionInfo(std::string_view image) {
  // The view is captured by value but still refers to the caller's bytes, which must outlive this
  // call.
  return ReadFixedVersionInfo([image](std::uint64_t offset, void* destination, std::size_t size) {
    // Testing offset first keeps image.size() - offset from wrapping.
    if (offset > image.size() || size > image.size() - offset) return false;
    std::memcpy(destination, image.data() + offset, size);
    return true;
  });
}

std::optional<FixedVersionInfo> ReadFileFixedVersionInfo(const std::string& path) {
  std::ifstream file(platform::ToNativePath(path), std::ios::binary);
  if (!file) return std::nullopt;
  file.seekg(0, std::ios::end);
  const auto end = file.tellg();
  if (end < 0) return std::nullopt;
  const auto length = static_cast<std::uint64_t>(end);
  return ReadFixedVersionInfo([&](std::uint64_t offset, void* destination, std::size_t size) {
    if (offset > length || size > length - offset) return false;
    // clear() resets the flags a previous failed or short read set; otherwise the next seek and
    // read would do nothing.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(static_cast<char*>(destination), static_cast<std::streamsize>(size));
    return file.gcount() == static_cast<std::streamsize>(size);
  });
}

}  // namespace mw
