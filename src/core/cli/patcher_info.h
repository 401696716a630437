// What `mwbuild info` prints about a patcher: its header and its items, as
// read and checked by ReadPatcherFile.
#pragma once

#include <string>

#include "core/engine/patcher_format.h"

namespace mw::cli {

// The description, one field a line, each line ending with '\n':
//   Runtime:         4096 bytes
//   Checksum:        0x1A2B3C4D (verified)
//   Application:     Demo
//   ...
//   Items:           3
//     1  update   {app}\app.exe   1834 bytes
// An item line holds its number, its data kind (add, remove, update, no data),
// its destination Path\Name, the size of its data, and what else it does
// ("register", "unregister", "re-register", "overwrite" for Force).
std::string DescribePatcher(const PatcherData& data);

// "add", "remove", "update", "no data", or "kind <n>" for a value outside the table.
std::string DataKindName(std::int32_t dataKind);

}  // namespace mw::cli
