/*
 * Reads existing files and writes new ones atomically for the delta code, raising a delta error on
 * any failure. FileSource::Open measures the file once and returns a source whose reads at
 * explicit offsets must be filled completely. AtomicFileSink::Create makes an exclusive temporary
 * file beside the target. Writes append to that file, ReadBack rereads them, and Commit flushes,
 * closes and renames it over the target. A sink destroyed without a successful Commit deletes its
 * temporary file, so the target is only ever replaced whole. ReadFileAt and WriteFileAt split
 * large transfers into chunks and give each call its own offset.
 */
#include <windows.h>

#include <string>

#include "core/common/strings.h"
#include "core/delta/common/delta_error.h"
#include "platform/file_stream.h"
#include "platform/win32/file_io_win32.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {
namespace {

using delta::DeltaFailure;
using delta::RaiseDeltaError;

class Win32FileSource final : public FileSource {
 public:
  // path is kept only to name the file in read errors; size is the length measured when the file
  // was opened.
  Win32FileSource(UniqueHandle file, std::uint64_t size, std::string path)
      : file_(std::move(file)), size_(size), path_(std::move(path)) {}

  std::uint64_t Size() const override { return size_; }

  // Either fills all size bytes or raises, so callers never see a short read.
  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
    ReadFileAt(file_.get(), offset, buffer, size, path_);
  }

 private:
  UniqueHandle file_;
  std::uint64_t size_;
  std::string path_;
};

class Win32AtomicSink final : public AtomicFileSink {
 public:
  Win32AtomicSink(UniqueHandle file, std::string temp, std::string target)
      : file_(std::move(file)), temp_(std::move(temp)), target_(std::move(target)) {}
  // The handle is closed first because the temporary file was opened without sharing and cannot be
  // deleted while it is open; after a commit the temporary name no longer exists.
  ~Win32AtomicSink() override {
    file_.reset();
    if (!committed_) ::DeleteFileW(WidePath(temp_).c_str());
  }

  // Writes go to explicit offsets: a read back moves the file pointer.
  void Write(const void* data, std::size_t size) override {
    if (!WriteFileAt(file_.get(), written_, data, size)) Fail();
    // written_ advances only after the whole write succeeded, so it always holds the next free
    // offset.
    written_ += size;
  }

  void ReadBack(std::uint64_t offset, void* buffer, std::size_t size) override {
    ReadFileAt(file_.get(), offset, buffer, size, temp_);
  }

  void Commit() override {
    if (!::FlushFileBuffers(file_.get())) Fail();
    // The handle must be closed before the rename; if the rename then fails, committed_ stays
    // false and the destructor removes the temporary file.
    file_.reset();
    if (!::MoveFileExW(WidePath(temp_).c_str(), WidePath(target_).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      Fail();
    }
    // Set only once the target holds the new contents.
    committed_ = true;
  }

 private:
  [[noreturn]] void Fail() {
    RaiseDeltaError(DeltaFailure::kWriteFailed,
                    "Cannot write " + target_ + ": " + SystemReason(::GetLastError()));
  }

  UniqueHandle file_;
  std::string temp_;
  std::string target_;
  std::uint64_t written_ = 0;
  bool committed_ = false;
};

}  // namespace

// Turns a Win32 error code into the system's message text for error messages, or into "error N"
// when the system has no text for it.
std::string SystemReason(DWORD code) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the text itself and stores its address
  // through the buffer argument, hence the cast of &text; it is released with LocalFree below.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason =
      length ? NarrowText(std::wstring_view(text, length)) : "error " + DecimalText(code);
  if (text) ::LocalFree(text);
  // Trimming the trailing period and line break lets the text end a sentence, so "Access is
  // denied.\r\n" becomes "Access is denied".
  while (!reason.empty() &&
         (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

namespace {

// Where a read or write at `offset` goes, for a synchronous handle.
OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  // Example: offset 0x100000010 gives Offset 0x10 and OffsetHigh 1.
  at.Offset = DWORD(offset);
  at.OffsetHigh = DWORD(offset >> 32);
  return at;
}

// What one call moves of the `size` bytes left: the calls count in 32 bits.
DWORD Chunk(std::size_t size) { return size > (1u << 30) ? (1u << 30) : DWORD(size); }

}  // namespace

void ReadFileAt(HANDLE file, std::uint64_t offset, void* buffer, std::size_t size,
                const std::string& path) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    // With an OVERLAPPED on a synchronous handle, the call reads at that offset and waits for the
    // result, whatever the file pointer holds.
    const bool read = ::ReadFile(file, bytes, Chunk(size), &got, &at);
    if (!read || got == 0) {
      // A read at or past the end succeeds with nothing, or fails with
      // ERROR_HANDLE_EOF: the file shrank since it was measured.
      const DWORD code = read ? ERROR_HANDLE_EOF : ::GetLastError();
      const std::string reason =
          code == ERROR_HANDLE_EOF ? "it is shorter than it was" : SystemReason(code);
      RaiseDeltaError(DeltaFailure::kReadFailed, "Cannot read " + path + ": " + reason);
    }
    // A call may move fewer bytes than asked, so the loop continues from where that call stopped.
    bytes += got;
    offset += got;
    size -= got;
  }
}

// Unlike ReadFileAt, this reports failure by returning false and leaves the caller to raise its
// own error.
bool WriteFileAt(HANDLE file, std::uint64_t offset, const void* data, std::size_t size) {
  auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    OVERLAPPED at = At(offset);
    DWORD written = 0;
    // A call that reports success but writes nothing counts as failure, so the loop cannot spin
    // forever.
    if (!::WriteFile(file, bytes, Chunk(size), &written, &at) || written == 0) return false;
    bytes += written;
    offset += written;
    size -= written;
  }
  return true;
}

std::unique_ptr<FileSource> FileSource::Open(const std::string& path) {
  // Other processes may read the file alongside this source but cannot open it for writing while
  // the source holds it.
  UniqueHandle file(::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                  nullptr));
  if (!file) {
    RaiseDeltaError(DeltaFailure::kReadFailed,
                    "Cannot open " + path + ": " + SystemReason(::GetLastError()));
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) {
    RaiseDeltaError(DeltaFailure::kReadFailed,
                    "Cannot open " + path + ": " + SystemReason(::GetLastError()));
  }
  return std::make_unique<Win32FileSource>(std::move(file), std::uint64_t(size.QuadPart), path);
}

std::unique_ptr<AtomicFileSink> AtomicFileSink::Create(const std::string& path) {
  // The process id and a counter make the name unique; CREATE_NEW makes sure of it.
  static LONG counter = 0;
  // Example: for out.bin in process 4120, the first try is out.bin.~4120~1. A name that is already
  // taken moves on to the next counter value, and any other error stops the loop at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = path + ".~" + DecimalText(::GetCurrentProcessId()) + "~" +
                             DecimalText(::InterlockedIncrement(&counter));
    // Without sharing, nothing else can open the temporary file while the sink writes it.
    UniqueHandle file(::CreateFileW(WidePath(temp).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return std::make_unique<Win32AtomicSink>(std::move(file), temp, path);
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  // Reached after 100 taken names or after any other creation error; GetLastError still holds the
  // failure of the last CreateFileW.
  RaiseDeltaError(DeltaFailure::kWriteFailed,
                  "Cannot create a file next to " + path + ": " + SystemReason(::GetLastError()));
}

}  // namespace mw::platform
