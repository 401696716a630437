/*
 * Builds the bytes a patcher appends after its runtime, and writes a whole patcher file. Every
 * field goes through PatcherByteBuffer, whose Add routines append 32-bit little-endian integers
 * and raw text bytes, each inside a ProcedureTrap step. PatcherHeaderBytes, ItemRecordBytes and
 * VersionTableBytes each fill a fresh buffer and return its bytes. WritePatcherFile checks its
 * inputs, copies the runtime to a spare name beside the target, and appends a zero checksum, the
 * header, and each item's record and data. It then computes the checksum over everything after the
 * field, writes it in place and renames the file onto the target; the checksum must come after all
 * data because it runs to the file's end.
 */
#include "core/engine/patcher_writer.h"

#include <vector>

#include "core/common/text_encoding.h"
#include "core/common/trap.h"
#include "core/delta/common/delta_error.h"
#include "core/engine/patcher_format.h"
#include "platform/file_comparer.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace mw {

namespace {

constexpr std::size_t kCopyBlockSize = 4096;

std::int32_t Flag(bool value) { return value ? 1 : 0; }

// A text field as the reader's Text expects it: its byte length as a 32-bit integer, then the
// bytes.
void AddText(PatcherByteBuffer& buffer, std::string_view text) {
  buffer.AddLongToBuffer(static_cast<std::int32_t>(text.size()));
  buffer.AddStringToBuffer(text);
}

}  // namespace

void PatcherByteBuffer::AddLongToBuffer(std::int32_t value) {
  ProcedureTrap trap("CPatchEngine", "AddLongToBuffer");
  trap.Step([&] {
    // The value is taken as unsigned so the shifts are well defined for negative numbers.
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {char(bits & 0xFF), char((bits >> 8) & 0xFF), char((bits >> 16) & 0xFF),
                           char(bits >> 24)};
    bytes_.append(bytes, sizeof bytes);
  });
}

void PatcherByteBuffer::AddCharToBuffer(std::uint16_t code) {
  ProcedureTrap trap("CPatchEngine", "AddCharToBuffer");
  // Only the low byte is kept; for example, 0x0141 is stored as 0x41.
  trap.Step([&] { bytes_.push_back(static_cast<char>(code & 0xFF)); });
}

void PatcherByteBuffer::AddStringToBuffer(std::string_view text) {
  ProcedureTrap trap("CPatchEngine", "AddStringToBuffer");
  // Reserving once avoids growing the buffer repeatedly while the bytes are appended one by one
  // below.
  trap.Step([&] { bytes_.reserve(bytes_.size() + text.size()); });
  for (const char c : text) {
    // Text is UTF-8 and stored so, a byte at a time.
    trap.Step([&] { AddCharToBuffer(static_cast<std::uint8_t>(c)); });
  }
}

void PatcherByteBuffer::Flush(delta::ByteSink& file) const {
  if (!bytes_.empty()) file.Write(bytes_.data(), bytes_.size());
}

std::string DescriptionFromFileText(std::string_view fileText) {
  std::string description;
  description.reserve(fileText.size());
  // Example: "a\r\nb\r" gives "a\r\nb": the CR LF after a becomes one separator and the final CR
  // is dropped. A lone LF is kept as an ordinary character.
  for (std::size_t i = 0; i < fileText.size(); ++i) {
    if (fileText[i] != '\r') {
      description.push_back(fileText[i]);
      continue;
    }
    // A CR followed by LF counts as one line end, so the LF is skipped.
    if (i + 1 < fileText.size() && fileText[i + 1] == '\n') ++i;
    // A line end is a separator only when another line follows it.
    if (i + 1 < fileText.size()) description += "\r\n";
  }
  return description;
}

std::string ReadDescriptionText(const std::string& readmeFile, bool richText) {
  // An empty name, a missing file and an unreadable file all give an empty description, which the
  // header still carries as a zero-length text.
  if (readmeFile.empty() || !platform::FileExists(readmeFile)) return {};
  const auto text = platform::ReadWholeFile(readmeFile);
  if (!text) return {};
  // Rich text keeps its bytes; plain text is converted to UTF-8 first.
  return DescriptionFromFileText(richText ? *text : TextFileToUtf8(*text));
}

std::string PatcherHeaderBytes(const CPatchSet& set, std::string_view description) {
  PatcherByteBuffer buffer;
  // A set of one old version keeps format 3 byte for byte.
  const bool versions = set.OldVersionCount() > 1;
  buffer.AddStringToBuffer(versions ? kVersionsHeaderStartMarker : kHeaderStartMarker);
  AddText(buffer, set.ApplicationName);
  AddText(buffer, set.OldVersionName);
  if (versions) {
    // Only the several-versions layout carries this count and list, in the place where ReadHeader
    // expects them after the old version name.
    buffer.AddLongToBuffer(static_cast<std::int32_t>(set.ExtraOldVersionNames.size()));
    for (const std::string& name : set.ExtraOldVersionNames) AddText(buffer, name);
  }
  AddText(buffer, set.NewVersionName);
  buffer.AddLongToBuffer(set.PartialUpdateAllowed);
  buffer.AddLongToBuffer(set.HasAppPath);
  AddText(buffer, set.DefaultAppPath);
  // The count comes before any record, so a record must follow for every item in set.Items.
  buffer.AddLongToBuffer(set.Items.Count());
  AddText(buffer, description);
  buffer.AddLongToBuffer(set.RtfReadme);
  buffer.AddLongToBuffer(Flag(set.CreateBackupsCheckboxSet));
  buffer.AddLongToBuffer(Flag(set.CreateLogCheckboxSet));
  // Stored as 0 or 1 like the other two options, since the reader accepts no other value.
  buffer.AddLongToBuffer(Flag(set.ForceReadOnlyFilesDeletion != 0));
  buffer.AddStringToBuffer(kHeaderEndMarker);
  return buffer.Bytes();
}

// Only add, remove and update are known. WritePatcherFile calls this with false only to test that
// an action is known.
std::optional<std::int32_t> DataKindFor(std::int16_t patchAction, bool compilerOutputExists,
                                        bool severalOldVersions) {
  switch (patchAction) {
    case kActionAdd:
      // An add without output becomes kind 0, while a remove is kDataRemove whatever
      // compilerOutputExists says.
      return compilerOutputExists ? kDataAdd : kDataNone;
    case kActionRemove:
      return kDataRemove;
    case kActionUpdate:
      if (!compilerOutputExists) return kDataNone;
      return severalOldVersions ? kDataVersions : kDataUpdate;
    default:
      return std::nullopt;
  }
}

std::string ItemRecordBytes(const CPatchItem& item, std::int32_t dataKind, std::uint32_t dataSize) {
  PatcherByteBuffer buffer;
  buffer.AddStringToBuffer(kItemStartMarker);
  AddText(buffer, item.Name);
  AddText(buffer, item.Path);
  buffer.AddLongToBuffer(item.RegisterServer);
  buffer.AddLongToBuffer(item.Force);
  buffer.AddLongToBuffer(dataKind);
  buffer.AddLongToBuffer(static_cast<std::int32_t>(dataSize));
  buffer.AddStringToBuffer(kItemEndMarker);
  return buffer.Bytes();
}

std::string VersionTableBytes(const std::vector<std::int32_t>& versionDifference,
                              const std::vector<std::uint32_t>& differenceSizes) {
  PatcherByteBuffer buffer;
  // The number of differences comes first, then one index per old version, then the sizes: the
  // order CheckVersionTable reads.
  buffer.AddLongToBuffer(static_cast<std::int32_t>(differenceSizes.size()));
  for (const std::int32_t difference : versionDifference) buffer.AddLongToBuffer(difference);
  for (const std::uint32_t size : differenceSizes) {
    buffer.AddLongToBuffer(static_cast<std::int32_t>(size));
  }
  return buffer.Bytes();
}

std::uint64_t CopyCompilerOutput(const std::string& outputFile, delta::ByteSink& patcher) {
  auto source = platform::FileSource::Open(outputFile);
  const std::uint64_t size = source->Size();
  // Whole blocks go out in 4096-byte writes; with 10000 bytes, two blocks cover 8192 and the
  // remaining 1808 are written one byte at a time.
  const std::uint64_t wholeBlocks = size / kCopyBlockSize;
  char block[kCopyBlockSize];
  std::uint64_t offset = 0;
  for (std::uint64_t i = 0; i < wholeBlocks; ++i, offset += kCopyBlockSize) {
    source->ReadAt(offset, block, kCopyBlockSize);
    patcher.Write(block, kCopyBlockSize);
  }
  for (; offset < size; ++offset) {
    char byte = 0;
    source->ReadAt(offset, &byte, 1);
    patcher.Write(&byte, 1);
  }
  // Returns the size seen when the file was opened, which AppendPatchData compares with the size
  // it recorded earlier.
  return size;
}

std::int32_t ComputePatcherChecksum(const std::string& patcherFile, std::uint64_t runtimeSize) {
  // Positions count from 1: the field starts at S + 1, the header at S + 5.
  const std::uint64_t headerPosition = runtimeSize + kChecksumFieldSize + 1;
  // The comparer takes a signed 32-bit position, so a larger runtime cannot be expressed.
  if (headerPosition > 0x7FFFFFFFu) {
    delta::RaiseDeltaError(delta::DeltaFailure::kReadFailed,
                           "The patcher's runtime is too large for a checksum position");
  }
  CFileComparer comparer;
  comparer.SetFirstFileName(patcherFile);
  comparer.SetStartPosition(static_cast<std::int32_t>(headerPosition));
  comparer.ComputeChecksum();
  return comparer.Checksum();
}

void WriteChecksumField(const std::string& patcherFile, std::uint64_t runtimeSize,
                        std::int32_t checksum) {
  PatcherByteBuffer buffer;
  buffer.AddLongToBuffer(checksum);
  auto file = platform::UpdatableFile::Open(patcherFile);
  // Overwrites the zero that AppendPatchData placed at offset runtimeSize.
  file->WriteAt(runtimeSize, buffer.Bytes().data(), buffer.Bytes().size());
  file->Close();
}

}  // namespace mw

namespace mw {

namespace {

// A name beside target that nothing uses yet.
std::string UnusedSiblingName(const std::string& target) {
  // Tries target.~mw0, target.~mw1 and so on, and returns the first for which no attributes are
  // found.
  for (int attempt = 0;; ++attempt) {
    std::string candidate = target + ".~mw" + std::to_string(attempt);
    if (!platform::FileAttributes(candidate)) return candidate;
  }
}

void AppendPatchData(const std::string& patcherFile, const CPatchSet& set,
                     const std::vector<std::optional<std::string>>& itemData) {
  // The writes below go in the layout's order: the checksum field, the header, then each record
  // followed by its data.
  auto file = platform::UpdatableFile::Open(patcherFile);
  PatcherByteBuffer buffer;
  buffer.AddLongToBuffer(0);  // the checksum's place until it is known
  buffer.Flush(*file);
  const std::string header =
      PatcherHeaderBytes(set, ReadDescriptionText(set.ReadmeFile, set.RtfReadme != 0));
  file->Write(header.data(), header.size());
  std::size_t index = 0;
  for (const auto& item : set.Items) {
    // itemData is indexed in step with set.Items; WritePatcherFile has already checked that the
    // counts match.
    const auto& data = itemData[index++];
    // A remove item never carries data, whatever itemData holds for it.
    const bool hasData = data.has_value() && item->PatchAction != kActionRemove;
    // The dereference relies on WritePatcherFile having refused unknown actions.
    const std::int32_t kind = *DataKindFor(item->PatchAction, hasData, set.OldVersionCount() > 1);
    std::uint64_t size = 0;
    if (hasData) {
      const auto found = platform::FileSize(*data);
      if (!found) {
        delta::RaiseDeltaError(delta::DeltaFailure::kReadFailed, "Cannot read " + *data);
      }
      size = *found;
    }
    // The record stores the size as a signed 32-bit value and the reader refuses negatives, so
    // larger data cannot be described.
    if (size > 0x7FFFFFFFu) {
      RaisePatcherError(PatcherFailure::kBadValue,
                        "The data of " + item->Name + " is too large for a patcher");
    }
    const std::string record = ItemRecordBytes(*item, kind, static_cast<std::uint32_t>(size));
    file->Write(record.data(), record.size());
    // The copy takes its size when it opens the file, so a mismatch with the size recorded above
    // means the file changed in between.
    if (hasData && CopyCompilerOutput(*data, *file) != size) {
      delta::RaiseDeltaError(delta::DeltaFailure::kReadFailed, *data + " changed while copied");
    }
  }
  file->Close();
}

}  // namespace

void WritePatcherFile(const std::string& runtimeFile, const CPatchSet& set,
                      const std::vector<std::optional<std::string>>& itemData,
                      const std::string& outputFile) {
  // Everything that can be checked without touching the disk is checked first.
  if (itemData.size() != static_cast<std::size_t>(set.Items.Count())) {
    RaisePatcherError(
        PatcherFailure::kBadValue,
        "The patcher needs one data entry per item: " + std::to_string(set.Items.Count()) +
            " items, " + std::to_string(itemData.size()) + " entries");
  }
  for (const auto& item : set.Items) {
    if (!DataKindFor(item->PatchAction, false)) {
      RaisePatcherError(PatcherFailure::kBadValue, "The item " + item->Name +
                                                       " has the unknown action " +
                                                       std::to_string(item->PatchAction));
    }
  }
  const auto runtimeSize = platform::FileSize(runtimeFile);
  if (!runtimeSize) {
    delta::RaiseDeltaError(delta::DeltaFailure::kReadFailed, "Cannot read " + runtimeFile);
  }
  // Building under a spare sibling name leaves outputFile as it was until the rename.
  const std::string building = UnusedSiblingName(outputFile);
  try {
    if (!platform::CopyFileReplacing(runtimeFile, building)) {
      delta::RaiseDeltaError(delta::DeltaFailure::kWriteFailed,
                             "Cannot copy " + runtimeFile + " to " + building);
    }
    AppendPatchData(building, set, itemData);
    // This must follow AppendPatchData, since the checksum runs from the header to the end of the
    // file.
    WriteChecksumField(building, *runtimeSize, ComputePatcherChecksum(building, *runtimeSize));
    if (platform::ReplaceFileByRename(building, outputFile) != platform::FileOpStatus::kOk) {
      delta::RaiseDeltaError(delta::DeltaFailure::kWriteFailed, "Cannot replace " + outputFile);
    }
  } catch (...) {
    platform::RemoveFile(building);
    throw;
  }
}

}  // namespace mw
