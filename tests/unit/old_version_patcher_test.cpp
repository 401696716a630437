// Patchers for several old versions: the build's plan of differences and
// its refusals, the versions record as written and read, and the refusal of
// records that lie.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/delta/common/crc32.h"
#include "core/engine/old_version_files.h"
#include "core/engine/patcher_reader.h"
#include "core/engine/patcher_writer.h"
#include "platform/file_system.h"
#include "support/demo_update.h"
#include "support/pe_image.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Writes value as four little-endian bytes starting at at, replacing what was there: 0x01020304
// becomes 04 03 02 01. The caller keeps at + 3 inside bytes.
void PutLong(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Three old versions and the new one of two files: app.exe differs in each
// (1.0 and 1.1 alike), lib.dll is the new one in 1.1 and missing in 1.2.
class OldVersionPatcherTest : public ::testing::Test {
 protected:
  // app.exe of 1.0 and 1.1 hold the same bytes, lib.dll of 1.1 equals the new one, and 1.2 has no
  // lib.dll. The extra version names are set in the same order as the extra old filenames that
  // AddUpdate stores, so position n of one belongs to position n of the other.
  void SetUp() override {
    ASSERT_TRUE(test::WriteFileTree(dir_.File("v"), {{"1.0\\app.exe", "app one"},
                                                     {"1.1\\app.exe", "app one"},
                                                     {"1.2\\app.exe", "app two"},
                                                     {"1.0\\lib.dll", "lib old"},
                                                     {"1.1\\lib.dll", "lib new"},
                                                     {"2.0\\app.exe", "app three"},
                                                     {"2.0\\lib.dll", "lib new"}}));
    set_.OldVersionName = "1.0";
    set_.ExtraOldVersionNames = {"1.1", "1.2"};
    set_.NewVersionName = "2.0";
    AddUpdate("app.exe", {File("1.0", "app.exe"), File("1.1", "app.exe"), File("1.2", "app.exe")});
    AddUpdate("lib.dll", {File("1.0", "lib.dll"), File("1.1", "lib.dll"), ""});
  }

  // Paths go through FromNativePath here and in AddUpdate, so expected file lists compare equal to
  // the filenames the set holds.
  std::string File(const std::string& version, const std::string& name) const {
    return platform::FromNativePath(dir_.File("v/" + version + "/" + name));
  }

  // The first old file becomes the item's main old filename and the rest fill ExtraOldFilenames,
  // one per extra old version. An empty string stands for a version without the file. oldFiles
  // must not be empty.
  void AddUpdate(const std::string& name, const std::vector<std::string>& oldFiles) {
    test::AddItem(set_, kActionUpdate, "{app}", name, oldFiles[0], File("2.0", name));
    set_.Items.Item(ItemKey("{app}", name))
        ->ExtraOldFilenames.assign(oldFiles.begin() + 1, oldFiles.end());
  }

  CPatchItem& Item(const std::string& name) { return *set_.Items.Item(ItemKey("{app}", name)); }

  std::string Patcher() {
    EXPECT_TRUE(platform::CreateFolders(dir_.File("work")));
    test::WriteTestPatcher(set_, dir_.File("work"), dir_.File("patcher.exe"));
    return *platform::ReadWholeFile(dir_.File("patcher.exe"));
  }

  test::TempDir dir_;
  CPatchSet set_;
};

TEST_F(OldVersionPatcherTest, IdenticalOldFilesShareADifferenceAndTheNewFileNeedsNone) {
  // 3 is the number of old versions. app.exe of 1.0 and 1.1 are identical, so both point at
  // difference 0 and only two distinct old files remain; 1.2 gets difference 1.
  const VersionDifferencePlan app = PlanVersionDifferences(Item("app.exe"), 3);
  EXPECT_EQ(app.oldFiles,
            (std::vector<std::string>{File("1.0", "app.exe"), File("1.2", "app.exe")}));
  EXPECT_EQ(app.versionDifference, (std::vector<std::int32_t>{0, 0, 1}));
  // 1.1 has the new file; 1.2 lacks it and is served from an empty file.
  const VersionDifferencePlan lib = PlanVersionDifferences(Item("lib.dll"), 3);
  EXPECT_EQ(lib.oldFiles, (std::vector<std::string>{File("1.0", "lib.dll"), ""}));
  // -1 marks 1.1, which already holds the new lib.dll and needs no difference. The empty old file
  // of 1.2 still gets a difference of its own, index 1.
  EXPECT_EQ(lib.versionDifference, (std::vector<std::int32_t>{0, -1, 1}));
}

// change edits a copy of the fixture's set and is given a maker of version file paths. An empty
// expected list means the set must raise no problem at all.
struct ProblemCase {
  const char* name;
  std::function<void(CPatchSet&, const std::function<std::string(const char*, const char*)>&)>
      change;
  std::vector<std::string> expected;  // a piece of each line, in order
};

TEST_F(OldVersionPatcherTest, TheBuildRefusesWhatWouldMakeAWrongPatcherNamingIt) {
  // Versions in the messages count from 1 with the main old version first, so index 1 of
  // ExtraOldVersionNames is version 3. " 1.0 " there is reported as '1.0', so names are compared
  // without their surrounding spaces.
  const ProblemCase cases[] = {
      {"a sound set", [](CPatchSet&, auto&) {}, {}},
      {"one old version: never a problem",
       [](CPatchSet& set, auto&) {
         set.ExtraOldVersionNames.clear();
         for (const auto& item : set.Items) item->ExtraOldFilenames.clear();
       },
       {}},
      {"two versions named alike",
       [](CPatchSet& set, auto&) { set.ExtraOldVersionNames[1] = " 1.0 "; },
       {"the old versions 1 and 3 have the same name '1.0'"}},
      {"an old file missing on disk",
       [](CPatchSet& set, auto& file) {
         // Index 1 of the extras is version 1.2. The expected text is split around the path, so
         // only the message's start and its tail after the folder part are checked.
         set.Items.Item(ItemKey("{app}", "app.exe"))->ExtraOldFilenames[1] =
             file("1.2", "gone.exe");
       },
       {"the old file '" + std::string() + "",
        "gone.exe' of version '1.2' for patch item "
        "'{app}\\app.exe' does not exist."}},
      {"the new file in every version",
       [](CPatchSet& set, auto& file) {
         auto& item = *set.Items.Item(ItemKey("{app}", "lib.dll"));
         item.OldFilename = file("1.1", "lib.dll");
         // All three old files now hold "lib new", the same bytes as 2.0's lib.dll, so no version
         // would need a difference.
         item.ExtraOldFilenames = {file("1.1", "lib.dll"), file("2.0", "lib.dll")};
       },
       {"the patch item '{app}\\lib.dll' has the new file already in every old version"}},
      {"old files for fewer versions than the set has",
       [](CPatchSet& set, auto&) {
         // Leaves the main old file and one extra, two in all, against three versions.
         set.Items.Item(ItemKey("{app}", "lib.dll"))->ExtraOldFilenames.pop_back();
       },
       {"the patch item '{app}\\lib.dll' names old files for 2 old versions; the patch set has "
        "3."}},
  };
  const auto file = [&](const char* version, const char* name) { return File(version, name); };
  for (const ProblemCase& c : cases) {
    CPatchSet set;
    set.OldVersionName = set_.OldVersionName;
    set.ExtraOldVersionNames = set_.ExtraOldVersionNames;
    for (const auto& item : set_.Items) {
      // make_shared copies each item, so a case's change never reaches set_ and every case starts
      // from SetUp's state.
      set.Items.Add(std::make_shared<CPatchItem>(*item), ItemKey(item->Path, item->Name));
    }
    c.change(set, file);
    const std::vector<std::string> problems = OldVersionProblems(set);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    if (c.expected.empty()) {
      EXPECT_TRUE(problems.empty()) << c.name << "\n" << all;
      continue;
    }
    // A bad case must yield exactly one problem. Each expected piece is looked up in all the
    // messages joined by newlines.
    EXPECT_EQ(problems.size(), 1u) << c.name << "\n" << all;
    for (const std::string& piece : c.expected) {
      EXPECT_NE(all.find(piece), std::string::npos) << c.name << ": " << piece << "\n" << all;
    }
  }
}

TEST_F(OldVersionPatcherTest, TheVersionsRecordIsReadAsWritten) {
  const std::string bytes = Patcher();
  // The patcher begins with the runtime image, so its size is the offset of the patcher data. A
  // four-byte checksum comes first there, and the format marker follows it.
  const std::size_t runtime = test::MakePeImage({}).size();
  EXPECT_EQ(bytes.substr(runtime + 4, 6), "%PSH4%");
  delta::MemorySource source(bytes);
  const PatcherData data = ReadPatcherData(source, runtime);
  EXPECT_EQ(data.header.OldVersionName, "1.0");
  EXPECT_EQ(data.header.ExtraOldVersionNames, (std::vector<std::string>{"1.1", "1.2"}));
  EXPECT_EQ(OldVersionsText(data.header), "1.0 / 1.1 / 1.2");
  ASSERT_EQ(data.items.size(), 2u);
  struct Expected {
    std::vector<std::int32_t> versionDifference;
    std::size_t differences;
  };
  // lib.dll has two differences even though 1.1 needs none: one from 1.0's old file and one from
  // the empty file of 1.2.
  const Expected expected[] = {{{0, 0, 1}, 2}, {{0, -1, 1}, 2}};
  for (std::size_t i = 0; i < 2; ++i) {
    const PatcherItemRecord& item = data.items[i];
    EXPECT_EQ(item.dataKind, kDataVersions) << i;
    EXPECT_EQ(item.differenceCount, expected[i].differences) << i;
    const VersionTable table = ReadVersionTable(source, item, 3);
    EXPECT_EQ(table.versionDifference, expected[i].versionDifference) << i;
    ASSERT_EQ(table.differences.size(), expected[i].differences) << i;
    // The differences follow the table and end the item's data.
    EXPECT_EQ(table.differences[0].offset, item.dataOffset + 4 * (1 + 3 + 2)) << i;
    EXPECT_EQ(table.differences[1].offset, table.differences[0].offset + table.differences[0].size);
    // The differences lie back to back, and the second one ends exactly where the item's data
    // ends.
    EXPECT_EQ(table.differences[1].offset + table.differences[1].size,
              item.dataOffset + item.dataSize);
    EXPECT_EQ(bytes.substr(table.differences[1].offset, 4), "MWdp") << i;
  }

  // A set of one old version keeps format 3.
  set_.ExtraOldVersionNames.clear();
  // The version names and every item's extra filenames are cleared together, so the items' counts
  // still match the set's.
  for (const auto& item : set_.Items) item->ExtraOldFilenames.clear();
  const std::string single = Patcher();
  EXPECT_EQ(single.substr(runtime + 4, 6), "%PSH3%");
  delta::MemorySource singleSource(single);
  const PatcherData one = ReadPatcherData(singleSource, runtime);
  EXPECT_TRUE(one.header.ExtraOldVersionNames.empty());
  // A single-version item is stored as a plain update, not as a versions table.
  EXPECT_EQ(one.items[0].dataKind, kDataUpdate);
}

struct LyingTable {
  const char* name;
  std::size_t field;  // the table's integer to change, 0 is the count of differences
  std::uint32_t value;
};

TEST_F(OldVersionPatcherTest, AVersionsTableThatLiesIsRefusedEvenWithAMatchingChecksum) {
  const std::string bytes = Patcher();
  const std::size_t runtime = test::MakePeImage({}).size();
  delta::MemorySource source(bytes);
  // items[0] is app.exe, and its data starts with the versions table.
  const std::uint64_t table = ReadPatcherData(source, runtime).items[0].dataOffset;
  // app.exe's table: 2 differences; versions 0, 0, 1; then the two sizes.
  const LyingTable cases[] = {
      {"no difference", 0, 0},
      {"more differences than versions", 0, 4},
      {"a version's difference past the last", 2, 2},
      {"a version's difference below -1", 3, 0xFFFFFFFE},
      {"sizes that end before the data", 4, 1},
      {"sizes that run past the data", 5, 0x7FFFFFFF},
      {"a negative size", 5, 0xFFFFFFFF},
  };
  // Against app.exe's table, a count of 0 or of 4 fails to match the 3 versions. At field 2, 1.1's
  // index becomes 2 where only 0 and 1 exist. 0xFFFFFFFE at field 3 reads as -2 once taken as
  // signed. A first size of 1 makes the sizes end short of the data, 0x7FFFFFFF makes them overrun
  // it, and 0xFFFFFFFF is a size of -1.
  for (const LyingTable& c : cases) {
    std::string changed = bytes;
    PutLong(changed, table + 4 * c.field, c.value);
    // The checksum over everything after its own field is recomputed and stored at the data's
    // start, so a refusal can only come from the table's checks.
    PutLong(changed, runtime,
            delta::Crc32::Of(std::string_view(changed).substr(runtime + kChecksumFieldSize)));
    delta::MemorySource lying(changed);
    try {
      ReadPatcherData(lying, runtime);
      ADD_FAILURE() << c.name << ": read";
    } catch (const CError& error) {
      EXPECT_EQ(error.Number(), PatcherErrorNumber(PatcherFailure::kBadValue)) << c.name;
      // Items are numbered from 1 in the message, so app.exe is item 1.
      EXPECT_NE(error.Description().find("item 1"), std::string::npos) << error.Description();
    }
  }
  // Data marked as format 3 holds no versions record.
  std::string single = bytes;
  single[runtime + 4 + 5] = '3';
  // The checksum is redone here too, so the throw comes from the altered byte and not from a
  // checksum mismatch.
  PutLong(single, runtime,
          delta::Crc32::Of(std::string_view(single).substr(runtime + kChecksumFieldSize)));
  delta::MemorySource singleSource(single);
  EXPECT_THROW(ReadPatcherData(singleSource, runtime), CError);
}

}  // namespace
}  // namespace mw
