// Patchers signed after the build: a signing tool pads the file to an 8-byte
// boundary, appends a certificate table and names it in the PE header's
// security entry. The reader takes the data's end from there and checks the
// same bytes as in an unsigned patcher.
#include <gtest/gtest.h>

#include <functional>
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

// Writes value as four little-endian bytes over bytes[at] to bytes[at + 3], in place. The string
// must already be that long, because PE header fields and certificate headers are overwritten
// here, never appended.
void PutLong(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The offset of the security entry of MakePeImage's optional header.
std::size_t SecurityEntry(bool pe32Plus) {
  // The 24 skips the four-byte PE signature and the 20-byte file header. The data directories
  // start 96 bytes into a PE32 optional header and 112 bytes into a PE32+ one. The security entry
  // is directory 4, and each entry is 8 bytes (offset, then size).
  return test::kPeHeaderOffset + 24 + (pe32Plus ? 112 : 96) + 4 * 8;
}

// Keeps the runtime apart from the whole patcher, so tests know where the appended patch data
// begins inside unsignedBytes.
struct Built {
  std::string runtime;
  std::string unsignedBytes;
};

// A runtime and its patcher with an add item of 300 bytes, by the writer.
Built BuildPatcher(bool pe32Plus) {
  Built built;
  test::PeImageLayout layout;
  layout.pe32Plus = pe32Plus;
  built.runtime = test::MakePeImage(layout);
  test::TempDir dir;
  std::string data;
  // Truncating i * 7 to a char gives 300 bytes of varying content, so an item read at a wrong
  // offset shows different bytes.
  for (int i = 0; i < 300; ++i) data.push_back(char(i * 7));
  platform::WriteWholeFile(dir.File("runtime.exe"), built.runtime);
  platform::WriteWholeFile(dir.File("data.bin"), data);
  CPatchSet set;
  set.ApplicationName = "Signed tool";
  auto add = std::make_shared<CPatchItem>();
  add->Name = "tool.exe";
  add->Path = "{app}";
  add->PatchAction = kActionAdd;
  set.Items.Add(add, ItemKey(add->Path, add->Name));
  WritePatcherFile(dir.File("runtime.exe"), set, {dir.File("data.bin")}, dir.File("p.exe"));
  built.unsignedBytes = *platform::ReadWholeFile(dir.File("p.exe"));
  return built;
}

// What a signing tool does to the file: `padding` zero bytes, a certificate
// table of `tableSize` bytes, the security entry pointing at it.
std::string Sign(std::string bytes, bool pe32Plus, std::size_t padding,
                 std::size_t tableSize = 72) {
  bytes.append(padding, '\0');
  // The table starts right after the padding; this offset is what the security entry names.
  const std::size_t table = bytes.size();
  std::string certificate(tableSize, 'c');
  PutLong(certificate, 0, std::uint32_t(tableSize));
  certificate[4] = 0x00;  // revision 2.0
  certificate[5] = 0x02;
  certificate[6] = 0x02;  // PKCS#7 signed data
  certificate[7] = 0x00;
  bytes += certificate;
  // The security entry holds the table's file offset, then its size; the reader finds the table's
  // start and end from these two longs.
  PutLong(bytes, SecurityEntry(pe32Plus), std::uint32_t(table));
  PutLong(bytes, SecurityEntry(pe32Plus) + 4, std::uint32_t(tableSize));
  return bytes;
}

// For a size of 1005: 1005 % 8 is 5, and 8 - 5 gives 3. For a size of 1000: 8 - 0 is 8, and the
// outer % 8 turns that into 0, so an aligned size gets no padding.
std::size_t AlignmentPadding(std::size_t size) { return (8 - size % 8) % 8; }

// The failure reading the bytes raises; 0 when they read.
std::int32_t ImageFailure(const std::string& bytes) {
  // Every refused read must also carry a non-empty description. The returned number lets
  // table-driven tests compare it with PatcherErrorNumber.
  delta::MemorySource source(bytes);
  try {
    ReadPatcherImage(source);
  } catch (const CError& error) {
    EXPECT_FALSE(error.Description().empty());
    return error.Number();
  }
  return 0;
}

TEST(PatcherSignedReaderTest, ASignedPatcherReadsAsTheUnsignedOne) {
  for (const bool pe32Plus : {false, true}) {
    const Built built = BuildPatcher(pe32Plus);
    delta::MemorySource plain(built.unsignedBytes);
    const PatcherData before = ReadPatcherImage(plain);
    // Each padding below the alignment must read, and each must keep the runtime size, checksum
    // and item offsets of the unsigned read.
    for (std::size_t padding = 0; padding < kCertificateAlignment; ++padding) {
      const std::string signedBytes = Sign(built.unsignedBytes, pe32Plus, padding);
      delta::MemorySource source(signedBytes);
      const PatcherData after = ReadPatcherImage(source);
      EXPECT_EQ(after.runtimeSize, built.runtime.size());
      EXPECT_EQ(after.checksum, before.checksum);
      EXPECT_EQ(after.header.ApplicationName, "Signed tool");
      ASSERT_EQ(after.items.size(), 1u);
      EXPECT_EQ(after.items[0].dataOffset, before.items[0].dataOffset);
      EXPECT_EQ(after.items[0].dataSize, 300u);
    }
  }
}

TEST(PatcherSignedReaderTest, TheSecurityEntryIsFoundInBothHeaderKinds) {
  for (const bool pe32Plus : {false, true}) {
    const Built built = BuildPatcher(pe32Plus);
    const std::string signedBytes = Sign(built.unsignedBytes, pe32Plus, 3, 96);
    const auto table = PeCertificateTableOf([&](std::uint64_t at, void* to, std::size_t size) {
      // Written as size > total - at rather than at + size > total, so a large at cannot overflow.
      // A read past the end returns false, as a short file would.
      if (at > signedBytes.size() || size > signedBytes.size() - at) return false;
      signedBytes.copy(static_cast<char*>(to), size, at);
      return true;
    });
    ASSERT_TRUE(table.has_value()) << pe32Plus;
    // The table starts after the unsigned bytes plus the 3 padding bytes passed to Sign.
    EXPECT_EQ(table->offset, built.unsignedBytes.size() + 3);
    EXPECT_EQ(table->size, 96u);
    // The unsigned bytes have no table named in their security entry, so nothing is found.
    EXPECT_FALSE(PeCertificateTableOf([&](std::uint64_t at, void* to, std::size_t size) {
                   if (at > built.unsignedBytes.size() || size > built.unsignedBytes.size() - at)
                     return false;
                   built.unsignedBytes.copy(static_cast<char*>(to), size, at);
                   return true;
                 }).has_value());
  }
}

TEST(PatcherSignedReaderTest, DataChangedAfterSigningIsRefused) {
  const Built built = BuildPatcher(false);
  const std::size_t padding = AlignmentPadding(built.unsignedBytes.size());
  const std::string signedBytes = Sign(built.unsignedBytes, false, padding);
  ASSERT_EQ(ImageFailure(signedBytes), 0);
  // Flips the lowest bit of each byte from the runtime's end to the unsigned data's end, covering
  // the checksum, header, records and item data. The padding and certificate table lie outside
  // this range.
  for (std::size_t at = built.runtime.size(); at < built.unsignedBytes.size(); ++at) {
    std::string changed = signedBytes;
    changed[at] = char(changed[at] ^ 0x01);
    EXPECT_NE(ImageFailure(changed), 0) << "byte " << at;
  }
}

struct SignedCase {
  const char* name;
  std::function<std::string(const Built&)> make;
  PatcherFailure expected;
};

TEST(PatcherSignedReaderTest, WhatASigningToolDoesNotWriteIsRefused) {
  const Built built = BuildPatcher(false);
  // The runtime size is captured by the case that points the table into the runtime.
  const std::size_t s = built.runtime.size();
  // Eight bytes of padding are more than alignment ever needs. Signing unsignedBytes + "x" puts a
  // non-zero byte where zero padding would be. Each of these is refused as trailing bytes, because
  // the data's end cannot be taken from the table.
  const std::vector<SignedCase> cases = {
      {"bytes after the certificate table",
       [](const Built& b) { return Sign(b.unsignedBytes, false, 0) + "more"; },
       PatcherFailure::kTrailingBytes},
      {"eight bytes of padding", [](const Built& b) { return Sign(b.unsignedBytes, false, 8); },
       PatcherFailure::kTrailingBytes},
      {"padding that is not zero",
       [](const Built& b) { return Sign(b.unsignedBytes + "x", false, 2); },
       PatcherFailure::kTrailingBytes},
      {"a table that runs past the end",
       [](const Built& b) {
         std::string bytes = Sign(b.unsignedBytes, false, 0);
         // A size of 4096 is larger than the 72-byte table written by Sign, so the named table
         // runs past the file's end.
         PutLong(bytes, SecurityEntry(false) + 4, 4096);
         return bytes;
       },
       PatcherFailure::kTrailingBytes},
      {"a table inside the runtime",
       [s](const Built& b) {
         std::string bytes = b.unsignedBytes;
         // The table is named as starting 16 bytes before the runtime's end and as reaching the
         // file's end, so it overlaps the runtime.
         PutLong(bytes, SecurityEntry(false), std::uint32_t(s - 16));
         PutLong(bytes, SecurityEntry(false) + 4, std::uint32_t(bytes.size() - (s - 16)));
         return bytes;
       },
       PatcherFailure::kTrailingBytes},
      {"a signed runtime without data", [](const Built& b) { return Sign(b.runtime, false, 0); },
       PatcherFailure::kNoPatchData},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImageFailure(c.make(built)), PatcherErrorNumber(c.expected)) << c.name;
  }
}

TEST(PatcherSignedReaderTest, ASignedPatcherFileIsReadFromDisk) {
  const Built built = BuildPatcher(false);
  test::TempDir dir;
  ASSERT_TRUE(
      platform::WriteWholeFile(dir.File("signed.exe"), Sign(built.unsignedBytes, false, 5)));
  const PatcherData data = ReadPatcherFile(dir.File("signed.exe"));
  EXPECT_EQ(data.items.size(), 1u);
  // Four bytes after the certificate table mean the file no longer ends where the table ends.
  ASSERT_TRUE(platform::AppendToFile(dir.File("signed.exe"), "tail"));
  try {
    ReadPatcherFile(dir.File("signed.exe"));
    ADD_FAILURE() << "read a patcher with bytes after its signature";
  } catch (const CError& error) {
    EXPECT_EQ(error.Number(), PatcherErrorNumber(PatcherFailure::kTrailingBytes));
  }
}

}  // namespace
}  // namespace mw
