/*
 * Answers questions about files and folders, and reads, writes, appends and removes whole files
 * through the wide-character Win32 calls. Queries report failure as false or an empty optional
 * rather than raising. WriteWholeFile replaces a file by writing a sibling temporary file,
 * flushing it and renaming it over the target, so readers see either the old contents or the new.
 * The file also supplies the temporary folder, the program's own path and folder, long path names
 * and identity path conversions.
 */
#include "platform/file_system.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "core/common/strings.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

namespace {
// Returns INVALID_FILE_ATTRIBUTES when the path is missing or cannot be queried; the callers below
// test for it.
DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(WidePath(path).c_str()); }

// The temporary name used while a file is being replaced: in the same folder,
// so the final rename never crosses volumes.
std::string SiblingTempName(const std::string& path) {
  // Two calls in one process within the same tick give the same name; CREATE_NEW then refuses it,
  // and the write fails rather than overwriting another temporary file.
  return path + ".~" + DecimalText(::GetCurrentProcessId()) + "~" + DecimalText(::GetTickCount64());
}

// Writes at the file pointer in chunks of at most 1 GiB, because each call counts bytes in a
// DWORD; a call that writes nothing counts as failure.
bool WriteAll(HANDLE file, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, data.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}
}  // namespace

bool FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  // A missing path, one that cannot be queried and a folder all give false.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::uint32_t> FileAttributes(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  // A folder has no file size here.
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  // Example: a high part of 1 and a low part of 16 give 4294967312 bytes.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  UniqueHandle file(::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) return std::nullopt;
  std::string data;
  // The size measured at open bounds the read: bytes appended afterwards are not read, and a file
  // that shrank comes back shorter. An empty file gives an empty string, not nothing.
  data.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    DWORD read = 0;
    if (!::ReadFile(file.get(), data.data() + done, chunk, &read, nullptr)) return std::nullopt;
    if (read == 0) break;  // the file shrank while we read it
    done += read;
  }
  data.resize(done);
  return data;
}

bool WriteWholeFile(const std::string& path, const std::string& data) {
  const std::string temp = SiblingTempName(path);
  {
    // CREATE_NEW without sharing keeps the temporary file to this call; the block closes the
    // handle before the rename, which would otherwise fail on a file held without sharing.
    UniqueHandle file(::CreateFileW(WidePath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    if (!WriteAll(file.get(), data) || !::FlushFileBuffers(file.get())) {
      // Closed first so the delete can remove the file.
      file.reset();
      ::DeleteFileW(WidePath(temp).c_str());
      return false;
    }
  }
  // A single rename within the same folder means the target is never half written; write-through
  // makes the rename reach the disk before the call returns.
  if (!::MoveFileExW(WidePath(temp).c_str(), WidePath(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileW(WidePath(temp).c_str());
    return false;
  }
  return true;
}

bool AppendToFile(const std::string& path, const std::string& data) {
  // OPEN_ALWAYS creates a missing file, and FILE_APPEND_DATA makes every write land at the end
  // whatever the file pointer holds.
  UniqueHandle file(::CreateFileW(WidePath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  return WriteAll(file.get(), data);
}

bool RemoveFile(const std::string& path) { return ::DeleteFileW(WidePath(path).c_str()) != 0; }

// Paths are used as given on this platform, so both conversions return them unchanged.
std::string ToNativePath(const std::string& path) { return path; }

std::string FromNativePath(const std::string& path) { return path; }

// Always false on this platform.
bool StartsAtFileSystemRoot(const std::string&) { return false; }

std::string TempFolder() {
  wchar_t buffer[MAX_PATH + 2] = {};
  // The call returns the length without the NUL when the path fits, or the size it needs when it
  // does not; both zero and an oversized answer fall back to the current folder.
  const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
  if (length == 0 || length > MAX_PATH + 1) return ".\\";
  std::string folder = NarrowText(std::wstring_view(buffer, length));
  // The folder always ends in a backslash so callers can append a file name directly.
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

std::string ProgramPath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // Zero is a failure, and the caller gets an empty path.
    if (length == 0) return {};
    // A result equal to the buffer size means the path was cut off; example: a 300-character path
    // in a 260-wide buffer returns 260, and the next try uses 520.
    if (length < buffer.size()) return NarrowText(std::wstring_view(buffer.data(), length));
    // What the call wrote is cut off: a larger buffer, written again from the start.
    buffer = std::wstring(buffer.size() * 2, L'\0');
  }
}

std::string ProgramFolder() {
  const std::string path = ProgramPath();
  const auto slash = path.find_last_of("\\/");
  // Example: C:\app\tool.exe gives C:\app; a path without separators, or the empty path of a
  // failed lookup, gives ".".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

char PathSeparator() { return '\\'; }

}  // namespace mw::platform

namespace mw::platform {

std::string LongPathName(const std::string& path) {
  const std::wstring wide = WideText(path);
  std::wstring buffer(512, L'\0');
  // On success the call returns the length without the NUL; when the buffer is too small it
  // returns the size it needs including the NUL, hence one retry at that size.
  DWORD length = ::GetLongPathNameW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length > buffer.size()) {
    buffer.assign(length, L'\0');
    length = ::GetLongPathNameW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  }
  // Any failure, or a path that grew between the two calls, leaves the given path unchanged.
  if (length == 0 || length >= buffer.size()) return path;
  buffer.resize(length);
  return NarrowText(buffer);
}

// The cache holds nothing here, so each Resolve asks the system again.
struct LongPathResolver::Cache {};
LongPathResolver::LongPathResolver() = default;
LongPathResolver::~LongPathResolver() = default;
std::string LongPathResolver::Resolve(const std::string& path) { return LongPathName(path); }

}  // namespace mw::platform
