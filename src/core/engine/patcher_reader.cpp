/*
 * Parses and checks the data a patcher appends after its runtime program. ReadPatcherFile and
 * ReadPatcherImage take the runtime's size from the PE headers and, for a signed image, cut the
 * source off where the certificate table starts. ReadData then walks the checksum field, the
 * header and each item record with one FieldReader. That reader's position only moves forward, and
 * every read or skip is checked against the source's size. A failure raises a patcher error at
 * once, and a diff-engine read failure is raised again as the patcher's kReadFailed. The checksum
 * is compared last, after all structure has passed, so nothing is returned unless every check
 * held.
 */
#include "core/engine/patcher_reader.h"

#include <algorithm>
#include <vector>

#include "core/common/error.h"
#include "core/common/little_endian.h"
#include "core/common/strings.h"
#include "core/delta/common/crc32.h"
#include "core/delta/common/delta_error.h"
#include "platform/file_stream.h"

namespace mw {

namespace {

// The smallest item record: two markers, two empty texts, five integers.
constexpr std::uint64_t kSmallestRecord = 2 * kMarkerSize + 7 * 4;

// Reads the appended part front to back, checking every field against the
// bytes that are really there.
class FieldReader {
 public:
  // position_ is an absolute offset in source; start is where the appended part begins, which is
  // the runtime's size.
  FieldReader(delta::ByteSource& source, std::uint64_t start) : source_(source), position_(start) {}

  std::uint64_t Position() const { return position_; }
  // This cannot underflow: Bytes and Skip are the only moves of position_, and both refuse to go
  // past Size().
  std::uint64_t Remaining() const { return source_.Size() - position_; }

  // The item whose fields are read next ("of item 3"), for the messages;
  // "" for the header.
  void SetItem(std::string which) { which_ = std::move(which); }

  // Reads size bytes at the current position and moves past them. A request longer than what is
  // left raises kTruncated with the field's name, before any byte is read or the position moves.
  std::string Bytes(std::uint64_t size, std::string_view field) {
    if (size > Remaining()) {
      RaisePatcherError(PatcherFailure::kTruncated,
                        "The update data is cut short: the file ends inside " + Named(field) + ".");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A zero-length field, such as an empty text, makes no call to the source.
    if (size > 0) source_.ReadAt(position_, bytes.data(), bytes.size());
    position_ += size;
    return bytes;
  }

  // The four bytes are read as a little-endian signed value, so FF FF FF FF reads as -1. Callers
  // rely on that to refuse negative lengths and sizes.
  std::int32_t Integer(std::string_view field) {
    const std::string bytes = Bytes(4, field);
    return static_cast<std::int32_t>(
        LittleEndian32(reinterpret_cast<const std::uint8_t*>(bytes.data())));
  }

  // Both bounds are inclusive: IntegerIn(0, 1, ...) accepts exactly 0 and 1, and anything else
  // raises kBadValue with the value read.
  std::int32_t IntegerIn(std::int32_t low, std::int32_t high, std::string_view field) {
    const std::int32_t value = Integer(field);
    if (value < low || value > high) Damaged(field, value);
    return value;
  }

  // The field's value was read and is out of its range.
  [[noreturn]] void Damaged(std::string_view field, std::int32_t value) const {
    RaisePatcherError(PatcherFailure::kBadValue, "The update data is damaged: " + Named(field) +
                                                     " is " + DecimalText(value) + ".");
  }

  // A length-prefixed text: a 32-bit length, then that many bytes. A negative length is reported
  // as a damaged length field; a length past the end is reported as truncation inside the text
  // itself.
  std::string Text(std::string_view field) {
    const std::string length = "the length of " + std::string(field);
    const std::int32_t size = Integer(length);
    if (size < 0) Damaged(length, size);
    return Bytes(static_cast<std::uint64_t>(size), field);
  }

  // `where` is "at the start" or "at the end" of the header or the item.
  void Marker(std::string_view marker, std::string_view where) {
    // The marker's bytes are compared as read; a file that ends inside the marker raises
    // kTruncated rather than kBadMarker.
    const std::string field = "the marker " + std::string(marker) + " " + std::string(where);
    if (Bytes(kMarkerSize, field) != marker) {
      RaisePatcherError(PatcherFailure::kBadMarker,
                        "The update data is damaged: " + Named(field) + " is missing.");
    }
  }

  // Moves past size bytes without reading them, with the same end-of-file check as Bytes. Item
  // data is passed over this way and is read again only for the checksum.
  void Skip(std::uint64_t size, std::string_view field) {
    if (size > Remaining()) {
      RaisePatcherError(PatcherFailure::kTruncated,
                        "The update data is cut short: the file ends inside " + Named(field) + ".");
    }
    position_ += size;
  }

 private:
  // For example, the field "the file name" with which_ "of item 3" gives "the file name of item
  // 3".
  std::string Named(std::string_view field) const {
    return which_.empty() ? std::string(field) : std::string(field) + " " + which_;
  }

  delta::ByteSource& source_;
  std::uint64_t position_;
  // ReadItem sets this for each item and clears it again when the item is done.
  std::string which_;
};

// Fills the header in place: the data's own, not a copy moved into it.
void ReadHeader(FieldReader& in, PatcherHeader& header) {
  // Data of another format has another first marker.
  const std::string start = in.Bytes(kMarkerSize, "the marker at the start of the header");
  // The first marker picks the layout: the several-versions marker adds a count and a list of
  // extra old version names after the old version name.
  const bool versions = start == kVersionsHeaderStartMarker;
  if (!versions && start != kHeaderStartMarker) {
    RaisePatcherError(PatcherFailure::kBadMarker, "The update data is damaged: the marker " +
                                                      std::string(kHeaderStartMarker) +
                                                      " at the start of the header is missing.");
  }
  header.ApplicationName = in.Text("the application name");
  header.OldVersionName = in.Text("the old version name");
  if (versions) {
    // This layout needs at least one further version, and the upper bound limits how many names
    // the loop below tries to read.
    const std::int32_t further = in.IntegerIn(1, 0xFFFF, "the number of further old versions");
    for (std::int32_t v = 0; v < further; ++v) {
      header.ExtraOldVersionNames.push_back(in.Text("the name of an old version"));
    }
  }
  header.NewVersionName = in.Text("the new version name");
  header.PartialUpdateAllowed = in.Integer("the partial update option");
  header.HasAppPath = in.Integer("the application folder flag");
  header.DefaultAppPath = in.Text("the default application folder");
  // ReadCheckedData checks this count against the remaining bytes, not this function.
  header.itemCount = in.Integer("the number of items");
  header.description = in.Text("the description");
  header.RtfReadme = in.Integer("the description format");
  // The three options must be stored as 0 or 1 and become bools; any other value is refused.
  header.CreateBackupsCheckboxSet = in.IntegerIn(0, 1, "the backup option") == 1;
  header.CreateLogCheckboxSet = in.IntegerIn(0, 1, "the log option") == 1;
  header.ForceReadOnlyFilesDeletion = in.IntegerIn(0, 1, "the read-only deletion option") == 1;
  in.Marker(kHeaderEndMarker, "at the end of the header");
}

// Checks the table at the start of a kind-4 item's data (patcher_format.h)
// against the data's size; the differences stay where they lie.
void CheckVersionTable(FieldReader& in, PatcherItemRecord& item, std::size_t versions) {
  // end is the absolute offset just past this item's data; ReadItem has already made sure that
  // many bytes exist.
  const std::uint64_t end = item.dataOffset + item.dataSize;
  // The table holds at least the count and one entry per old version. With versions = 2 that is 12
  // bytes, so smaller data is damaged without anything being read.
  bool sound = 4 * (std::uint64_t(versions) + 1) <= item.dataSize;
  // A negative count or size read unsigned is too large for the data.
  const std::uint64_t count = sound ? std::uint32_t(in.Integer("the version table")) : 0;
  // The whole table is 1 + versions + count entries of 4 bytes each, and it must fit in the data.
  sound = sound && count >= 1 && count <= versions && 4 * (versions + 1 + count) <= item.dataSize;
  // offset starts just past the table, where the first difference begins, and grows by each size
  // so that it ends where the last difference ends.
  std::uint64_t offset = item.dataOffset + 4 * (versions + 1 + count);
  // Each version's difference, then each difference's size.
  for (std::uint64_t i = 0; sound && i < versions + count; ++i) {
    const std::int32_t value = in.Integer("the version table");
    const auto size = std::uint32_t(value);
    // The first versions entries are difference indexes, each -1 (none) or below count; the rest
    // are sizes, each no larger than what is left of the data. Example: versions 2, count 1,
    // dataSize 116 give a 16-byte table, indexes in {-1, 0}, and the one size must be 100 for
    // offset to reach end.
    sound = i < versions ? value >= -1 && value < std::int32_t(count) : size <= end - offset;
    if (i >= versions) offset += size;
  }
  item.differenceCount = std::uint32_t(count);
  // The sizes must add up exactly to the data; the message shows the count that was read.
  if (!sound || offset != end) in.Damaged("the version table", std::int32_t(count));
  // Passes over the differences themselves; only the table was read.
  in.Skip(end - in.Position(), "the data");
}

// Reads one record and leaves the reader past its data; number is 1-based and only labels the
// messages.
PatcherItemRecord ReadItem(FieldReader& in, std::int32_t number, std::size_t versions) {
  in.SetItem("of item " + DecimalText(number));
  PatcherItemRecord item;
  in.Marker(kItemStartMarker, "at the start");
  item.Name = in.Text("the file name");
  item.Path = in.Text("the destination");
  item.RegisterServer = in.IntegerIn(0, 3, "the registration code");
  item.Force = in.IntegerIn(0, 1, "the overwrite flag");
  // Kind 4 belongs to data of several old versions only.
  item.dataKind =
      in.IntegerIn(kDataNone, versions > 1 ? kDataVersions : kDataUpdate, "the data kind");
  const std::int32_t size = in.Integer("the data size");
  const bool dataless = item.dataKind == kDataNone || item.dataKind == kDataRemove;
  // Kinds without data must give size 0, and a negative size is refused before the cast to
  // unsigned below.
  if (size < 0 || (dataless && size != 0)) in.Damaged("the data size", size);
  in.Marker(kItemEndMarker, "at the end");
  item.dataSize = static_cast<std::uint32_t>(size);
  // dataOffset is absolute in the source, just past the item's end marker.
  item.dataOffset = in.Position();
  if (item.dataKind == kDataVersions) {
    // Checking first that the data is present makes a cut file report truncation instead of a
    // damaged version table.
    if (item.dataSize > in.Remaining()) in.Skip(item.dataSize, "the data");
    CheckVersionTable(in, item, versions);
  } else {
    in.Skip(item.dataSize, "the data");
  }
  in.SetItem("");
  return item;
}

// CRC-32 over [from, to), read in 64 KiB blocks with a shorter last block; for example, 100000
// bytes are taken as 65536 and then 34464.
std::int32_t ChecksumOf(delta::ByteSource& source, std::uint64_t from, std::uint64_t to) {
  delta::Crc32 crc;
  std::vector<char> block(1 << 16);
  for (std::uint64_t offset = from; offset < to;) {
    const auto take = std::size_t(std::min<std::uint64_t>(block.size(), to - offset));
    source.ReadAt(offset, block.data(), take);
    crc.Update(block.data(), take);
    offset += take;
  }
  // Cast to signed so it compares with the checksum field as Integer reads it.
  return static_cast<std::int32_t>(crc.Value());
}

}  // namespace

namespace {

// Checks what follows the last item: nothing, or in a signed patcher fewer
// than kCertificateAlignment zero bytes before the certificate table.
void CheckEnd(FieldReader& in, bool signedPatcher) {
  const std::uint64_t left = in.Remaining();
  if (left == 0) return;
  // Padding is accepted only when it is shorter than kCertificateAlignment and all zero. Three
  // zero bytes pass; three bytes with one non-zero, or eight zero bytes, are trailing bytes.
  if (signedPatcher && left < kCertificateAlignment) {
    const std::string padding = in.Bytes(left, "the alignment before the signature");
    if (padding.find_first_not_of('\0') == std::string::npos) return;
  }
  RaisePatcherError(
      PatcherFailure::kTrailingBytes,
      "The update data is damaged: " + DecimalText(left) + " bytes follow its last item.");
}

PatcherData ReadCheckedData(delta::ByteSource& patcher, std::uint64_t runtimeSize,
                            bool signedPatcher) {
  // The runtime must fit in the file and be followed by more than the checksum field; the first
  // test also keeps the subtraction from wrapping.
  if (runtimeSize > patcher.Size() || patcher.Size() - runtimeSize <= kChecksumFieldSize) {
    RaisePatcherError(PatcherFailure::kNoPatchData,
                      "The patcher holds no update data: the file is " +
                          DecimalText(patcher.Size()) + " bytes, its program " +
                          DecimalText(runtimeSize) + ".");
  }
  PatcherData data;
  data.runtimeSize = runtimeSize;
  FieldReader in(patcher, runtimeSize);
  data.checksum = in.Integer("the checksum");
  ReadHeader(in, data.header);
  // Each item takes at least kSmallestRecord bytes, so a count that cannot fit is refused before
  // reserve allocates for it, and a negative count is refused too.
  if (data.header.itemCount < 0 ||
      std::uint64_t(data.header.itemCount) * kSmallestRecord > in.Remaining()) {
    RaisePatcherError(PatcherFailure::kBadValue, "The update data is damaged: it cannot hold the " +
                                                     DecimalText(data.header.itemCount) +
                                                     " items its header names.");
  }
  data.items.reserve(static_cast<std::size_t>(data.header.itemCount));
  for (std::int32_t i = 1; i <= data.header.itemCount; ++i) {
    data.items.push_back(ReadItem(in, i, data.header.OldVersionCount()));
  }
  // Taken before CheckEnd reads any padding, so the checksum covers the data but not the alignment
  // zeros.
  const std::uint64_t dataEnd = in.Position();
  CheckEnd(in, signedPatcher);
  // Checked last, after all structure; the range leaves out the checksum field itself.
  if (ChecksumOf(patcher, runtimeSize + kChecksumFieldSize, dataEnd) != data.checksum) {
    RaisePatcherError(PatcherFailure::kBadChecksum,
                      "The update data is damaged: its checksum does not match.");
  }
  return data;
}

// Wraps ReadCheckedData so that a failed read of the source, raised as the diff engine's
// kReadFailed, comes out as PatcherFailure::kReadFailed with its description; every other CError
// passes through unchanged.
PatcherData ReadData(delta::ByteSource& patcher, std::uint64_t runtimeSize, bool signedPatcher) {
  try {
    return ReadCheckedData(patcher, runtimeSize, signedPatcher);
  } catch (const CError& error) {
    if (error.Number() != delta::DeltaErrorNumber(delta::DeltaFailure::kReadFailed)) throw;
    RaisePatcherError(PatcherFailure::kReadFailed,
                      "The patcher cannot be read: " + error.Description());
  }
}

}  // namespace

PatcherData ReadPatcherData(delta::ByteSource& patcher, std::uint64_t runtimeSize) {
  return ReadData(patcher, runtimeSize, false);
}

PatcherData ReadSignedPatcherData(delta::ByteSource& patcher, std::uint64_t runtimeSize) {
  return ReadData(patcher, runtimeSize, true);
}

namespace {

// `name` says what the patcher is in the message for bytes that are no program.
PatcherData ReadImage(delta::ByteSource& patcher, const std::string& name) {
  // The bounds-checked reader handed to the PE parsing: a range that would run past the file
  // returns false instead of reading, and is tested without adding offset and size.
  const auto read = [&](std::uint64_t offset, void* destination, std::size_t size) {
    if (offset > patcher.Size() || size > patcher.Size() - offset) return false;
    patcher.ReadAt(offset, destination, size);
    return true;
  };
  const auto runtimeSize = PeFileSize(read);
  if (!runtimeSize) {
    RaisePatcherError(PatcherFailure::kNoPatchData, name + " is not a patcher program.");
  }
  const auto table = PeCertificateTableOf(read);
  // For an unsigned image, the data runs to the end of the file.
  if (!table) return ReadPatcherData(patcher, *runtimeSize);
  // A signing tool appends its table to the file as it finds it; anything
  // after the table, or a table inside the runtime, was put there otherwise.
  if (table->offset < *runtimeSize || table->offset > patcher.Size() ||
      table->size != patcher.Size() - table->offset) {
    RaisePatcherError(PatcherFailure::kTrailingBytes,
                      "The patcher is damaged: its signature is not at the end of the file.");
  }
  // The slice ends where the table starts, so the signed reader treats the table's start as the
  // end of the file.
  SliceSource signedPart(patcher, 0, table->offset);
  return ReadSignedPatcherData(signedPart, *runtimeSize);
}

}  // namespace

PatcherData ReadPatcherImage(delta::ByteSource& patcher) { return ReadImage(patcher, "The file"); }

// An open failure becomes kReadFailed with the opener's description; the path then names the file
// in the not-a-patcher message.
PatcherData ReadPatcherFile(const std::string& path) {
  std::unique_ptr<platform::FileSource> file;
  try {
    file = platform::FileSource::Open(path);
  } catch (const CError& error) {
    RaisePatcherError(PatcherFailure::kReadFailed, error.Description());
  }
  return ReadImage(*file, path);
}

}  // namespace mw
