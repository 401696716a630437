/*
 * Checks the patcher writer's byte layout piece by piece, then as a whole file. PatcherByteBuffer
 * writes longs little-endian, characters as their low byte and strings raw. PatcherHeaderBytes and
 * ItemRecordBytes build the header and the per-item records from a CPatchSet. WritePatcherFile
 * puts the runtime first, then a CRC-32 of everything appended, then the header, records and item
 * data. Its item data list is matched to the items in order, and a failed write leaves an earlier
 * output file as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/delta/common/crc32.h"
#include "core/engine/patcher_format.h"
#include "core/engine/patcher_writer.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Little-endian bytes of a 32-bit value, spelled out for the expectations.
std::string Le(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return {char(b0), char(b1), char(b2), char(b3)};
}

struct LongCase {
  std::int32_t value;
  std::string bytes;
};

TEST(PatcherWriterTest, LongsAreWrittenLeastSignificantByteFirst) {
  // -1 and the minimum value show that the two's complement bytes are written.
  const std::vector<LongCase> cases = {
      {0, Le(0, 0, 0, 0)},
      {1, Le(1, 0, 0, 0)},
      {-1, Le(0xFF, 0xFF, 0xFF, 0xFF)},
      {0x12345678, Le(0x78, 0x56, 0x34, 0x12)},
      {-2147483647 - 1, Le(0, 0, 0, 0x80)},
  };
  for (const auto& c : cases) {
    PatcherByteBuffer buffer;
    buffer.AddLongToBuffer(c.value);
    EXPECT_EQ(buffer.Bytes(), c.bytes) << c.value;
  }
}

TEST(PatcherWriterTest, CharactersAreTheirLowByteAndStringsHaveNoLengthOrTerminator) {
  PatcherByteBuffer buffer;
  buffer.AddCharToBuffer(0x0141);  // only the low byte survives
  buffer.AddCharToBuffer(0x00E9);
  // The byte \xE9 is kept as one byte. No length prefix or terminator is added, and the empty
  // string adds nothing.
  buffer.AddStringToBuffer("a\xE9z");
  buffer.AddStringToBuffer("");
  EXPECT_EQ(buffer.Bytes(), std::string("\x41\xE9"
                                        "a\xE9z"));
  buffer.Reset();
  EXPECT_EQ(buffer.Bytes(), "");
}

struct DescriptionCase {
  const char* file;
  const char* description;
};

TEST(PatcherWriterTest, DescriptionLinesEndAtCrLfOrLoneCrAndAreJoinedByCrLf) {
  // A CR LF or a lone CR ends a line, lines are joined by CR LF, and the last line's terminator is
  // dropped. So "one\r\n\r\n" holds the lines "one" and "" and gives "one\r\n".
  const std::vector<DescriptionCase> cases = {
      {"", ""},
      {"one", "one"},
      {"one\r\ntwo\r\n", "one\r\ntwo"},
      {"one\rtwo\r", "one\r\ntwo"},
      {"one\ntwo", "one\ntwo"},  // a lone LF ends no line
      {"one\r\n\r\nthree", "one\r\n\r\nthree"},
      {"one\r\n\r\n", "one\r\n"},
      {"\r\n", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DescriptionFromFileText(c.file), c.description) << c.file;
  }
}

// An empty name must still get a zero length. HasAppPath -1 must appear as FF FF FF FF, and
// ForceReadOnlyFilesDeletion 5 must be written as 1.
CPatchSet SampleSet() {
  CPatchSet set;
  set.ApplicationName = "";
  set.OldVersionName = "1.0";
  set.NewVersionName = "2.0";
  set.PartialUpdateAllowed = 1;
  set.HasAppPath = -1;
  set.DefaultAppPath = "{app}";
  set.RtfReadme = 0;
  set.CreateBackupsCheckboxSet = true;
  set.CreateLogCheckboxSet = false;
  set.ForceReadOnlyFilesDeletion = 5;
  auto item = std::make_shared<CPatchItem>();
  item->Name = "a.dll";
  item->Path = "{sys}";
  item->PatchAction = kActionRemove;
  item->RegisterServer = kUnregisterBeforeRemove;
  set.Items.Add(item, ItemKey(item->Path, item->Name));
  return set;
}

TEST(PatcherWriterTest, HeaderHoldsEveryFieldInOrderEvenAnEmptyName) {
  // Each string is written as a long length followed by its bytes. The description comes from the
  // second argument, not from the set.
  const std::string expected = std::string("%PSH3%") + Le(0, 0, 0, 0) +  // empty name, no text
                               Le(3, 0, 0, 0) + "1.0" + Le(3, 0, 0, 0) + "2.0" +
                               Le(1, 0, 0, 0) +                   // partial update
                               Le(0xFF, 0xFF, 0xFF, 0xFF) +       // HasAppPath -1
                               Le(5, 0, 0, 0) + "{app}" +         // default folder
                               Le(1, 0, 0, 0) +                   // one item
                               Le(6, 0, 0, 0) + "hi\r\nyo" +      // description
                               Le(0, 0, 0, 0) +                   // RtfReadme
                               Le(1, 0, 0, 0) + Le(0, 0, 0, 0) +  // backups on, log off
                               Le(1, 0, 0, 0) +  // read-only deletion: non-zero is 1
                               "%PSH2%";
  EXPECT_EQ(PatcherHeaderBytes(SampleSet(), "hi\r\nyo"), expected);
}

TEST(PatcherWriterTest, MissingDescriptionFileGivesEmptyDescription) {
  test::TempDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("readme.txt"), "line\rnext\r\n"));
  // File text goes through the same line rule: the lone CR becomes CR LF and the final terminator
  // is dropped.
  EXPECT_EQ(ReadDescriptionText(dir.File("readme.txt")), "line\r\nnext");
  EXPECT_EQ(ReadDescriptionText(dir.File("absent.txt")), "");
  EXPECT_EQ(ReadDescriptionText(""), "");
}

TEST(PatcherWriterTest, RemoveRecordEndsWithKindTwoSizeZeroAndItsMarker) {
  // SampleSet holds one item, the remove item.
  const CPatchItem item = **SampleSet().Items.begin();
  const std::string expected = std::string("%PIH1%") + Le(5, 0, 0, 0) + "a.dll" + Le(5, 0, 0, 0) +
                               "{sys}" + Le(2, 0, 0, 0) + Le(0, 0, 0, 0) + Le(2, 0, 0, 0) +
                               Le(0, 0, 0, 0) + "%PIH2%";
  // The optional is dereferenced because a remove action still has a data kind with no compiler
  // output.
  EXPECT_EQ(ItemRecordBytes(item, *DataKindFor(item.PatchAction, false), 0), expected);
}

TEST(PatcherWriterTest, DataKindFollowsActionAndCompilerOutput) {
  EXPECT_EQ(DataKindFor(kActionAdd, true), kDataAdd);
  EXPECT_EQ(DataKindFor(kActionAdd, false), kDataNone);
  EXPECT_EQ(DataKindFor(kActionUpdate, true), kDataUpdate);
  EXPECT_EQ(DataKindFor(kActionUpdate, false), kDataNone);
  EXPECT_EQ(DataKindFor(kActionRemove, true), kDataRemove);
  // An action value with no data kind gives nullopt.
  EXPECT_EQ(DataKindFor(4, true), std::nullopt);
}

// Records the size of every write, to see the copy's blocks.
class WriteSizes final : public delta::ByteSink {
 public:
  // Keeps both the sizes and the content, so the test can check the block pattern and that the
  // bytes arrive in order.
  void Write(const void* data, std::size_t size) override {
    sizes.push_back(size);
    bytes.append(static_cast<const char*>(data), size);
  }
  std::vector<std::size_t> sizes;
  std::string bytes;
};

TEST(PatcherWriterTest, CompilerOutputIsCopiedInBlocksOf4096ThenByteByByte) {
  test::TempDir dir;
  std::string output;
  // i * 7 repeats every 256 bytes, and adding i / 256 shifts each run, so a misplaced block would
  // change the copied bytes.
  for (int i = 0; i < 10000; ++i) output.push_back(char(i * 7 + i / 256));
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("ptc1.tmp"), output));
  WriteSizes sink;
  EXPECT_EQ(CopyCompilerOutput(dir.File("ptc1.tmp"), sink), 10000u);
  EXPECT_EQ(sink.bytes, output);
  std::vector<std::size_t> expected = {4096, 4096};
  // 10000 = 2 × 4096 + 1808, so two full blocks come first, then 1808 single-byte writes.
  expected.insert(expected.end(), 1808, 1);
  EXPECT_EQ(sink.sizes, expected);
}

TEST(PatcherWriterTest, CompletePatcherHasRuntimeChecksumHeaderRecordsAndData) {
  test::TempDir dir;
  const std::string runtime = "MZ-runtime-bytes";
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("runtime.exe"), runtime));
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("data.bin"), "DATA"));
  CPatchSet set = SampleSet();
  auto add = std::make_shared<CPatchItem>();
  add->Name = "new.txt";
  add->Path = "{app}\\doc";
  add->PatchAction = kActionAdd;
  add->Force = 1;
  set.Items.Add(add, ItemKey(add->Path, add->Name));
  // The output already exists, so the test shows it is replaced.
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("out.exe"), "previous"));
  // The data list follows item order: no file for the remove item, and data.bin for the add item.
  WritePatcherFile(dir.File("runtime.exe"), set, {std::nullopt, dir.File("data.bin")},
                   dir.File("out.exe"));

  const std::string file = *platform::ReadWholeFile(dir.File("out.exe"));
  const std::string header = PatcherHeaderBytes(set, "");
  // Records carry their data kind and size: 0 for the remove item, and 4 for the four bytes of
  // DATA, which follow the records.
  const std::string appended = header + ItemRecordBytes(**set.Items.begin(), kDataRemove, 0) +
                               ItemRecordBytes(*add, kDataAdd, 4) + "DATA";
  const std::uint32_t crc = delta::Crc32::Of(appended);
  EXPECT_EQ(file,
            runtime + Le(crc & 0xFF, (crc >> 8) & 0xFF, (crc >> 16) & 0xFF, crc >> 24) + appended);
  // Nothing is left beside the output.
  EXPECT_EQ(platform::ListDirectory(dir.Path(), "out.exe*").size(), 1u);
}

TEST(PatcherWriterTest, ItemDataListMustMatchTheItemsAndNothingIsWrittenOtherwise) {
  test::TempDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("runtime.exe"), "MZ"));
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("out.exe"), "previous"));
  // An empty data list for a set with one item is a mismatch.
  EXPECT_THROW(WritePatcherFile(dir.File("runtime.exe"), SampleSet(), {}, dir.File("out.exe")),
               CError);
  CPatchSet set = SampleSet();
  (*set.Items.begin())->PatchAction = 7;
  EXPECT_THROW(WritePatcherFile(dir.File("runtime.exe"), set, {std::nullopt}, dir.File("out.exe")),
               CError);
  // A data file that cannot be read stops the write; the old output stays.
  set = SampleSet();
  (*set.Items.begin())->PatchAction = kActionUpdate;
  EXPECT_THROW(WritePatcherFile(dir.File("runtime.exe"), set, {dir.File("missing.bin")},
                                dir.File("out.exe")),
               CError);
  // The old content shows no partial output replaced it, and the listing shows no other out.exe*
  // file was left behind.
  EXPECT_EQ(platform::ReadWholeFile(dir.File("out.exe")), "previous");
  EXPECT_EQ(platform::ListDirectory(dir.Path(), "out.exe*").size(), 1u);
}

}  // namespace
}  // namespace mw
