// Reading a file at an offset, shared by the file sources and the sinks that
// read back what they wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mw::platform {

// Fills exactly `size` bytes from `offset` of the open file descriptor.
// Raises the engine's kReadFailed error naming `path`.
void ReadFileAt(int fd, std::uint64_t offset, void* buffer, std::size_t size,
                const std::string& path);

}  // namespace mw::platform
