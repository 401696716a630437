// The file comparer: compares two files and computes the patcher's checksum,
// the same routine in the builder and in the patcher runtime.
#pragma once

#include <cstdint>
#include <string>

namespace mw {

class CFileComparer {
 public:
  void SetFirstFileName(const std::string& path) { first_ = path; }
  const std::string& FirstFileName() const { return first_; }
  void SetSecondFileName(const std::string& path) { second_ = path; }
  const std::string& SecondFileName() const { return second_; }

  // True when both files hold the same bytes: sizes first, then the contents
  // block by block. Raises the engine's kReadFailed error (delta_error.h)
  // when either file cannot be read.
  bool Compare() const;

  // The first byte the checksum covers, counted from 1. Values below 1 raise
  // kReadFailed at ComputeChecksum; a position past the end covers nothing.
  void SetStartPosition(std::int32_t position) { start_ = position; }
  std::int32_t StartPosition() const { return start_; }

  // CRC-32 (crc32.h) of the first file from the start position to its end,
  // read in blocks. Raises kReadFailed; Checksum keeps its last value then.
  void ComputeChecksum();
  // The last computed value as the 32-bit integer the patcher stores (0 before any).
  std::int32_t Checksum() const { return checksum_; }

 private:
  std::string first_;
  std::string second_;
  std::int32_t start_ = 1;
  std::int32_t checksum_ = 0;
};

}  // namespace mw
