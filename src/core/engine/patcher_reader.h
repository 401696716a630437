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

// Reads and checks the appended part that starts at runtimeSize: the
// checksum over everything after its field, the markers, every length and
// count against the bytes that are really there, every data kind, and that
// the last item's data ends the file. Item data is not read beyond what the
// checksum needs. Raises CError with a PatcherFailure number and a message
// that says what is wrong (kReadFailed when the source cannot be read).
PatcherData ReadPatcherData(delta::ByteSource& patcher, std::uint64_t runtimeSize);

// The same for a patcher file, its runtime's size taken from its PE headers.
// Raises kNoPatchData when the file is not a PE image.
PatcherData ReadPatcherFile(const std::string& path);

}  // namespace mw
