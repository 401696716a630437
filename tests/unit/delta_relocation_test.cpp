#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/delta/common/delta_models.h"
#include "core/delta/common/relocation_table.h"
#include "core/delta/encode/delta_encode.h"
#include "support/delta_test_support.h"

namespace mw::delta {
namespace {

using test::ApplyPatch;
using test::PutLittleWord;

constexpr std::uint32_t kImageBase = 0x400000;
constexpr std::uint32_t kCodeAddress = 0x1000;  // and its offset in the file
constexpr std::size_t kOptional = 0x80 + 24;
constexpr std::size_t kSectionTable = kOptional + 0xE0;

// The headers of a program image (32-bit or x64): a code section, then a
// table's section whose address and size are also in data directory
// `directory`.
std::string ProgramHeader(bool x64, std::uint32_t codeSize, std::uint32_t tableSize,
                          unsigned directory) {
  std::string header(kCodeAddress, '\0');
  header[0] = 'M';
  header[1] = 'Z';
  PutLittleWord(header, 0x3C, 0x80);
  PutLittleWord(header, 0x80, 0x00004550);
  PutLittleWord(header, 0x80 + 4, (x64 ? 0x8664 : 0x14C) | 2u << 16);  // machine, two sections
  const std::uint32_t optionalSize = x64 ? 0xF0 : 0xE0;
  PutLittleWord(header, 0x80 + 20, optionalSize);
  PutLittleWord(header, kOptional, x64 ? 0x20B : 0x10B);
  if (x64) {
    PutLittleWord(header, kOptional + 24, 0x40000000);  // image base 0x140000000
    PutLittleWord(header, kOptional + 28, 1);
  } else {
    PutLittleWord(header, kOptional + 28, kImageBase);
  }
  const std::uint32_t tableAddress = kCodeAddress + codeSize;
  PutLittleWord(header, kOptional + 56, (tableAddress + tableSize + 0xFFF) & ~0xFFFu);
  const std::size_t entry = kOptional + (x64 ? 112 : 96) + 8 * directory;
  PutLittleWord(header, entry, tableAddress);
  PutLittleWord(header, entry + 4, tableSize);
  const std::uint32_t sections[2][2] = {{kCodeAddress, codeSize}, {tableAddress, tableSize}};
  for (std::size_t s = 0; s < 2; ++s) {
    const std::size_t at = kOptional + optionalSize + 40 * s;
    PutLittleWord(header, at + 8, sections[s][1]);
    PutLittleWord(header, at + 12, sections[s][0]);  // address
    PutLittleWord(header, at + 16, sections[s][1]);  // size in the file
    PutLittleWord(header, at + 20, sections[s][0]);  // offset in the file
    PutLittleWord(header, at + 36, s == 0 ? 0x60000020 : 0x42000040);
  }
  return header;
}

// A 32-bit program image whose table is its relocations (the sixth
// directory).
std::string ImageHeader(std::uint32_t codeSize, std::uint32_t relocationSize) {
  return ProgramHeader(false, codeSize, relocationSize, 5);
}

// Code of `pages` pages whose absolute addresses lie at random offsets,
// and its table. In a small image, no word of the noise between them looks
// like an address.
struct Program {
  std::string code;
  std::string table;
};

Program MakeProgram(std::uint32_t pages, unsigned seed) {
  std::mt19937 random(seed);
  Program program;
  program.code.resize(std::size_t(pages) * 0x1000);
  for (char& c : program.code) c = char(random() % 0x3F);  // no address has such a top byte
  for (std::uint32_t page = 0; page < pages; ++page) {
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t offset = random() % 64; offset + 4 <= 0x1000; offset += 4 + random() % 120)
      offsets.push_back(offset);
    if (offsets.size() % 2 == 1) offsets.push_back(~0u);  // the padding entry
    std::string list(8 + 2 * offsets.size(), '\0');
    PutLittleWord(list, 0, kCodeAddress + page * 0x1000);
    PutLittleWord(list, 4, std::uint32_t(list.size()));
    for (std::size_t e = 0; e < offsets.size(); ++e) {
      const std::uint32_t entry = offsets[e] == ~0u ? 0 : 0x3000 | offsets[e];
      list[8 + 2 * e] = char(entry);
      list[9 + 2 * e] = char(entry >> 8);
      if (offsets[e] != ~0u) {
        PutLittleWord(program.code, page * 0x1000 + offsets[e],
                      kImageBase + kCodeAddress + std::uint32_t(random() % (pages * 0x1000)));
      }
    }
    program.table += list;
  }
  return program;
}

std::string Image(const std::string& code, const std::string& table) {
  return ImageHeader(std::uint32_t(code.size()), std::uint32_t(table.size())) + code + table;
}

// The new version has its addresses elsewhere: its table is new, and in a
// program each entry is forecast from the code before it.
TEST(RelocationForecastTest, NewTableRoundTripsAndCostsLessThanInAFileThatIsNoProgram) {
  const Program oldProgram = MakeProgram(64, 1);
  const Program newProgram = MakeProgram(64, 2);
  const std::string oldImage = Image(oldProgram.code, oldProgram.table);
  const std::string newImage = Image(newProgram.code, newProgram.table);
  std::string oldOther = oldImage, newOther = newImage;
  oldOther[0] = newOther[0] = 'X';
  // Each entry, coded without a forecast, costs a byte or more.
  const std::size_t entries = (newProgram.table.size() - 64 * 8) / 2;
  test::ExpectPatchSaves({oldImage, newImage}, {oldOther, newOther}, entries / 2);
}

// A program larger than the decoder keeps of its output (one page of code
// over and over) whose first new byte after the header is in its table:
// the header and the code that the forecast reads have left for the sink
// by then and are read back.
TEST(RelocationForecastTest, TableAfterMoreThanTheOutputWindowRoundTrips) {
  const Program page = MakeProgram(1, 3);
  const std::uint32_t pages = std::uint32_t((kNewWindow >> 12) + 16);
  Program program;
  for (std::uint32_t p = 0; p < pages; ++p) {
    program.code += page.code;
    std::string list = page.table;
    PutLittleWord(list, 0, kCodeAddress + p * 0x1000);
    program.table += list;
  }
  const std::string newImage = Image(program.code, program.table);
  const std::string oldImage = newImage.substr(0, kCodeAddress + 0x1000);
  const std::string patch = CreateDelta(oldImage, newImage);
  EXPECT_EQ(ApplyPatch(oldImage, patch), newImage);
}

// The output so far for RelocationTable::Expect; notes the furthest offset
// asked for.
class RecordedOutput final : public OutputBytes {
 public:
  explicit RecordedOutput(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint8_t At(std::uint64_t position) override {
    furthest = std::max(furthest, position);
    ++reads;
    return position < bytes_.size() ? std::uint8_t(bytes_[position]) : 0;
  }
  std::uint64_t furthest = 0;
  std::uint64_t reads = 0;

 private:
  std::string bytes_;
};

TEST(RelocationTableTest, ForecastsEachEntryFromTheCodeBeforeTheTable) {
  const Program program = MakeProgram(4, 5);
  const std::string image = Image(program.code, program.table);
  RelocationTable table;
  RecordedOutput output(image);
  table.Read(output);
  const std::uint64_t start = kCodeAddress + program.code.size();
  ASSERT_TRUE(table.Holds(start));
  ASSERT_FALSE(table.Holds(start - 1));
  ASSERT_FALSE(table.Holds(image.size()));
  for (std::size_t list = start; list < image.size();) {
    const std::size_t end =
        list + (std::uint8_t(image[list + 4]) | std::uint8_t(image[list + 5]) << 8);
    for (std::size_t at = list; at < end; at += 2) {
      const unsigned entry =
          at < list + 8 ? RelocationTable::kUnknown
                        : unsigned(std::uint8_t(image[at]) | std::uint8_t(image[at + 1]) << 8);
      EXPECT_EQ(table.Expect(std::uint32_t(at), output), entry) << "at " << at;
      EXPECT_LT(output.furthest, at);
    }
    list = end;
  }
}

// Header values no program has: the table is then nowhere, or where the
// values say within bounds, and a forecast reads only bytes before it and
// ends however the lists' sizes lie.
TEST(RelocationTableTest, HostileHeadersStayBounded) {
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    bool found;
  };
  const std::size_t relocationSection = kSectionTable + 40;
  const Case cases[] = {
      {"the header beyond the first bytes", 0x3C, 0xFFFFFFF0, false},
      {"the header at the end of the first bytes", 0x3C, 4096 - 4, false},
      {"a section table beyond the first bytes", 0x80 + 20, 0xFFFF, false},
      {"more sections than the first bytes hold", 0x80 + 4, 0xFFFF014C, true},
      {"a table offset near the end of the offsets", relocationSection + 20, 0xFFFFF000, false},
      {"a table size past its section", kOptional + 96 + 5 * 8 + 4, 0xFFFFFFFF, true},
  };
  const Program program = MakeProgram(2, 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image = Image(program.code, program.table);
    PutLittleWord(image, c.at, c.value);
    RelocationTable table;
    RecordedOutput output(image);
    table.Read(output);
    EXPECT_LT(output.furthest, RelocationTable::kHeaderBytes);
    const std::uint64_t start = kCodeAddress + program.code.size();
    EXPECT_EQ(table.Holds(start), c.found);
    EXPECT_FALSE(table.Holds(image.size()));
  }
  // Lists whose sizes say none, or more than all the offsets there are.
  for (const std::uint32_t listSize : {0u, 1u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(listSize);
    std::string image = Image(program.code, program.table);
    const std::size_t start = kCodeAddress + program.code.size();
    PutLittleWord(image, start + 4, listSize);
    RelocationTable table;
    RecordedOutput output(image);
    table.Read(output);
    for (std::size_t at = start; at < image.size(); at += 2) {
      table.Expect(std::uint32_t(at), output);
      EXPECT_LT(output.furthest, at);
    }
  }
}

// A made-up table of one-entry lists for two pages of code without a
// single address, in turn: each forecast would scan a whole page again. The
// bytes read stay within the scan budget, not 4 KB per entry.
TEST(RelocationTableTest, ForecastsOfAMadeUpTableReadABoundedAmount) {
  const Program noAddresses = MakeProgram(2, 7);
  std::string code = noAddresses.code;
  for (std::uint32_t offset = 0; offset + 4 <= code.size(); offset += 4)
    PutLittleWord(code, offset, 0x3F3F3F3F);  // no address has such a top byte
  constexpr std::uint32_t kLists = 4000;
  std::string table;
  for (std::uint32_t list = 0; list < kLists; ++list) {
    std::string entry(10, '\0');
    PutLittleWord(entry, 0, kCodeAddress + (list % 2) * 0x1000);
    PutLittleWord(entry, 4, 10);
    entry[8] = char(0x00);
    entry[9] = char(0x30);
    table += entry;
  }
  const std::string image = Image(code, table);
  RelocationTable relocations;
  RecordedOutput output(image);
  relocations.Read(output);
  const std::size_t start = kCodeAddress + code.size();
  ASSERT_TRUE(relocations.Holds(start));
  for (std::size_t list = start; list < image.size(); list += 10)
    EXPECT_EQ(relocations.Expect(std::uint32_t(list + 8), output), 0u);  // no address found
  EXPECT_LT(output.reads, 65536 + kLists * 100) << output.reads;
}

// An x64 program: headers, code, then the exception table (its address
// and size also in the fourth data directory), one record per function of
// the code: where it starts and ends, in order, and where its unwind data
// is, in order after the table.
std::string X64Image(unsigned seed) {
  constexpr std::uint32_t kFunctions = 600;
  constexpr std::uint32_t kCodeSize = 0x10000;
  constexpr std::uint32_t kTableSize = 12 * kFunctions;
  constexpr std::uint32_t kTableAddress = kCodeAddress + kCodeSize;
  const std::string header = ProgramHeader(true, kCodeSize, kTableSize, 3);
  std::mt19937 random(seed);
  std::string code(kCodeSize, '\0');
  for (char& c : code) c = char(random() % 0x3F);
  std::string table(kTableSize, '\0');
  std::uint32_t start = kCodeAddress, unwind = kTableAddress + kTableSize;
  for (std::uint32_t f = 0; f < kFunctions; ++f) {
    const std::uint32_t end = start + 8 + random() % 3000;
    PutLittleWord(table, 12 * f, start);
    PutLittleWord(table, 12 * f + 4, end);
    PutLittleWord(table, 12 * f + 8, unwind);
    start = (end + 15) & ~15u;
    unwind += 8 + 4 * (random() % 4);
  }
  return header + code + table;
}

// A new version whose functions all moved: its exception table is new, and
// each of its fields is coded as its difference from the field it follows
// (the end of the function before, this one's start, the unwind data of the
// one before). Without the table in the header, the same bytes cost more.
TEST(ExceptionTableTest, NewTableRoundTripsAndCostsLessThanWhereTheHeaderHasNone) {
  const std::string oldImage = X64Image(1), newImage = X64Image(2);
  std::string oldOther = oldImage, newOther = newImage;
  PutLittleWord(oldOther, kOptional + 112 + 3 * 8, 0);
  PutLittleWord(newOther, kOptional + 112 + 3 * 8, 0);
  // Half a byte or more of each record's (600).
  test::ExpectPatchSaves({oldImage, newImage}, {oldOther, newOther}, 300);
}

// Header values no program has: the table is then nowhere, or where the
// values say within bounds, and its forecasts read only bytes before them.
TEST(ExceptionTableTest, HostileHeadersStayBounded) {
  const std::string program = X64Image(3);
  const std::size_t table = kCodeAddress + 0x10000;
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    bool found;
  };
  const Case cases[] = {
      {"a 32-bit machine", 0x80 + 4, 0x14C | 2u << 16, false},
      {"a table outside every section", kOptional + 112 + 3 * 8, 0xFFFFFF00, false},
      {"a table size past its section", kOptional + 112 + 3 * 8 + 4, 0xFFFFFFFF, true},
      {"a section at the end of the offsets", kOptional + 0xF0 + 40 + 20, 0xFFFFFFF0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image = program;
    PutLittleWord(image, c.at, c.value);
    RelocationTable tables;
    RecordedOutput output(image);
    tables.Read(output);
    EXPECT_EQ(tables.ExceptionOffset(table) != RelocationTable::kNoException, c.found);
    EXPECT_EQ(tables.ExceptionOffset(image.size() + 0x10000), RelocationTable::kNoException);
    for (std::size_t at = table; at < image.size(); ++at) {
      const std::uint32_t offset = tables.ExceptionOffset(at);
      if (offset == RelocationTable::kNoException) continue;
      tables.ExceptionNeighbour(offset, output);
      EXPECT_LT(output.furthest, at);
    }
    EXPECT_EQ(ApplyPatch(program, CreateDelta(program, image)), image);
  }
}

}  // namespace
}  // namespace mw::delta
