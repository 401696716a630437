#include "core/engine/difference_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/delta/common/delta_format.h"
#include "platform/cache_files.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace mw {

namespace {

// An entry: magic "MWdc", the entry layout (1), the compiler's format
// version, two zero bytes, the old and new files' SHA-256, the data's length
// (8 bytes, little-endian) and its SHA-256, then the data.
constexpr char kEntryMagic[4] = {'M', 'W', 'd', 'c'};
constexpr std::uint8_t kEntryLayout = 1;
constexpr std::size_t kDigestSize = sizeof(delta::Sha256Digest);
constexpr std::size_t kLengthOffset = 8 + 2 * kDigestSize;
constexpr std::size_t kHeaderSize = kLengthOffset + 8 + kDigestSize;
constexpr std::size_t kBlockSize = 1 << 16;
constexpr const char* kEntrySuffix = ".mwd";

using EntryHeader = std::array<std::uint8_t, kHeaderSize>;

EntryHeader MakeHeader(const DifferenceKey& key, std::uint64_t length,
                       const delta::Sha256Digest& dataDigest) {
  EntryHeader header{};
  std::memcpy(header.data(), kEntryMagic, 4);
  header[4] = kEntryLayout;
  header[5] = key.formatVersion;
  std::copy(key.oldFile.begin(), key.oldFile.end(), header.begin() + 8);
  std::copy(key.newFile.begin(), key.newFile.end(), header.begin() + 8 + kDigestSize);
  for (int i = 0; i < 8; ++i) header[kLengthOffset + i] = std::uint8_t(length >> (8 * i));
  std::copy(dataDigest.begin(), dataDigest.end(), header.begin() + kLengthOffset + 8);
  return header;
}

std::uint64_t HeaderLength(const EntryHeader& header) {
  std::uint64_t length = 0;
  for (int i = 7; i >= 0; --i) length = (length << 8) | header[kLengthOffset + i];
  return length;
}

delta::Sha256Digest HeaderDigest(const EntryHeader& header) {
  delta::Sha256Digest digest{};
  std::copy_n(header.begin() + kLengthOffset + 8, kDigestSize, digest.begin());
  return digest;
}

// Feeds `length` bytes of the source from `offset` to the hash and, when
// given, to a sink.
delta::Sha256Digest HashRange(delta::ByteSource& source, std::uint64_t offset, std::uint64_t length,
                              delta::ByteSink* copy) {
  delta::Sha256 hash;
  std::vector<std::uint8_t> block(kBlockSize);
  while (length > 0) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(length, kBlockSize));
    source.ReadAt(offset, block.data(), size);
    hash.Update(block.data(), size);
    if (copy) copy->Write(block.data(), size);
    offset += size;
    length -= size;
  }
  return hash.Finish();
}

delta::Sha256Digest HashFile(const std::string& path) {
  auto file = platform::FileSource::Open(path);
  return HashRange(*file, 0, file->Size(), nullptr);
}

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An entry, or the temporary file of one being written (AtomicFileSink names
// it "<entry>.~<unique>").
bool IsCacheFile(const std::string& name) {
  return EndsWith(name, kEntrySuffix) ||
         name.find(std::string(kEntrySuffix) + ".~") != std::string::npos;
}

// True when the compiler output is a patch in the key's format between the
// key's files: a file that changed between hashing and compiling must not be
// stored under the hash it no longer has.
bool NamesKeyFiles(delta::ByteSource& difference, const DifferenceKey& key) {
  if (key.formatVersion != delta::kDeltaFormatVersion) return false;
  std::uint64_t payloadOffset = 0;
  const delta::DeltaHeader header = delta::DecodeDeltaHeader(difference, payloadOffset);
  return header.oldHash == delta::ShortHash(key.oldFile) &&
         header.newHash == delta::ShortHash(key.newFile);
}

}  // namespace

DifferenceKey DifferenceKeyOf(const std::string& oldFile, const std::string& newFile) {
  return {HashFile(oldFile), HashFile(newFile), delta::kDeltaFormatVersion};
}

DifferenceCache::DifferenceCache(std::string folder, std::uint64_t sizeLimit)
    : folder_(std::move(folder)), sizeLimit_(sizeLimit) {}

std::string DifferenceCache::EntryName(const DifferenceKey& key) {
  return Hex(key.oldFile.data(), 16) + "-" + Hex(key.newFile.data(), 16) + "-v" +
         std::to_string(key.formatVersion) + kEntrySuffix;
}

std::string DifferenceCache::EntryPath(const DifferenceKey& key) const {
  std::string path = folder_;
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path + EntryName(key);
}

bool DifferenceCache::Fetch(const DifferenceKey& key, const std::string& outputFile) const {
  if (folder_.empty()) return false;
  const std::string entryPath = EntryPath(key);
  std::unique_ptr<platform::FileSource> entry;
  try {
    entry = platform::FileSource::Open(entryPath);
  } catch (...) {
    return false;  // not cached
  }
  bool sound = false;
  try {
    EntryHeader header{};
    if (entry->Size() >= kHeaderSize) entry->ReadAt(0, header.data(), kHeaderSize);
    const std::uint64_t length = HeaderLength(header);
    const EntryHeader expected = MakeHeader(key, length, HeaderDigest(header));
    if (entry->Size() >= kHeaderSize && header == expected &&
        length == entry->Size() - kHeaderSize) {
      auto output = platform::AtomicFileSink::Create(outputFile);
      if (HashRange(*entry, kHeaderSize, length, output.get()) == HeaderDigest(header)) {
        output->Commit();
        sound = true;
      }
    }
  } catch (...) {
    sound = false;
  }
  entry.reset();
  if (sound) {
    platform::MarkFileUsed(entryPath);
  } else {
    platform::RemoveFile(entryPath);
  }
  return sound;
}

bool DifferenceCache::Store(const DifferenceKey& key, const std::string& differenceFile) const {
  try {
    if (folder_.empty() || !platform::CreateFolders(folder_)) return false;
    auto difference = platform::FileSource::Open(differenceFile);
    if (!NamesKeyFiles(*difference, key)) return false;
    const std::uint64_t length = difference->Size();
    const delta::Sha256Digest digest = HashRange(*difference, 0, length, nullptr);
    auto entry = platform::AtomicFileSink::Create(EntryPath(key));
    const EntryHeader header = MakeHeader(key, length, digest);
    entry->Write(header.data(), header.size());
    // The data is hashed again as it is copied: a file that changed in
    // between must not be stored under the first digest.
    if (HashRange(*difference, 0, length, entry.get()) != digest) return false;
    entry->Commit();
    return true;
  } catch (...) {
    return false;
  }
}

int DifferenceCache::Trim() const {
  if (folder_.empty()) return 0;
  std::vector<platform::StampedFile> files = platform::ListStampedFiles(folder_);
  std::erase_if(files, [](const platform::StampedFile& file) { return !IsCacheFile(file.name); });
  std::uint64_t total = 0;
  for (const auto& file : files) total += file.size;
  if (total <= sizeLimit_) return 0;
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return a.lastWrite != b.lastWrite ? a.lastWrite < b.lastWrite : a.name < b.name;
  });
  std::string prefix = folder_;
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/') prefix += '\\';
  int removed = 0;
  for (const auto& file : files) {
    if (total <= sizeLimit_) break;
    // A file another build holds open may refuse to go; the next one is tried.
    if (platform::RemoveFile(prefix + file.name)) {
      total -= file.size;
      ++removed;
    }
  }
  return removed;
}

}  // namespace mw
