// Reading and writing a file at an offset, shared by the file sources and
// sinks.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace mw::platform {

// Fills exactly `size` bytes from `offset` of the open file, leaving its file
// pointer alone being no concern: every caller reads and writes at offsets.
// Raises the engine's kReadFailed error naming `path`.
void ReadFileAt(HANDLE file, std::uint64_t offset, void* buffer, std::size_t size,
                const std::string& path);

// Writes all `size` bytes at `offset`; false on failure, with the system's
// error code for GetLastError.
bool WriteFileAt(HANDLE file, std::uint64_t offset, const void* data, std::size_t size);

// The system's text for an error code, without its final full stop.
std::string SystemReason(DWORD code);

}  // namespace mw::platform
