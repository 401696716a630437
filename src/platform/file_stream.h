// Files as the diff engine's byte sources and sinks, for files of any size
// (64-bit offsets in every build).
#pragma once

#include <memory>
#include <string>

#include "core/delta/common/byte_stream.h"

namespace mw::platform {

// An existing file opened for reading. Open raises the engine's kReadFailed
// error, naming the file, when it cannot be opened; so do failed reads.
class FileSource : public delta::ByteSource {
 public:
  static std::unique_ptr<FileSource> Open(const std::string& path);
};

// A new file that appears under its name only when complete: bytes go to a
// temporary file in the same folder, which Commit renames over the target.
// Without a successful Commit the temporary file is removed and the target
// is left as it was. Failures raise kWriteFailed (kReadFailed for ReadBack).
class AtomicFileSink : public delta::RereadableSink {
 public:
  static std::unique_ptr<AtomicFileSink> Create(const std::string& path);
  virtual void Commit() = 0;
};

// An existing file opened for writing in place: Write appends at its end,
// WriteAt overwrites bytes at an offset, ReadBack reads any of them. Failures
// raise kWriteFailed (kReadFailed for ReadBack), naming the file; Open
// raises it when the file cannot be opened.
class UpdatableFile : public delta::RereadableSink {
 public:
  static std::unique_ptr<UpdatableFile> Open(const std::string& path);
  // A new empty file under exactly that name; raises kWriteFailed when the
  // name is taken or the file cannot be made. While it is open, nobody else
  // can open it for writing on Windows.
  static std::unique_ptr<UpdatableFile> CreateNew(const std::string& path);
  virtual void WriteAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
  // Makes what was written so far durable (on the disk, not in a cache);
  // raises kWriteFailed when the system reports a failure.
  virtual void Flush() = 0;
  // Flushes and closes the file; raises kWriteFailed when the system reports
  // a failure.
  virtual void Close() = 0;
};

}  // namespace mw::platform
