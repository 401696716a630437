// Writing a patcher's appended data (layout in patcher_format.h).
//
// The build driver calls the pieces step by step against the open output
// file: the checksum field (a zero), the header, then per item its record
// and the compiler's output, and last the checksum. WritePatcherFile does all
// of it in one call for callers that already have every item's data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/delta/common/byte_stream.h"
#include "core/model/patch_item.h"
#include "core/model/patch_set.h"

namespace mw {

// The byte buffer CPatchEngine assembles each piece in. The Add routines trap
// their own failures under "QvPatchManager.CPatchEngine.<routine>" (the
// failure is logged, the buffer keeps what it had) and never throw.
class PatcherByteBuffer {
 public:
  // Four bytes, least significant first: 1 is 01 00 00 00, -1 is FF FF FF FF.
  void AddLongToBuffer(std::int32_t value);
  // One byte: the low byte of the code.
  void AddCharToBuffer(std::uint16_t code);
  // Each character's byte through AddCharToBuffer; no length, no terminator.
  void AddStringToBuffer(std::string_view text);

  // Writes the whole buffer to the file in one write; raises the sink's
  // error. The buffer is left as it was.
  void Flush(delta::ByteSink& file) const;
  void Reset() { bytes_.clear(); }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The description text from a description file's contents: lines ending at
// CR LF or a lone CR, joined by CR LF, no line break after the last line.
std::string DescriptionFromFileText(std::string_view fileText);

// The description text of a set's ReadmeFile, in UTF-8 for a text file (see
// TextFileToUtf8), as its bytes for rich text; "" when the name is empty or
// the file does not exist or cannot be read.
std::string ReadDescriptionText(const std::string& readmeFile, bool richText = false);

// Header fields 1 to 19 for the set, with the given description text. The
// item count is set.Items.Count().
std::string PatcherHeaderBytes(const CPatchSet& set, std::string_view description);

// The data kind of an item: add 1, remove 2, update 3 (4 in a set of several
// old versions), an add or update without compiler output 0; nullopt for an
// action that writes no record.
std::optional<std::int32_t> DataKindFor(std::int16_t patchAction, bool compilerOutputExists,
                                        bool severalOldVersions = false);

// The table that starts the data of a kind-4 item (patcher_format.h): for
// each old version its difference's index (-1: none needed), then each
// difference's size. The differences follow it in that order.
std::string VersionTableBytes(const std::vector<std::int32_t>& versionDifference,
                              const std::vector<std::uint32_t>& differenceSizes);

// An item record's fields 1 to 10 (everything but the data).
std::string ItemRecordBytes(const CPatchItem& item, std::int32_t dataKind, std::uint32_t dataSize);

// Copies a compiler output file to the end of the patcher: blocks of 4096
// bytes as read, then the remaining bytes one write each. Returns the number
// of bytes copied. Raises the diff engine's kReadFailed / kWriteFailed.
std::uint64_t CopyCompilerOutput(const std::string& outputFile, delta::ByteSink& patcher);

// The checksum of a finished patcher through the file comparer, from the
// first byte of the header (1-based position S + 5) to the end. Raises
// kReadFailed when the file cannot be read.
std::int32_t ComputePatcherChecksum(const std::string& patcherFile, std::uint64_t runtimeSize);

// Writes the checksum into its field at offset S of the patcher file.
// Raises kWriteFailed.
void WriteChecksumField(const std::string& patcherFile, std::uint64_t runtimeSize,
                        std::int32_t checksum);

// Writes a complete patcher: the runtime file's bytes, the checksum, the
// header (description read from set.ReadmeFile) and one record per item with
// the contents of the compiler output file itemData[i] (nullopt: no compiler
// output, kind 0; ignored for remove items). In a set of several old versions
// an update item's data is the whole kind-4 data, its table included. The file appears under
// outputFile only when complete; on a failure the target is left as it was. Raises CError:
// kReadFailed / kWriteFailed of the diff engine, or PatcherFailure::kBadValue for an item with an
// unknown action or when itemData does not have one entry per item.
void WritePatcherFile(const std::string& runtimeFile, const CPatchSet& set,
                      const std::vector<std::optional<std::string>>& itemData,
                      const std::string& outputFile);

}  // namespace mw
