/*
 * Tests reading the fixed version block from PE images and comparing it with a typed base version.
 * Images come from a test corpus or are built by MakePeImage. A built image with one byte damaged,
 * or cut short, must give no version. Two wrapper classes are checked as well. One raises CError,
 * with its own number, for each misuse. The other reports a missing or unversioned file by
 * returning false or empty text, and its Compare raises.
 */
#include "core/common/file_version.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/common/error.h"
#include "platform/file_system.h"
#include "support/corpus.h"
#include "support/pe_image.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

using test::CorpusPath;
using test::MakePeImage;
using test::PeImageLayout;

// Packs four 16-bit parts into two 32-bit words with the first part in the high half. For example,
// Version(6, 0, 81, 76) gives 0x00060000 and 0x0051004C, and the same pair is used for both the
// file and the product version.
FixedVersionInfo Version(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  return {static_cast<std::uint32_t>(a) << 16 | b, static_cast<std::uint32_t>(c) << 16 | d,
          static_cast<std::uint32_t>(a) << 16 | b, static_cast<std::uint32_t>(c) << 16 | d};
}

// Writes the file in binary mode so the bytes land unchanged. The stream is a temporary, so the
// file is closed before the path is returned.
std::string WriteFile(const test::TempDir& dir, const std::string& name, const std::string& data) {
  const std::string path = dir.File(name);
  std::ofstream(path, std::ios::binary) << data;
  return path;
}

// Versioned binaries of both widths read their versions. Binaries without a version resource, and
// files that are not images at all, read as absent.
TEST(PeVersionTest, CorpusBinaries) {
  struct Case {
    const char* file;
    const char* fileVersion;  // "" when the file has no version resource
    const char* productVersion;
  };
  const Case cases[] = {
      {"7za-ia32\\old\\7za.exe", "19.0.0.0", "19.0.0.0"},
      {"7za-ia32\\new\\7za.exe", "21.7.0.0", "21.7.0.0"},
      {"7za-x64\\old\\7za.exe", "19.0.0.0", "19.0.0.0"},
      {"7za-x64\\new\\7za.exe", "21.7.0.0", "21.7.0.0"},
      {"tree-nodepty\\old\\prebuilds\\win32-x64\\conpty\\conpty.dll", "1.23.2510.8001",
       "1.23.2510.8001"},
      {"tree-nodepty\\new\\prebuilds\\win32-x64\\conpty\\OpenConsole.exe", "1.25.2603.3002",
       "1.25.2603.3002"},
      {"tree-nodepty\\new\\prebuilds\\win32-arm64\\conpty\\conpty.dll", "1.25.2603.3002",
       "1.25.2603.3002"},
      {"conpty-node-x64\\new\\conpty.node", "", ""},
      {"rollup-ia32-minor\\old\\rollup.win32-ia32-msvc.node", "", ""},
      {"esbuild-x64\\new\\esbuild.exe", "", ""},
      {"tree-nodepty\\new\\package.json", "", ""},
      {"tree-nodepty\\new\\prebuilds\\win32-x64\\conpty.pdb", "", ""},
  };
  for (const auto& c : cases) {
    const std::string path = CorpusPath(c.file);
    ASSERT_TRUE(platform::FileExists(path)) << path;
    const auto info = ReadFileFixedVersionInfo(path);
    // An empty expected string marks a file with no version, so presence is compared with whether
    // that string is empty.
    ASSERT_EQ(info.has_value(), *c.fileVersion != '\0') << c.file;
    if (!info) continue;
    EXPECT_EQ(JoinVersion(FileVersionParts(*info)), c.fileVersion) << c.file;
    EXPECT_EQ(JoinVersion(ProductVersionParts(*info)), c.productVersion) << c.file;
  }
}

TEST(PeVersionTest, MadeImagesOfBothWidths) {
  // Each layout is built in both the 32-bit and the PE32+ widths.
  for (bool wide : {false, true}) {
    PeImageLayout layout;
    layout.pe32Plus = wide;
    layout.fileVersionMS = 6u << 16 | 0;
    layout.fileVersionLS = 81u << 16 | 76;
    // Parts as high as 40000 and 65535 must be printed as unsigned 16-bit numbers.
    layout.productVersionMS = 40000u << 16 | 1;
    layout.productVersionLS = 65535u << 16 | 2;
    const auto info = ReadFixedVersionInfo(MakePeImage(layout));
    ASSERT_TRUE(info) << wide;
    EXPECT_EQ(JoinVersion(FileVersionParts(*info)), "6.0.81.76");
    EXPECT_EQ(JoinVersion(ProductVersionParts(*info)), "40000.1.65535.2");
  }
}

TEST(PeVersionTest, DamagedOrForeignImagesHaveNoVersion) {
  PeImageLayout unnamed;
  unnamed.resourceName = 2;
  PeImageLayout iconsOnly;
  iconsOnly.withVersionResource = false;
  // The default image does read, so each refusal after it comes from the one change made.
  ASSERT_TRUE(ReadFixedVersionInfo(MakePeImage({})));
  EXPECT_FALSE(ReadFixedVersionInfo(MakePeImage(unnamed)));
  EXPECT_FALSE(ReadFixedVersionInfo(MakePeImage(iconsOnly)));

  struct Damage {
    const char* what;
    std::size_t at;
    char value;
  };
  // Each damage overwrites one byte at an offset taken from the helper's layout constants, and
  // "what" names the field that is hit.
  const Damage damages[] = {
      {"DOS signature", 0, 'X'},
      {"PE header pointer far away", 0x3F, 0x7F},
      {"PE signature", test::kPeHeaderOffset + 1, 'X'},
      {"optional header magic", test::kPeHeaderOffset + 24, 0x0C},
      {"directory count", test::kPeHeaderOffset + 24 + 92, 1},
      {"section count huge", test::kPeHeaderOffset + 7, 0x7F},
      {"root entry count huge", test::kResourceSectionOffset + 15, 0x7F},
      {"type subdirectory beyond the file", test::kResourceSectionOffset + 22, 0x7F},
      {"language entry is a directory", test::kResourceSectionOffset + 0x30 + 23, char(0x80)},
      {"data address beyond the section", test::kResourceSectionOffset + 0x4A, 0x7F},
      {"data size too small", test::kResourceSectionOffset + 0x4C, 8},
      {"block key", test::kVersionBlockOffset + 6, 'W'},
      {"fixed info signature", test::kVersionBlockOffset + 40, 0},
  };
  const std::string good = MakePeImage({});
  for (const auto& damage : damages) {
    // Each case starts from a fresh copy of the good image, so only one byte differs.
    std::string image = good;
    image[damage.at] = damage.value;
    EXPECT_FALSE(ReadFixedVersionInfo(image)) << damage.what;
  }
  // Every truncation of the image, down to nothing.
  for (std::size_t size = 0; size < good.size() - 4; ++size) {
    EXPECT_FALSE(ReadFixedVersionInfo(std::string_view(good).substr(0, size))) << size;
  }
}

// Missing parts read as 0. Parts that are not numbers, are negative, or overflow also read as 0.
// Spaces around numbers are accepted. A fourth part may exceed 16 bits, as 99999 shows.
TEST(PeVersionTest, BaseVersionParsing) {
  struct Case {
    const char* text;
    std::array<std::int64_t, 4> parts;
  };
  const Case cases[] = {
      {"1.02", {1, 2, 0, 0}},   {"6.00.8168.0", {6, 0, 8168, 0}},
      {"6", {6, 0, 0, 0}},      {"1.2.3.4.5", {1, 2, 3, 0}},
      {"1.x.3", {1, 0, 3, 0}},  {"", {0, 0, 0, 0}},
      {"...", {0, 0, 0, 0}},    {"40000.1.2.3", {40000, 1, 2, 3}},
      {" 7 . 8", {7, 8, 0, 0}}, {"1.2.3.99999", {1, 2, 3, 99999}},
      {"-1.2", {0, 2, 0, 0}},   {"99999999999999999999", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseBaseVersion(c.text), c.parts) << c.text;
}

TEST(PeVersionTest, CompareByBothRules) {
  struct Case {
    FixedVersionInfo info;
    const char* base;
    std::int32_t type;
    VersionCompareResult expected;
  };
  const Case cases[] = {
      {Version(6, 0, 81, 76), "6.0.81.76", kCompareFileVersion, kVersionEqual},
      {Version(6, 0, 81, 75), "6.0.81.76", kCompareFileVersion, kVersionOlder},
      {Version(6, 1, 0, 0), "6.0.81.76", kCompareFileVersion, kVersionNewer},
      {Version(6, 0, 0, 0), "6", kCompareFileVersion, kVersionEqual},
      {Version(6, 0, 0, 1), "6", kCompareFileVersion, kVersionNewer},
      {Version(40000, 0, 0, 0), "39999.9", kCompareFileVersion, kVersionNewer},
      {Version(40000, 0, 0, 0), "40000", kCompareFileVersion, kVersionEqual},
      {Version(5, 9, 9, 9), "6", kCompareFileVersion, kVersionOlder},
      // Product rule: third and fourth written together against the base's third.
      {Version(6, 0, 81, 76), "6.0.8176", kCompareProductVersion, kVersionEqual},
      {Version(6, 0, 81, 76), "6.0.8176.999", kCompareProductVersion, kVersionEqual},
      {Version(6, 0, 81, 76), "6.0.8177", kCompareProductVersion, kVersionOlder},
      {Version(6, 0, 81, 76), "6.0.81.76", kCompareProductVersion, kVersionNewer},
      {Version(6, 0, 0, 0), "6.0.0", kCompareProductVersion, kVersionEqual},
      {Version(6, 0, 0, 5), "6.0.5", kCompareProductVersion, kVersionEqual},
      {Version(5, 99, 99, 99), "6", kCompareProductVersion, kVersionOlder},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareWithBase(c.info, c.base, c.type), c.expected) << c.base << " " << c.type;
  }
}

// Passes only if operation raises a CError whose number matches ObjectError(number) and whose
// source and description match too. A normal return is recorded as a failure.
void ExpectError(const std::function<void()>& operation, std::uint32_t number,
                 const std::string& source, const std::string& text) {
  try {
    operation();
    ADD_FAILURE() << "no error for " << text;
  } catch (const CError& error) {
    EXPECT_EQ(error.Number(), ObjectError(number)) << text;
    EXPECT_EQ(error.Source(), source) << text;
    EXPECT_EQ(error.Description(), text);
  }
}

TEST(FileVersionTest, BuilderVariantReadsComparesAndFails) {
  test::TempDir dir;
  PeImageLayout layout;
  layout.fileVersionMS = 6u << 16;
  layout.fileVersionLS = 81u << 16 | 76;
  layout.productVersionMS = 6u << 16;
  layout.productVersionLS = 81u << 16 | 76;
  const std::string versioned = WriteFile(dir, "v.dll", MakePeImage(layout));
  const std::string plain = WriteFile(dir, "plain.txt", "no version here");
  // The expected error source is the program name followed by ".CFileVersion".
  const std::string source = ProgramName() + ".CFileVersion";

  // Before Init, reading a version and calling Compare raise different numbers.
  CFileVersion version;
  ExpectError([&] { (void)version.FileVersion(); }, 17501, source,
              "Object not properly initialized. Set the FileName property first");
  ExpectError([&] { (void)version.Compare("1", 0); }, 17503, source,
              "Data was not set, use ExtractVersionInfo method to set it.");
  ExpectError([&] { version.Init(dir.File("missing.dll")); }, 17502, source, "File not found");

  version.Init(versioned);
  EXPECT_EQ(version.FileName(), versioned);
  EXPECT_EQ(version.FileVersion(), "6.0.81.76");
  EXPECT_EQ(version.ProductVersion(), "6.0.81.76");
  EXPECT_EQ(version.Compare("6.0.81.76", 0), kVersionEqual);
  EXPECT_EQ(version.Compare("6.0.8176", 1), kVersionEqual);
  // With data present, an empty base is refused, and so is a compare type other than 0 or 1.
  ExpectError([&] { (void)version.Compare("", 0); }, 17501, source,
              "Empty base version in comparison.");
  ExpectError([&] { (void)version.Compare("1", 2); }, 17504, source, "Invalid compare type");

  version.Init(plain);
  ExpectError([&] { (void)version.ProductVersion(); }, 17503, source,
              "Version information not found");
  // Data is checked before the base and the type.
  ExpectError([&] { (void)version.Compare("", 7); }, 17503, source,
              "Data was not set, use ExtractVersionInfo method to set it.");
}

TEST(FileVersionTest, DiagnosticsVariantAnswersAndFails) {
  test::TempDir dir;
  PeImageLayout layout;
  layout.fileVersionMS = 1u << 16 | 2;
  layout.fileVersionLS = 3u << 16 | 4;
  layout.productVersionMS = 5u << 16 | 6;
  layout.productVersionLS = 7u << 16 | 8;
  const std::string versioned = WriteFile(dir, "v.exe", MakePeImage(layout));
  // A file of 300 'M' bytes that is not an image.
  const std::string plain = WriteFile(dir, "plain.exe", std::string(300, 'M'));

  diag::CFileVersion version;
  // This variant returns empty text instead of raising when nothing has been read.
  EXPECT_EQ(version.FileVersion(), "");
  EXPECT_FALSE(version.ExtractInfo(dir.File("missing.exe")));
  ExpectError([&] { (void)version.Compare("1", 0); }, 15003, "",
              "Data was not set, use ExtractVersionInfo method to set it.");

  EXPECT_TRUE(version.ExtractInfo(versioned));
  EXPECT_EQ(version.FileVersion(), "1.2.3.4");
  EXPECT_EQ(version.ProductVersion(), "5.6.7.8");
  // Without an argument, the last file name given is read again.
  EXPECT_TRUE(version.ExtractInfo());  // the stored name again
  EXPECT_EQ(version.FileName(), versioned);
  EXPECT_EQ(version.Compare("1.2.3.5", 0), kVersionOlder);
  // With the product rule, 7 and 8 join into 78, which matches the base's third part.
  EXPECT_EQ(version.Compare("5.6.78", 1), kVersionEqual);
  ExpectError([&] { (void)version.Compare("", 0); }, 15002, "",
              "Empty base version in comparison.");
  ExpectError([&] { (void)version.Compare("1", -1); }, 15001, "",
              "The CompareType value is not in the accepted range.");

  // A failed extract clears the earlier data, so both versions read empty and Compare fails again.
  EXPECT_FALSE(version.ExtractInfo(plain));
  EXPECT_EQ(version.FileVersion(), "");
  EXPECT_EQ(version.ProductVersion(), "");
  ExpectError([&] { (void)version.Compare("1", 0); }, 15003, "",
              "Data was not set, use ExtractVersionInfo method to set it.");
}

}  // namespace
}  // namespace mw
