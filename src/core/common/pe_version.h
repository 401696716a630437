// Reads the fixed part of a PE file's version resource (the file and product
// version numbers) without the operating system, for 32-bit and 64-bit images.
//
// The reader trusts nothing in the file: every offset and count is checked
// against the bytes that are really there, at most a bounded number of bytes
// is read, and anything damaged or missing gives "no version" (nullopt),
// never a crash. Like the system's version functions, it takes the resource
// of type 16 (version) with the numeric name 1 in its first language and
// requires the "VS_VERSION_INFO" block with the fixed information's signature.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/function_ref.h"

namespace mw {

struct FixedVersionInfo {
  // Each version is two double words, most significant first:
  // major.minor = high.low word of ms, third.fourth = high.low word of ls.
  std::uint32_t fileVersionMS = 0;
  std::uint32_t fileVersionLS = 0;
  std::uint32_t productVersionMS = 0;
  std::uint32_t productVersionLS = 0;
};

// Reads size bytes at offset into destination; false when the source does
// not hold them all (a short read is a failure).
using ByteReader = FunctionRef<bool(std::uint64_t offset, void* destination, std::size_t size)>;

// The fixed version information of the image that read() reads, or nullopt.
std::optional<FixedVersionInfo> ReadFixedVersionInfo(const ByteReader& read);

// The same for an image held in memory.
std::optional<FixedVersionInfo> ReadFixedVersionInfo(std::string_view image);

// The same for a file (either path form); nullopt when it cannot be opened.
std::optional<FixedVersionInfo> ReadFileFixedVersionInfo(const std::string& path);

}  // namespace mw
