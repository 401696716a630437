// The temporary-file seam: the system's temporary folder and unique file
// names in a folder, created empty so that nobody else can take them.
#pragma once

#include <optional>
#include <string>

namespace mw::platform {

// The temporary folder with its trailing separator; nullopt when the system
// gives none. Windows asks GetTempPathA (again with a larger buffer when 512
// characters are not enough); POSIX takes $TMPDIR or /tmp.
std::optional<std::string> SystemTempPath();

// Creates a new empty file in folder whose name starts with the first three
// characters of prefix and returns its path; nullopt when none can be made.
// Windows: GetTempFileNameA ("ptcA1B2.tmp"); POSIX: mkstemps
// ("ptcXXXXXX.tmp").
std::optional<std::string> CreateUniqueTempFile(const std::string& folder,
                                                const std::string& prefix);

}  // namespace mw::platform
