// The file operations a patcher applies with, on Windows.
#include <windows.h>

#include <string>

#include "core/common/strings.h"
#include "core/delta/common/delta_error.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/win32/file_io_win32.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

namespace {

using delta::DeltaFailure;
using delta::RaiseDeltaError;

// An updatable file over an owned handle. Each write failure raises kWriteFailed naming the path,
// and reads go through ReadFileAt.
class Win32UpdatableFile final : public UpdatableFile {
 public:
  Win32UpdatableFile(UniqueHandle file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}

  // Appends by looking up the current size and writing at that offset, so the handle's file
  // pointer plays no part. A 100-byte file gets the data at offset 100.
  void Write(const void* data, std::size_t size) override {
    LARGE_INTEGER end{};
    if (!::GetFileSizeEx(file_.get(), &end)) Fail();
    WriteAt(std::uint64_t(end.QuadPart), data, size);
  }

  void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override {
    if (!WriteFileAt(file_.get(), offset, data, size)) Fail();
  }

  void ReadBack(std::uint64_t offset, void* buffer, std::size_t size) override {
    ReadFileAt(file_.get(), offset, buffer, size, path_);
  }

  void Flush() override {
    if (file_ && !::FlushFileBuffers(file_.get())) Fail();
  }

  void Close() override {
    if (!file_) return;
    // Write errors that the system holds back show up when the data is flushed.
    const bool flushed = ::FlushFileBuffers(file_.get()) != 0;
    // The handle is released before Fail, so the file is closed even when the flush reported an
    // error.
    file_.reset();
    if (!flushed) Fail();
  }

 private:
  // Never returns: it raises kWriteFailed with the path and the GetLastError code written in
  // decimal.
  [[noreturn]] void Fail() {
    RaiseDeltaError(DeltaFailure::kWriteFailed,
                    "Cannot write " + path_ + ": error " + DecimalText(::GetLastError()));
  }

  UniqueHandle file_;
  std::string path_;
};

// Either code means another handle holds the file open or locked.
bool IsInUseError(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

// A rename or delete that fails with "access denied" on a file that is not
// read-only is usually a running program or a mapped library: an open for
// writing without sharing then reports the sharing violation that tells.
FileOpStatus StatusAfterFailure(const std::string& path) {
  // The code is read first, before any further call can overwrite the failing call's error.
  const DWORD code = ::GetLastError();
  if (IsInUseError(code)) return FileOpStatus::kInUse;
  if (code == ERROR_ACCESS_DENIED) {
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY)) {
      // A share mode of zero makes the open fail with a sharing violation whenever another handle
      // is open on the file.
      UniqueHandle probe(::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      // Any other failure, or a probe that succeeds, leads to the plain kFailed below.
      if (!probe && IsInUseError(::GetLastError())) return FileOpStatus::kInUse;
    }
  }
  return FileOpStatus::kFailed;
}

}  // namespace

// Opens an existing file for reading and writing while others may only read it; a missing file
// raises kWriteFailed.
std::unique_ptr<UpdatableFile> UpdatableFile::Open(const std::string& path) {
  UniqueHandle file(::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
  if (!file) {
    RaiseDeltaError(DeltaFailure::kWriteFailed,
                    "Cannot open " + path + ": error " + DecimalText(::GetLastError()));
  }
  return std::make_unique<Win32UpdatableFile>(std::move(file), path);
}

// CREATE_NEW fails when the file already exists, so an existing file is never overwritten.
std::unique_ptr<UpdatableFile> UpdatableFile::CreateNew(const std::string& path) {
  UniqueHandle file(::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
  if (!file) {
    RaiseDeltaError(DeltaFailure::kWriteFailed,
                    "Cannot create " + path + ": error " + DecimalText(::GetLastError()));
  }
  return std::make_unique<Win32UpdatableFile>(std::move(file), path);
}

// The search starts at index 1, so a leading separator never yields an empty prefix. "C:\a\b"
// tries "C:", then "C:\a", then the full path.
bool CreateFolders(const std::string& path) {
  // Each prefix that ends before a separator, from the root down; the ones
  // that exist already (or are a drive) fail harmlessly.
  for (std::size_t at = path.find_first_of("\\/", 1); at != std::string::npos;
       at = path.find_first_of("\\/", at + 1)) {
    ::CreateDirectoryW(WidePath(path.substr(0, at)).c_str(), nullptr);
  }
  ::CreateDirectoryW(WidePath(path).c_str(), nullptr);
  // Success is judged by the end result, so a folder that already existed gives true.
  return FolderExists(path);
}

bool RemoveEmptyFolder(const std::string& path) {
  // RemoveDirectoryW fails on a folder that still holds entries.
  return ::RemoveDirectoryW(WidePath(path).c_str()) != 0;
}

FileOpStatus ReplaceFileByRename(const std::string& source, const std::string& target) {
  // With MOVEFILE_WRITE_THROUGH, the call returns only once the move has been written to disk.
  if (::MoveFileExW(WidePath(source).c_str(), WidePath(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return FileOpStatus::kOk;
  }
  // The in-use check probes the target, which is the file being replaced.
  return StatusAfterFailure(target);
}

FileOpStatus DeleteFileReporting(const std::string& path) {
  if (::DeleteFileW(WidePath(path).c_str())) return FileOpStatus::kOk;
  return StatusAfterFailure(path);
}

bool SetReadOnly(const std::string& path, bool readOnly) {
  const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  // Only the read-only bit changes; the other attributes are written back as they were read.
  const DWORD changed = readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                                 : attributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
  return ::SetFileAttributesW(WidePath(path).c_str(), changed) != 0;
}

bool ScheduleReplaceAtRestart(const std::string& source, const std::string& target) {
  // An empty target passes null, which asks the system to delete the source at restart instead of
  // replacing anything.
  const DWORD flags =
      MOVEFILE_DELAY_UNTIL_REBOOT | (target.empty() ? 0 : MOVEFILE_REPLACE_EXISTING);
  const std::wstring from = WidePath(source);
  const std::wstring to = WidePath(target);
  return ::MoveFileExW(from.c_str(), target.empty() ? nullptr : to.c_str(), flags) != 0;
}

}  // namespace mw::platform
