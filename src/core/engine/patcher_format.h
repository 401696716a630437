// The data a patcher carries after its runtime's own bytes, as the builder
// writes it (patcher_writer.h) and the runtime reads it (patcher_reader.h).
//
// Layout, integers 32-bit little-endian, texts as a length then that many
// UTF-8 bytes with no terminator, markers six ASCII bytes without a length:
//   runtime bytes (S of them)
//   checksum      CRC-32 of every byte from the header marker to the end
//   header        "%PSH3%", application name, old and new version names,
//                 PartialUpdateAllowed, HasAppPath, DefaultAppPath, item
//                 count, description text, RtfReadme, backups, log,
//                 read-only deletion, "%PSH2%"
//   per item      "%PIH1%", Name, Path, RegisterServer, Force, data kind,
//                 data size, "%PIH2%", then the data bytes
//
// A set that brings several old versions to the new one starts its header
// with "%PSH4%" and has, right after the old version name, the number of
// further old versions and their names. Its update items have data kind 4:
//   integer       D, the number of differences (1 to the number of versions)
//   per version   the difference (0 to D-1) that turns that version's file
//                 into the new one, or -1 where the version has the new file
//   per difference its size in bytes
//   the D differences, one after the other
// Old files that are the same in several versions share one difference. A
// difference from an empty file serves a version that lacks the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/delta/common/byte_stream.h"

namespace mw {

// The header's first marker names the format of the data, and a reader
// takes only its own. Format 1 ("%PSH1%") held its texts in the ANSI code
// page of the machine that built it, which a machine of another code page
// read as other names; format 3 holds them in UTF-8 (2 is skipped: "%PSH2%"
// ends every header).
inline constexpr std::string_view kHeaderStartMarker = "%PSH3%";
// Format 4: format 3 with the names of further old versions and data kind 4.
inline constexpr std::string_view kVersionsHeaderStartMarker = "%PSH4%";
inline constexpr std::string_view kHeaderEndMarker = "%PSH2%";
inline constexpr std::string_view kItemStartMarker = "%PIH1%";
inline constexpr std::string_view kItemEndMarker = "%PIH2%";
inline constexpr std::size_t kMarkerSize = 6;
inline constexpr std::size_t kChecksumFieldSize = 4;

// What follows an item record.
enum PatcherDataKind : std::int32_t {
  kDataNone = 0,      // add or update whose compiler run left no output file
  kDataAdd = 1,       // compiler output for (empty file, new file)
  kDataRemove = 2,    // nothing
  kDataUpdate = 3,    // compiler output for (old file, new file)
  kDataVersions = 4,  // one difference per distinct old file of several versions
};

// The patch set header as stored. Integers keep the stored values; the three
// check boxes are stored as 1 or 0.
struct PatcherHeader {
  std::string ApplicationName;
  std::string OldVersionName;
  std::vector<std::string> ExtraOldVersionNames;  // format 4: the versions after the first
  std::string NewVersionName;
  std::int32_t PartialUpdateAllowed = 0;
  std::int32_t HasAppPath = 0;
  std::string DefaultAppPath;
  std::int32_t itemCount = 0;
  std::string description;
  std::int32_t RtfReadme = 0;
  bool CreateBackupsCheckboxSet = false;
  bool CreateLogCheckboxSet = false;
  bool ForceReadOnlyFilesDeletion = false;

  std::size_t OldVersionCount() const { return 1 + ExtraOldVersionNames.size(); }
  // The name of old version `version` (0 is the first).
  const std::string& OldVersionNameAt(std::size_t version) const {
    return version == 0 ? OldVersionName : ExtraOldVersionNames[version - 1];
  }
};

// Every old version's name, joined by " / " ("1.0 / 1.1"): the one name of a
// set of one old version.
std::string OldVersionsText(const PatcherHeader& header);

// Where one difference of a kind-4 item lies in the patcher file.
struct DifferenceSlice {
  std::uint64_t offset = 0;
  std::uint32_t size = 0;
};

// One item record; its data stays in the patcher file, dataSize bytes at
// dataOffset (an offset from the start of the patcher file).
struct PatcherItemRecord {
  std::string Name;
  std::string Path;
  std::int32_t RegisterServer = 0;
  std::int32_t Force = 0;
  std::int32_t dataKind = kDataNone;
  std::uint64_t dataOffset = 0;
  std::uint32_t dataSize = 0;
  std::uint32_t differenceCount = 0;  // kind 4: the number of differences
};

// The table of a kind-4 item (checked by the reader): its differences, and
// for each old version the index of the one that serves it (-1: that version
// has the new file). The runtime reads the few integers it needs where they
// lie instead.
struct VersionTable {
  std::vector<DifferenceSlice> differences;
  std::vector<std::int32_t> versionDifference;
};
VersionTable ReadVersionTable(delta::ByteSource& patcher, const PatcherItemRecord& item,
                              std::size_t versions);

// The integer at `offset` of the patcher; raises the diff engine's kReadFailed.
std::int32_t PatcherIntegerAt(delta::ByteSource& patcher, std::uint64_t offset);

// Everything a patcher's appended part says, as read and checked.
struct PatcherData {
  std::uint64_t runtimeSize = 0;  // S: where the checksum field starts
  std::int32_t checksum = 0;      // the stored (and verified) value
  PatcherHeader header;
  std::vector<PatcherItemRecord> items;  // exactly header.itemCount of them
};

// Failures of reading a patcher's data: one CError each, source
// "<program>.CPatcherData", with a message naming what is wrong.
enum class PatcherFailure : std::uint32_t {
  kNoPatchData = 0x5201,  // the file ends where the appended part should start
  kTruncated,             // a field or the data of an item runs past the end
  kBadMarker,             // a marker is missing where one belongs
  kBadChecksum,           // the stored checksum differs from the computed one
  kBadValue,              // a count, length or kind that cannot be right
  kTrailingBytes,         // bytes follow the last item's data
  kReadFailed,            // the patcher file itself could not be read
};

std::int32_t PatcherErrorNumber(PatcherFailure kind);
[[noreturn]] void RaisePatcherError(PatcherFailure kind, std::string_view message);

// A window onto part of another source: an item's data inside the patcher
// file, read where it lies. The underlying source must outlive the view.
class SliceSource final : public delta::ByteSource {
 public:
  // Raises kReadFailed (of the diff engine) when the slice passes the end of base.
  SliceSource(delta::ByteSource& base, std::uint64_t offset, std::uint64_t size);
  std::uint64_t Size() const override { return size_; }
  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

 private:
  delta::ByteSource& base_;
  std::uint64_t offset_;
  std::uint64_t size_;
};

}  // namespace mw
