/*
 * Exercises CFileComparer on files written to a temporary folder. Compare tells equal contents
 * from different ones. ComputeChecksum covers the bytes from a one-based start position, checked
 * against Crc32::Of on exactly those bytes. A zero start or a missing file throws CError, and
 * after such a failure Checksum still returns the last value computed.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/common/error.h"
#include "core/delta/common/crc32.h"
#include "platform/file_comparer.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

struct CompareCase {
  const char* name;
  std::string first;
  std::string second;
  bool same;
};

TEST(FileComparerTest, CompareTellsIdenticalFilesApart) {
  // 200000 bytes span several blocks, so the late change checks that the comparison reads to the
  // final byte.
  const std::string big(200000, 'q');
  std::string bigChangedLate = big;
  bigChangedLate[199999] = 'r';
  const CompareCase cases[] = {
      {"both empty", "", "", true},
      {"same text", "hello", "hello", true},
      {"different sizes", "hello", "hello!", false},
      {"same size, other bytes", "hello", "hellp", false},
      {"several blocks, same", big, big, true},
      {"last byte of several blocks differs", big, bigChangedLate, false},
  };
  test::TempDir dir;
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::WriteWholeFile(dir.File("a"), c.first));
    ASSERT_TRUE(platform::WriteWholeFile(dir.File("b"), c.second));
    CFileComparer comparer;
    comparer.SetFirstFileName(dir.File("a"));
    comparer.SetSecondFileName(dir.File("b"));
    EXPECT_EQ(comparer.Compare(), c.same);
  }
}

struct ChecksumCase {
  std::int32_t start;
  std::string expectedOver;  // the bytes the checksum must cover
};

TEST(FileComparerTest, ChecksumCoversTheBytesFromTheStartPosition) {
  std::string content = "runtime bytes%PSH3%header";
  // char(i * 7) wraps around, so the tail cycles through many byte values.
  for (int i = 0; i < 100000; ++i) content += char(i * 7);
  // The start position counts from 1. Start 1 covers everything, start 15 skips 14 bytes, start
  // equal to the size covers only the last byte, and any start past the end covers nothing.
  const ChecksumCase cases[] = {
      {1, content},
      {15, content.substr(14)},
      {std::int32_t(content.size()), content.substr(content.size() - 1)},
      {std::int32_t(content.size()) + 1, ""},
      {std::int32_t(content.size()) + 50, ""},
  };
  test::TempDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("patcher"), content));
  for (const ChecksumCase& c : cases) {
    SCOPED_TRACE(c.start);
    CFileComparer comparer;
    comparer.SetFirstFileName(dir.File("patcher"));
    comparer.SetStartPosition(c.start);
    comparer.ComputeChecksum();
    EXPECT_EQ(std::uint32_t(comparer.Checksum()), delta::Crc32::Of(c.expectedOver));
  }
}

TEST(FileComparerTest, FailuresRaiseAndKeepTheLastChecksum) {
  test::TempDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("a"), "abc"));
  CFileComparer comparer;
  comparer.SetFirstFileName(dir.File("a"));
  comparer.ComputeChecksum();
  const std::int32_t good = comparer.Checksum();
  // This is the CRC-32 of "abc", the same value as in the checksum vectors.
  EXPECT_EQ(std::uint32_t(good), 0x352441C2u);

  // Start 0 is rejected because positions count from 1.
  comparer.SetStartPosition(0);
  EXPECT_THROW(comparer.ComputeChecksum(), CError);
  comparer.SetStartPosition(1);
  comparer.SetFirstFileName(dir.File("missing"));
  EXPECT_THROW(comparer.ComputeChecksum(), CError);
  EXPECT_EQ(comparer.Checksum(), good);
  comparer.SetSecondFileName(dir.File("a"));
  // Only the second name was changed, so the first file is still the missing one and Compare
  // throws.
  EXPECT_THROW(comparer.Compare(), CError);
}

}  // namespace
}  // namespace mw
