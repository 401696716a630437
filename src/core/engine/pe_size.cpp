// The size of a PE image from its headers, trusting nothing in them.
#include <algorithm>
#include <array>
#include <vector>

#include "core/engine/patcher_reader.h"

#include "core/common/little_endian.h"

namespace mw {

namespace {

constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
// The DOS header keeps the file offset of the PE signature at this offset.
constexpr std::uint64_t kPeOffsetField = 0x3C;
constexpr std::size_t kFileHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kSymbolSize = 18;
constexpr std::size_t kSizeOfHeadersField = 60;  // in the optional header, PE32 and PE32+
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kSecurityDirectory = 4;  // index in the data directory
constexpr std::size_t kDirectoryEntrySize = 8;

// True only when the reader delivered all N bytes at offset.
template <std::size_t N>
bool ReadArray(const ByteReader& read, std::uint64_t offset, std::array<std::uint8_t, N>& into) {
  return read(offset, into.data(), N);
}

// True when the image really holds a byte just before `end`.
bool Holds(const ByteReader& read, std::uint64_t end) {
  // An end of 0 is an empty range and always holds; any other end needs the byte at end - 1 to be
  // readable.
  std::uint8_t last = 0;
  return end == 0 || read(end - 1, &last, 1);
}

}  // namespace

// The size is the largest end among these: the section table, SizeOfHeaders, each section's raw
// data, and the symbol and string tables. The function returns nullopt when any needed read fails
// or when the image lacks the byte just before that end. The security directory is never read, so
// bytes found only through it, such as the certificate table, add nothing to the size.
std::optional<std::uint64_t> PeFileSize(const ByteReader& read) {
  std::array<std::uint8_t, 2> mz{};
  std::array<std::uint8_t, 4> peOffsetBytes{};
  if (!ReadArray(read, 0, mz) || mz[0] != 'M' || mz[1] != 'Z') return std::nullopt;
  if (!ReadArray(read, kPeOffsetField, peOffsetBytes)) return std::nullopt;
  // The offset is a 32-bit value kept in 64 bits, so adding the header sizes to it cannot wrap.
  const std::uint64_t peOffset = LittleEndian32(peOffsetBytes.data());

  std::array<std::uint8_t, 4 + kFileHeaderSize> headers{};
  // The signature and the 20-byte file header are fetched in one read.
  if (!ReadArray(read, peOffset, headers) || LittleEndian32(headers.data()) != kPeSignature) {
    return std::nullopt;
  }
  const std::uint8_t* fileHeader = headers.data() + 4;
  // These file header fields sit at offsets 2, 8, 12 and 16: NumberOfSections,
  // PointerToSymbolTable, NumberOfSymbols and SizeOfOptionalHeader.
  const std::uint16_t sectionCount = LittleEndian16(fileHeader + 2);
  const std::uint32_t symbolTable = LittleEndian32(fileHeader + 8);
  const std::uint32_t symbolCount = LittleEndian32(fileHeader + 12);
  const std::uint16_t optionalSize = LittleEndian16(fileHeader + 16);
  const std::uint64_t optionalHeader = peOffset + 4 + kFileHeaderSize;

  const std::uint64_t sectionTable = optionalHeader + optionalSize;
  // The section table always counts, even with no sections. At most 65535 * 40 = 2621400 bytes are
  // added, computed in 64 bits.
  std::uint64_t end = sectionTable + std::uint64_t{sectionCount} * kSectionHeaderSize;
  // SizeOfHeaders is read only when the declared optional header reaches past it, which needs at
  // least 64 bytes.
  if (optionalSize >= kSizeOfHeadersField + 4) {
    std::array<std::uint8_t, 4> sizeOfHeaders{};
    if (!ReadArray(read, optionalHeader + kSizeOfHeadersField, sizeOfHeaders)) return std::nullopt;
    end = std::max<std::uint64_t>(end, LittleEndian32(sizeOfHeaders.data()));
  }

  std::vector<std::uint8_t> sections(std::size_t{sectionCount} * kSectionHeaderSize);
  // With no sections the vector is empty and no read is attempted.
  if (!sections.empty() && !read(sectionTable, sections.data(), sections.size())) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const std::uint8_t* section = &sections[i * kSectionHeaderSize];
    // SizeOfRawData is at offset 16 of a section header and PointerToRawData at offset 20.
    const std::uint32_t rawSize = LittleEndian32(section + 16);
    const std::uint32_t rawOffset = LittleEndian32(section + 20);
    if (rawSize == 0) continue;  // uninitialised data takes no room in the file
    // The sum is done in 64 bits, so 0xFFFFFFFF + 0xFFFFFFFF does not wrap.
    end = std::max<std::uint64_t>(end, std::uint64_t{rawOffset} + rawSize);
  }

  // A linker that keeps symbols puts them, and the string table after them,
  // behind the sections.
  if (symbolTable != 0) {
    // Symbols are 18 bytes each. With the table at 0x1000 and 10 symbols, the string table starts
    // at 0x1000 + 180 = 0x10B4.
    const std::uint64_t strings =
        std::uint64_t{symbolTable} + std::uint64_t{symbolCount} * kSymbolSize;
    std::array<std::uint8_t, 4> stringsSize{};
    if (!ReadArray(read, strings, stringsSize)) return std::nullopt;
    // The string table's first 4 bytes hold its size, those bytes included. Taking at least 4
    // means a size field of 0 still covers itself: 0x10B4 + 4 = 0x10B8.
    end = std::max<std::uint64_t>(
        end, strings + std::max<std::uint32_t>(4, LittleEndian32(stringsSize.data())));
  }
  // Headers that claim more bytes than the image holds give nullopt rather than a size.
  if (!Holds(read, end)) return std::nullopt;
  return end;
}

// Locates the security directory entry. NumberOfRvaAndSizes sits at 92 (PE32) or 108 (PE32+), and
// entry 4 follows it at 4 + 4 * 8. For PE32 that is 92 + 4 + 32 = 128, so the optional header must
// declare at least 136 bytes.
std::optional<PeCertificateTable> PeCertificateTableOf(const ByteReader& read) {
  std::array<std::uint8_t, 4> peOffsetBytes{};
  if (!ReadArray(read, kPeOffsetField, peOffsetBytes)) return std::nullopt;
  const std::uint64_t peOffset = LittleEndian32(peOffsetBytes.data());
  std::array<std::uint8_t, 4 + kFileHeaderSize> headers{};
  if (!ReadArray(read, peOffset, headers) || LittleEndian32(headers.data()) != kPeSignature) {
    return std::nullopt;
  }
  // SizeOfOptionalHeader is at offset 16 of the file header, which follows the 4-byte signature.
  const std::uint16_t optionalSize = LittleEndian16(headers.data() + 4 + 16);
  const std::uint64_t optionalHeader = peOffset + 4 + kFileHeaderSize;

  std::array<std::uint8_t, 2> magic{};
  // The magic is the optional header's first two bytes, so the header must declare at least 2.
  if (optionalSize < magic.size() || !ReadArray(read, optionalHeader, magic)) return std::nullopt;
  std::uint64_t countField = 0;  // NumberOfRvaAndSizes, just before the directory
  switch (LittleEndian16(magic.data())) {
    case kPe32Magic:
      countField = 92;
      break;
    case kPe32PlusMagic:
      countField = 108;
      break;
    default:
      return std::nullopt;
  }
  std::array<std::uint8_t, 4> count{};
  const std::uint64_t entry = countField + 4 + kSecurityDirectory * kDirectoryEntrySize;
  // The entry must lie inside the declared optional header, and the directory count must include
  // index 4, so it must be above 4.
  if (entry + kDirectoryEntrySize > optionalSize ||
      !ReadArray(read, optionalHeader + countField, count) ||
      LittleEndian32(count.data()) <= kSecurityDirectory) {
    return std::nullopt;
  }
  std::array<std::uint8_t, kDirectoryEntrySize> security{};
  if (!ReadArray(read, optionalHeader + entry, security)) return std::nullopt;
  const PeCertificateTable table{LittleEndian32(security.data()),
                                 LittleEndian32(security.data() + 4)};
  // A zero offset or a zero size means the image has no certificate table.
  if (table.offset == 0 || table.size == 0) return std::nullopt;
  return table;
}

// Runs the reader over bytes held in memory.
std::optional<std::uint64_t> PeFileSize(std::string_view image) {
  return PeFileSize([image](std::uint64_t offset, void* destination, std::size_t size) {
    // The check avoids computing offset + size, which could wrap. For a 100-byte image, offset 98
    // and size 4 fails because 4 > 100 - 98.
    if (offset > image.size() || size > image.size() - offset) return false;
    std::copy_n(image.data() + offset, size, static_cast<char*>(destination));
    return true;
  });
}

}  // namespace mw
