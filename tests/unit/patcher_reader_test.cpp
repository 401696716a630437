/*
 * Tests reading a patcher file, which is a runtime program with patch data written after it by
 * WritePatcherFile: a checksum, a header and item records. A sample made by the writer is read
 * back, then cut short, damaged a byte at a time, or given false field values with the checksum
 * made right again. Each damaged read must raise a CError whose number matches a given
 * PatcherFailure. The last test checks PeFileSize, which finds where a program image ends even
 * with data appended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/delta/common/crc32.h"
#include "core/engine/patcher_reader.h"
#include "core/engine/patcher_writer.h"
#include "platform/file_system.h"
#include "support/pe_image.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Writes a 32-bit value in little-endian order: 301 becomes the bytes 2D 01 00 00.
void PutLong(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Makes the stored checksum right again after a deliberate change, so that
// only the structure checks can catch it.
void Refit(std::string& bytes, std::size_t runtimeSize) {
  // The checksum is the CRC32 of everything after the checksum field, stored at the start of the
  // patch data.
  PutLong(bytes, runtimeSize,
          delta::Crc32::Of(std::string_view(bytes).substr(runtimeSize + kChecksumFieldSize)));
}

// A patcher with a PE runtime, a remove item and an add item with 300 bytes
// of data, written by the writer.
struct SamplePatcher {
  std::string runtime = test::MakePeImage({});
  std::string bytes;
  std::string data;
  // Offsets are found by searching the written bytes for the record marker.
  std::size_t removeRecord = 0;  // offset of the first "%PIH1%"
  std::size_t addRecord = 0;     // offset of the second
};

SamplePatcher MakeSample() {
  SamplePatcher sample;
  test::TempDir dir;
  // Data bytes take the values 0 to 299, wrapped into char.
  for (int i = 0; i < 300; ++i) sample.data.push_back(char(i));
  platform::WriteWholeFile(dir.File("runtime.exe"), sample.runtime);
  platform::WriteWholeFile(dir.File("data.bin"), sample.data);
  platform::WriteWholeFile(dir.File("readme.txt"), "Read me\r\nplease");
  CPatchSet set;
  set.ApplicationName = "Tool";
  set.ReadmeFile = dir.File("readme.txt");
  set.PartialUpdateAllowed = 1;
  auto remove = std::make_shared<CPatchItem>();
  remove->Name = "old.dll";
  remove->Path = "{app}\\bin";
  remove->PatchAction = kActionRemove;
  remove->RegisterServer = kUnregisterBeforeRemove;
  set.Items.Add(remove, ItemKey(remove->Path, remove->Name));
  auto add = std::make_shared<CPatchItem>();
  add->Name = "new.txt";
  add->Path = "C:\\Tools";
  add->PatchAction = kActionAdd;
  add->Force = 1;
  set.Items.Add(add, ItemKey(add->Path, add->Name));
  // One data source per item here: none for the remove item and data.bin for the add item.
  WritePatcherFile(dir.File("runtime.exe"), set, {std::nullopt, dir.File("data.bin")},
                   dir.File("patcher.exe"));
  sample.bytes = *platform::ReadWholeFile(dir.File("patcher.exe"));
  sample.removeRecord = sample.bytes.find("%PIH1%");
  // The search restarts just past the first marker so that it finds the second one.
  sample.addRecord = sample.bytes.find("%PIH1%", sample.removeRecord + 1);
  return sample;
}

PatcherData Read(const std::string& bytes, std::size_t runtimeSize) {
  delta::MemorySource source(bytes);
  return ReadPatcherData(source, runtimeSize);
}

// The failure a read raises; 0 when it succeeds.
std::int32_t ReadFailure(const std::string& bytes, std::size_t runtimeSize) {
  try {
    Read(bytes, runtimeSize);
  } catch (const CError& error) {
    EXPECT_FALSE(error.Description().empty());
    return error.Number();
  }
  return 0;
}

TEST(PatcherReaderTest, ReadsWhatTheWriterWrote) {
  const SamplePatcher sample = MakeSample();
  test::TempDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("p.exe"), sample.bytes));
  const PatcherData data = ReadPatcherFile(dir.File("p.exe"));
  // ReadPatcherFile finds the runtime size by itself, and it matches the image the sample was
  // built from.
  EXPECT_EQ(data.runtimeSize, sample.runtime.size());
  EXPECT_EQ(data.header.ApplicationName, "Tool");
  // The header description carries the readme text.
  EXPECT_EQ(data.header.description, "Read me\r\nplease");
  EXPECT_EQ(data.header.PartialUpdateAllowed, 1);
  // The backup flag keeps the CPatchSet default of true.
  EXPECT_TRUE(data.header.CreateBackupsCheckboxSet);
  EXPECT_FALSE(data.header.ForceReadOnlyFilesDeletion);
  ASSERT_EQ(data.items.size(), 2u);
  EXPECT_EQ(data.items[0].Name, "old.dll");
  EXPECT_EQ(data.items[0].Path, "{app}\\bin");
  // kUnregisterBeforeRemove is stored as the code 2.
  EXPECT_EQ(data.items[0].RegisterServer, 2);
  EXPECT_EQ(data.items[0].dataKind, kDataRemove);
  EXPECT_EQ(data.items[0].dataSize, 0u);
  EXPECT_EQ(data.items[1].Path, "C:\\Tools");
  EXPECT_EQ(data.items[1].Force, 1);
  EXPECT_EQ(data.items[1].dataKind, kDataAdd);
  // dataOffset is an absolute offset in the file, and the bytes there are exactly data.bin.
  EXPECT_EQ(sample.bytes.substr(data.items[1].dataOffset, data.items[1].dataSize), sample.data);
}

TEST(PatcherReaderTest, NamesInAnyScriptTravelAsUtf8) {
  test::TempDir dir;
  const std::string runtime = test::MakePeImage({});
  platform::WriteWholeFile(dir.File("runtime.exe"), runtime);
  // A readme in UTF-16 with its mark: the patcher carries it in UTF-8.
  platform::WriteWholeFile(dir.File("readme.txt"),
                           std::string("\xFF\xFE\x34\x04\x0D\x00\x0A\x00", 8));
  CPatchSet set;
  set.ApplicationName = "\u65E5\u672C\u8A9E App";
  set.OldVersionName = "\u0432\u0435\u0440\u0441\u0438\u044F 1";
  set.DefaultAppPath = "{programfiles}\\\u0414\u043C\u0438\u0442\u0440\u0438\u0439";
  set.ReadmeFile = dir.File("readme.txt");
  auto remove = std::make_shared<CPatchItem>();
  remove->Name = "party \U0001F389.txt";
  remove->Path = "{app}\\\u05E7\u05D5\u05D1\u05E5";
  remove->PatchAction = kActionRemove;
  set.Items.Add(remove, ItemKey(remove->Path, remove->Name));
  WritePatcherFile(dir.File("runtime.exe"), set, {std::nullopt}, dir.File("patcher.exe"));
  const std::string bytes = *platform::ReadWholeFile(dir.File("patcher.exe"));
  // The header marker follows the 4-byte checksum directly.
  EXPECT_EQ(bytes.substr(runtime.size() + 4, 6), "%PSH3%");
  const PatcherData data = ReadPatcherFile(dir.File("patcher.exe"));
  EXPECT_EQ(data.header.ApplicationName, set.ApplicationName);
  EXPECT_EQ(data.header.OldVersionName, set.OldVersionName);
  EXPECT_EQ(data.header.DefaultAppPath, set.DefaultAppPath);
  // The readme, written as UTF-16 with a byte-order mark, comes back as the UTF-8 text expected
  // here.
  EXPECT_EQ(data.header.description, "\u0434");
  ASSERT_EQ(data.items.size(), 1u);
  EXPECT_EQ(data.items[0].Name, remove->Name);
  EXPECT_EQ(data.items[0].Path, remove->Path);
}

TEST(PatcherReaderTest, EveryTruncationIsRefused) {
  const SamplePatcher sample = MakeSample();
  const std::size_t s = sample.runtime.size();
  // Every prefix shorter than the full file must fail, with one of three failures.
  for (std::size_t length = 0; length < sample.bytes.size(); ++length) {
    const std::int32_t failure = ReadFailure(sample.bytes.substr(0, length), s);
    EXPECT_TRUE(failure == PatcherErrorNumber(PatcherFailure::kNoPatchData) ||
                failure == PatcherErrorNumber(PatcherFailure::kTruncated) ||
                failure == PatcherErrorNumber(PatcherFailure::kBadValue))
        << "cut at " << length << " gave " << failure;
  }
}

TEST(PatcherReaderTest, EveryChangedByteIsRefused) {
  const SamplePatcher sample = MakeSample();
  const std::size_t s = sample.runtime.size();
  // Flips one bit in each byte after the runtime. The checksum or a structure check must refuse
  // every result.
  for (std::size_t at = s; at < sample.bytes.size(); ++at) {
    std::string damaged = sample.bytes;
    damaged[at] = char(damaged[at] ^ 0x20);
    EXPECT_NE(ReadFailure(damaged, s), 0) << "byte " << at;
  }
  std::string longer = sample.bytes + "x";
  // A single extra byte at the end is reported as trailing data.
  EXPECT_EQ(ReadFailure(longer, s), PatcherErrorNumber(PatcherFailure::kTrailingBytes));
}

struct LyingCase {
  const char* name;
  std::function<void(std::string&, const SamplePatcher&)> lie;
  PatcherFailure expected;
};

TEST(PatcherReaderTest, FieldsThatLieAreRefusedEvenWithAMatchingChecksum) {
  const SamplePatcher sample = MakeSample();
  const std::size_t s = sample.runtime.size();
  const std::size_t header = s + 4;
  // The item count sits a fixed distance before the header end marker "%PSH2%".
  const std::size_t itemCount = sample.bytes.find("%PSH2%") - 4 * 4 - 4 - 15 - 4;
  // Each case changes one field, and Refit restores the checksum, so only the structure checks can
  // refuse it. A count of 3 reads past the end, a count of 1 leaves bytes over, and 0xFFFFFFFF,
  // read as negative, is a bad value.
  const std::vector<LyingCase> cases = {
      {"one item more", [&](std::string& b, auto&) { PutLong(b, itemCount, 3); },
       PatcherFailure::kTruncated},
      {"one item fewer", [&](std::string& b, auto&) { PutLong(b, itemCount, 1); },
       PatcherFailure::kTrailingBytes},
      {"a huge item count", [&](std::string& b, auto&) { PutLong(b, itemCount, 0x7FFFFFFF); },
       PatcherFailure::kBadValue},
      {"a negative item count", [&](std::string& b, auto&) { PutLong(b, itemCount, 0xFFFFFFFF); },
       PatcherFailure::kBadValue},
      {"a name longer than it is", [&](std::string& b, auto&) { PutLong(b, header + 6, 5); },
       PatcherFailure::kTruncated},
      {"a name length past the end",
       [&](std::string& b, auto&) { PutLong(b, header + 6, 0x7FFFFFF0); },
       PatcherFailure::kTruncated},
      {"a negative name length", [&](std::string& b, auto&) { PutLong(b, header + 6, 0xFFFFFFFE); },
       PatcherFailure::kBadValue},
      {"a data size one too large",
       [&](std::string& b, const SamplePatcher& p) {
         // The add record's data size, set one above the 300 bytes actually present.
         PutLong(b, p.addRecord + 6 + 4 + 7 + 4 + 8 + 12, 301);
       },
       PatcherFailure::kTruncated},
      {"a data size one too small",
       [&](std::string& b, const SamplePatcher& p) {
         PutLong(b, p.addRecord + 6 + 4 + 7 + 4 + 8 + 12, 299);
       },
       PatcherFailure::kTrailingBytes},
      {"data on a remove item",
       [&](std::string& b, const SamplePatcher& p) {
         // A nonzero data size on a remove item is a bad value, not a truncation.
         PutLong(b, p.removeRecord + 6 + 4 + 7 + 4 + 9 + 12, 1);
       },
       PatcherFailure::kBadValue},
      {"an unknown data kind",
       [&](std::string& b, const SamplePatcher& p) {
         PutLong(b, p.removeRecord + 6 + 4 + 7 + 4 + 9 + 8, 4);
       },
       PatcherFailure::kBadValue},
      {"a registration code of 4",
       [&](std::string& b, const SamplePatcher& p) {
         PutLong(b, p.removeRecord + 6 + 4 + 7 + 4 + 9, 4);
       },
       PatcherFailure::kBadValue},
      {"a header end marker moved", [&](std::string& b, auto&) { b[b.find("%PSH2%") + 3] = '3'; },
       PatcherFailure::kBadMarker},
      {"data of the first format, names in a code page",
       [&](std::string& b, auto&) { b[header + 4] = '1'; }, PatcherFailure::kBadMarker},
      {"data of a later format", [&](std::string& b, auto&) { b[header + 4] = '5'; },
       PatcherFailure::kBadMarker},
      {"no header marker at all", [&](std::string& b, auto&) { b[header + 1] = 'X'; },
       PatcherFailure::kBadMarker},
  };
  for (const auto& c : cases) {
    std::string bytes = sample.bytes;
    c.lie(bytes, sample);
    Refit(bytes, s);
    EXPECT_EQ(ReadFailure(bytes, s), PatcherErrorNumber(c.expected)) << c.name;
  }
}

TEST(PatcherReaderTest, ARuntimeWithoutDataOrAFileThatIsNoProgramIsRefused) {
  const SamplePatcher sample = MakeSample();
  test::TempDir dir;
  struct Case {
    std::string bytes;
    PatcherFailure expected;
  };
  // A runtime alone, a runtime plus three zero bytes, a file that is no program, and an empty file
  // all count as having no patch data.
  const std::vector<Case> cases = {
      {sample.runtime, PatcherFailure::kNoPatchData},
      {sample.runtime + "\0\0\0", PatcherFailure::kNoPatchData},
      {"not a program at all", PatcherFailure::kNoPatchData},
      {"", PatcherFailure::kNoPatchData},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::WriteWholeFile(dir.File("p.exe"), c.bytes));
    try {
      ReadPatcherFile(dir.File("p.exe"));
      ADD_FAILURE() << "read " << c.bytes.size() << " bytes";
    } catch (const CError& error) {
      EXPECT_EQ(error.Number(), PatcherErrorNumber(c.expected));
    }
  }
  try {
    // A file that cannot be read gives its own failure number.
    ReadPatcherFile(dir.File("absent.exe"));
    ADD_FAILURE() << "read a missing file";
  } catch (const CError& error) {
    EXPECT_EQ(error.Number(), PatcherErrorNumber(PatcherFailure::kReadFailed));
  }
}

struct PeCase {
  const char* name;
  std::function<void(std::string&)> change;
  // The expected image size, or nullopt when PeFileSize must refuse the bytes.
  std::optional<std::uint64_t> size;  // nullopt: refused
};

TEST(PatcherReaderTest, PeSizeIsTheEndOfTheLastSectionOrSymbolTable) {
  const std::string image = test::MakePeImage({});
  const std::size_t pe = test::kPeHeaderOffset;
  const std::size_t section = pe + 24 + 96 + 16 * 8;
  // Appended bytes never count toward the size. Cutting the section short or pointing a header
  // field past the end gives nullopt. A section with zero size is skipped even when its offset
  // field is huge.
  const std::vector<PeCase> cases = {
      {"as made", [](std::string&) {}, image.size()},
      {"with data appended", [](std::string& b) { b += "appended"; }, image.size()},
      {"section cut short", [](std::string& b) { b.resize(b.size() - 1); }, std::nullopt},
      {"no MZ", [](std::string& b) { b[0] = 'X'; }, std::nullopt},
      {"no PE signature", [&](std::string& b) { b[pe] = 'X'; }, std::nullopt},
      {"PE offset past the end", [](std::string& b) { PutLong(b, 0x3C, 0xFFFFFF00); },
       std::nullopt},
      {"section raw data past the end",
       [&](std::string& b) { PutLong(b, section + 20, 0xFFFFFF00); }, std::nullopt},
      {"a section count past the end",
       [&](std::string& b) {
         b[pe + 6] = char(0xFF);
         b[pe + 7] = char(0xFF);
       },
       std::nullopt},
      {"an empty section is ignored",
       [&](std::string& b) {
         PutLong(b, section + 16, 0);
         PutLong(b, section + 20, 0x7FFFFFFF);
       },
       section + 40},
      {"a symbol table after the sections",
       [&](std::string& b) {
         // The expected end is after the 36 and 10 bytes added here; the "appended" tail that
         // follows is not counted.
         PutLong(b, pe + 12, std::uint32_t(image.size()));
         PutLong(b, pe + 16, 2);
         b += std::string(36, 's');
         b += std::string("\x0A\0\0\0abcdef", 10);
         b += "appended";
       },
       image.size() + 36 + 10},
  };
  for (const auto& c : cases) {
    std::string bytes = image;
    c.change(bytes);
    // PeFileSize works on the bytes in memory and returns an optional size.
    EXPECT_EQ(PeFileSize(bytes), c.size) << c.name;
  }
}

}  // namespace
}  // namespace mw
