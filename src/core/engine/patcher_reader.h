// Reading a patcher's appended data (layout in patcher_format.h). Everything
// is checked before anything is returned, so a damaged or cut patcher is
// refused before the applier touches a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/pe_version.h"
#include "core/delta/common/byte_stream.h"
#include "core/engine/patcher_format.h"

namespace mw {

// The size of a PE image as its headers give it: the end of the section whose
// raw data ends last, or of the COFF symbol table and its string table when
// those lie further on (an image that was not stripped). nullopt when the
// headers are missing, damaged or point past the bytes that are there.
std::optional<std::uint64_t> PeFileSize(const ByteReader& read);
std::optional<std::uint64_t> PeFileSize(std::string_view image);

// Where a signed image keeps its certificate table: the security entry of the
// optional header's data directory, whose address is a file offset (not a
// virtual address) and which a signing tool points at the table it appends
// at the end of the file.
struct PeCertificateTable {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// The certificate table an image's headers name; nullopt when the image is
// not signed (no entry, or an empty one) or its headers cannot be read.
std::optional<PeCertificateTable> PeCertificateTableOf(const ByteReader& read);

// How many bytes a signing tool may put between the end of what it signs and
// the certificate table, so that the table starts on an 8-byte boundary.
inline constexpr std::uint64_t kCertificateAlignment = 8;

// Reads and checks the appended part that starts at runtimeSize: the
// checksum over everything after its field, the markers, every length and
// count against the bytes that are really there, every data kind, and that
// the last item's data ends the file. Item data is not read beyond what the
// checksum needs. Raises CError with a PatcherFailure number and a message
// that says what is wrong (kReadFailed when the source cannot be read).
PatcherData ReadPatcherData(delta::ByteSource& patcher, std::uint64_t runtimeSize);

// The same for a patcher that was signed after it was built: `patcher` ends
// where the certificate table begins, and up to 7 zero bytes of alignment may
// follow the last item's data. The checksum covers the same bytes as in an
// unsigned patcher (the padding is not part of the data).
PatcherData ReadSignedPatcherData(delta::ByteSource& patcher, std::uint64_t runtimeSize);

// A whole patcher program: its runtime's size taken from its PE headers, and
// the end of its data from the certificate table when it is signed. Raises
// kNoPatchData when the bytes are not a PE image, kTrailingBytes when a
// certificate table is named but is not the last thing in the file or lies
// inside the runtime.
PatcherData ReadPatcherImage(delta::ByteSource& patcher);

// ReadPatcherImage on a file; kReadFailed when it cannot be opened.
PatcherData ReadPatcherFile(const std::string& path);

}  // namespace mw
