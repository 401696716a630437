// Diff and apply on files, with the engine's guarantees at file level: the
// output appears complete under its name or not at all.
#pragma once

#include <string>

namespace mw::platform {

// Writes the patch that turns oldPath into newPath to outPath. Both inputs
// are read whole into memory (see delta::CreateDelta for the limits).
// Raises the engine's errors (delta_error.h); outPath is then untouched.
void DiffFiles(const std::string& oldPath, const std::string& newPath, const std::string& outPath);

// Rebuilds the new file from oldPath and patchPath into outPath, refusing a
// wrong old file before anything is created and verifying the result before
// it takes the name outPath. Memory stays bounded (delta::ApplyDelta).
void ApplyFiles(const std::string& oldPath, const std::string& patchPath,
                const std::string& outPath);

}  // namespace mw::platform
