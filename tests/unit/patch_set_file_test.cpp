/*
 * Tests how CPatchSet reads and writes its text format. SaveToText must produce an exact layout,
 * with file paths written relative to the set's folder and resolved back against PathFileName on
 * load. SaveToFile and LoadFromFile wrap that text with the file on disk. Further tests cover the
 * fields for several old versions, the per-field checks that drop single item lines without
 * failing the load, and duplicates. They also cover missing or overflowing general values, hostile
 * input, values that cannot be written, and a large set. IsPatchSetText recognises the format by
 * its two sections in order.
 */
#include <gtest/gtest.h>

#include "core/model/patch_set.h"
#include "platform/file_system.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Returns the added item so a caller can set fields that have no parameter, such as
// ExtraOldFilenames, after the add.
CPatchItems::ItemPtr AddItem(CPatchSet& set, std::int16_t action, const std::string& path,
                             const std::string& name, const std::string& oldFile = {},
                             const std::string& newFile = {}, std::int16_t reg = 0,
                             std::int16_t force = 0) {
  auto item = std::make_shared<CPatchItem>();
  item->PatchAction = action;
  item->Path = path;
  item->Name = name;
  item->OldFilename = oldFile;
  item->NewFileName = newFile;
  item->RegisterServer = reg;
  item->Force = force;
  set.Items.Add(item, ItemKey(path, name));
  return item;
}

// Expected output of the set built in WritesTheFileLayoutExactly. Everything under the General
// section except the two paths shows the defaults of an untouched set. Files under C:\Sets appear
// relative to it, update items are written as Action:3, remove items as Action:2, and
// kUnregisterBeforeRemove as Reg:2.
const char kExampleFile[] =
    "[General]\r\n"
    "ApplicationName=Untitled\r\n"
    "HasAppPath=0\r\n"
    "DefaultAppPath={programfiles}\\Untitled\r\n"
    "OldVersionName=Old version\r\n"
    "NewVersionName=New version\r\n"
    "ReadmeFile=docs\\readme.txt\r\n"
    "RtfReadme=0\r\n"
    "PartialUpdateAllowed=0\r\n"
    "OutputFile=out\\Untitled.exe\r\n"
    "CreateBackupsCheckboxSet=True\r\n"
    "CreateLogCheckboxSet=True\r\n"
    "Language=0\r\n"
    "ForceReadOnlyFilesDeletion=0\r\n"
    "[List]\r\n"
    "List item count=2\r\n"
    "1=Action:3|Name:app.exe|Old:old\\app.exe|New:new\\app.exe|Dest:{app}|Reg:0|Force:0\r\n"
    "2=Action:2|Name:old.dll|Old:|New:|Dest:{app}\\bin|Reg:2|Force:0\r\n";

TEST(PatchSetFileTest, WritesTheFileLayoutExactly) {
  CPatchSet set;
  set.PathFileName = "C:\\Sets\\demo.pts";
  set.ReadmeFile = "C:\\Sets\\docs\\readme.txt";
  set.OutputFile = "C:\\Sets\\out\\Untitled.exe";
  AddItem(set, kActionUpdate, "{app}", "app.exe", "C:\\Sets\\old\\app.exe",
          "C:\\Sets\\new\\app.exe");
  AddItem(set, kActionRemove, "{app}\\bin", "old.dll", "", "", kUnregisterBeforeRemove);
  const auto text = set.SaveToText();
  ASSERT_TRUE(text.has_value());
  // Because only paths and items are set, this comparison also pins every default value.
  EXPECT_EQ(*text, kExampleFile);
  EXPECT_TRUE(IsPatchSetText(*text));
}

// Sets every property to a value other than its default and saves three items of different actions
// and register modes. Loading must return each of them.
TEST(PatchSetFileTest, SaveAndLoadReturnEveryPropertyAndItem) {
  test::TempDir dir;
  const std::string folder = platform::FromNativePath(dir.Path()) + "\\";
  CPatchSet saved;
  saved.PathFileName = folder + "set.pts";
  saved.ApplicationName = "  Tab\tApp  ";
  saved.PartialUpdateAllowed = 1;
  saved.HasAppPath = 1;
  saved.DefaultAppPath = "{programfiles}\\Tab App";
  saved.OldVersionName = "1.0";
  saved.NewVersionName = "2.0";
  saved.RtfReadme = 1;
  saved.ReadmeFile = folder + "docs\\readme.rtf";
  saved.OutputFile = "patch.exe";  // a bare name comes back in the set's folder
  saved.CreateBackupsCheckboxSet = false;
  saved.CreateLogCheckboxSet = false;
  saved.Language = kLanguageSpanish;
  saved.ForceReadOnlyFilesDeletion = 1;
  AddItem(saved, kActionUpdate, "{app}", "app.exe", folder + "old\\app.exe",
          folder + "new\\app.exe", kReregister);
  AddItem(saved, kActionAdd, "{sys}\\sub", "new\tone.dll", "", folder + "new\\one.dll",
          kRegisterAfterCopy, 1);
  AddItem(saved, kActionRemove, "C:\\Tools", "gone.txt");
  ASSERT_TRUE(saved.SaveToFile());

  CPatchSet loaded;
  loaded.PathFileName = saved.PathFileName;
  ASSERT_TRUE(loaded.LoadFromFile());
  EXPECT_EQ(loaded.ApplicationName, "Tab\tApp");  // only item lines lose their tabs
  EXPECT_EQ(loaded.PartialUpdateAllowed, 1);
  EXPECT_EQ(loaded.HasAppPath, 1);
  EXPECT_EQ(loaded.DefaultAppPath, saved.DefaultAppPath);
  EXPECT_EQ(loaded.OldVersionName, "1.0");
  EXPECT_EQ(loaded.NewVersionName, "2.0");
  EXPECT_EQ(loaded.RtfReadme, 1);
  EXPECT_EQ(loaded.ReadmeFile, saved.ReadmeFile);
  EXPECT_EQ(loaded.OutputFile, folder + "patch.exe");
  EXPECT_FALSE(loaded.CreateBackupsCheckboxSet);
  EXPECT_FALSE(loaded.CreateLogCheckboxSet);
  EXPECT_EQ(loaded.Language, kLanguageSpanish);
  EXPECT_EQ(loaded.ForceReadOnlyFilesDeletion, 1);
  EXPECT_FALSE(loaded.IsNew);

  ASSERT_EQ(loaded.Items.Count(), 3);
  // Item positions count from 1, and the loaded items keep the saved order.
  std::int64_t position = 0;
  for (const auto& original : saved.Items) {
    const auto item = loaded.Items.Item(++position);
    std::string name = original->Name;
    // A tab in an item name comes back as a space.
    std::replace(name.begin(), name.end(), '\t', ' ');
    EXPECT_EQ(item->Name, name);
    EXPECT_EQ(item->Path, original->Path);
    EXPECT_EQ(item->OldFilename, original->OldFilename);
    EXPECT_EQ(item->NewFileName, original->NewFileName);
    EXPECT_EQ(item->PatchAction, original->PatchAction);
    EXPECT_EQ(item->RegisterServer, original->RegisterServer);
    EXPECT_EQ(item->Force, original->Force);
  }
}

// A set that brings three old versions to the new one: the further
// versions' names follow the first's, and an update item names each one's
// old file after its seventh field ("" where that version has none).
TEST(PatchSetFileTest, SeveralOldVersionsRoundTrip) {
  test::TempDir dir;
  const std::string folder = platform::FromNativePath(dir.Path()) + "\\";
  CPatchSet saved;
  saved.PathFileName = folder + "set.pts";
  saved.OutputFile = folder + "set.exe";
  saved.OldVersionName = "2.1";
  saved.ExtraOldVersionNames = {"2.2", "2.3"};
  saved.NewVersionName = "2.4";
  auto update = AddItem(saved, kActionUpdate, "{app}", "app.exe", folder + "v21\\app.exe",
                        folder + "v24\\app.exe");
  // The empty second extra file is written as a bare "Old3:" label.
  update->ExtraOldFilenames = {folder + "v22\\app.exe", ""};
  AddItem(saved, kActionRemove, "{app}", "old.dll");
  AddItem(saved, kActionAdd, "{app}", "new.dll", "", folder + "v24\\new.dll");
  const auto text = saved.SaveToText();
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("OldVersionName=2.1\r\nOldVersionName2=2.2\r\nOldVersionName3=2.3\r\n"
                       "NewVersionName=2.4\r\n"),
            std::string::npos)
      << *text;
  EXPECT_NE(text->find("1=Action:3|Name:app.exe|Old:v21\\app.exe|New:v24\\app.exe|Dest:{app}|"
                       "Reg:0|Force:0|Old2:v22\\app.exe|Old3:\r\n"),
            std::string::npos)
      << *text;
  // A remove item carries no further old fields, even in a set of three versions.
  EXPECT_NE(text->find("2=Action:2|Name:old.dll|Old:|New:|Dest:{app}|Reg:0|Force:0\r\n"),
            std::string::npos)
      << *text;

  CPatchSet loaded;
  loaded.PathFileName = saved.PathFileName;
  ASSERT_TRUE(loaded.LoadFromText(*text));
  EXPECT_EQ(loaded.OldVersionName, "2.1");
  EXPECT_EQ(loaded.ExtraOldVersionNames, saved.ExtraOldVersionNames);
  // The count is the first old version plus the two extra names.
  EXPECT_EQ(loaded.OldVersionCount(), 3u);
  ASSERT_EQ(loaded.Items.Count(), 3);
  EXPECT_EQ(loaded.Items.Item(1)->OldFilename, folder + "v21\\app.exe");
  EXPECT_EQ(loaded.Items.Item(1)->ExtraOldFilenames, update->ExtraOldFilenames);
  EXPECT_TRUE(loaded.Items.Item(2)->ExtraOldFilenames.empty());
  EXPECT_TRUE(loaded.Items.Item(3)->ExtraOldFilenames.empty());
  // What was loaded saves to the same text.
  EXPECT_EQ(loaded.SaveToText(), text);
}

// The header declares three old versions, so an update line may add Old2 and Old3. A missing one
// reads back as "", and the labels ignore case. A line with them out of order, with an unknown
// label, or with more fields than the set has versions, is dropped. The load itself still
// succeeds. A remove line's further fields are ignored.
TEST(PatchSetFileTest, FurtherOldFilesNeedTheirLabelAndTheirVersion) {
  struct Case {
    const char* line;
    bool loads;
    std::vector<std::string> extra;
  };
  const Case cases[] = {
      {"Action:3|Name:a.exe|Old:o1\\a.exe|New:n\\a.exe|Dest:{app}|Reg:0|Force:0|Old2:o2\\a.exe",
       true, {"C:\\Sets\\o2\\a.exe", ""}},
      {"Action:3|Name:a.exe|Old:o1\\a.exe|New:n\\a.exe|Dest:{app}|Reg:0|Force:0", true, {"", ""}},
      {"Action:3|Name:a.exe|Old:o1\\a.exe|New:n\\a.exe|Dest:{app}|Reg:0|Force:0|old2:|OLD3:o3",
       true, {"", "C:\\Sets\\o3"}},
      {"Action:3|Name:a.exe|Old:|New:n\\a.exe|Dest:{app}|Reg:0|Force:0|Old3:o3|Old2:o2", false, {}},
      {"Action:3|Name:a.exe|Old:|New:n\\a.exe|Dest:{app}|Reg:0|Force:0|Extra:1", false, {}},
      {"Action:3|Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:0|Old2:|Old3:|Old4:", false, {}},
      {"Action:2|Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:0|Old2:|Old3:", true, {}},
  };
  for (const auto& c : cases) {
    CPatchSet set;
    set.PathFileName = "C:\\Sets\\x.pts";
    const std::string text = std::string(
                                 "[General]\r\nOldVersionName=1\r\nOldVersionName2=2\r\n"
                                 "OldVersionName3=3\r\n[List]\r\nList item count=1\r\n1=") +
                             c.line;
    ASSERT_TRUE(set.LoadFromText(text)) << c.line;
    ASSERT_EQ(set.Items.Count(), c.loads ? 1 : 0) << c.line;
    if (c.loads) {
      EXPECT_EQ(set.Items.Item(1)->ExtraOldFilenames, c.extra) << c.line;
    }
  }
  // A set of one old version has no field after the seventh.
  CPatchSet one;
  one.PathFileName = "C:\\Sets\\x.pts";
  ASSERT_TRUE(one.LoadFromText(
      "[General]\r\n[List]\r\n1=Action:3|Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:0|Old2:"));
  EXPECT_EQ(one.Items.Count(), 0);
}

// Even an empty set writes its count line, and reading it back gives no items.
TEST(PatchSetFileTest, EmptySetSavesACountOfZero) {
  CPatchSet set;
  set.PathFileName = "C:\\Sets\\empty.pts";
  const auto text = set.SaveToText();
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("[List]\r\nList item count=0\r\n"), std::string::npos);
  CPatchSet loaded;
  loaded.PathFileName = set.PathFileName;
  ASSERT_TRUE(loaded.LoadFromText(*text));
  EXPECT_EQ(loaded.Items.Count(), 0);
}

// Actions other than 1 to 3 are refused. A value padded with spaces or carrying a fraction still
// loads. A line with five fields fails, but one stopping after Reg loads with Force 0. An unknown
// eighth field fails. Reg 7, a non-number, and Force 2 all fall back to 0. Empty fields from extra
// bars are ignored. A name that is empty or holds "\" or ":" is refused, as is a destination that
// is empty or a bare relative name. Misspelled labels still load, so fields are taken by position.
TEST(PatchSetFileTest, ItemLinesThatFailTheirChecksAreSkipped) {
  struct Case {
    const char* line;
    bool loads;
    std::int16_t reg = 0;
    std::int16_t force = 0;
  };
  const Case cases[] = {
      {"Action:1|Name:a.exe|Old:|New:n\\a.exe|Dest:{app}|Reg:1|Force:1", true, 1, 1},
      {"Action:4|Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:0", false},
      {"Action:x|Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:0", false},
      {"Action:0|Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:0", false},
      {"Action: 2 |Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:0", true},
      {"Action:2.4|Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:0", true},
      {"Action:1|Name:a.exe|Old:|New:|Dest:{app}", false},
      {"Action:1|Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:0|Extra:1", false},
      {"Action:1|Name:a.exe|Old:|New:|Dest:{app}|Reg:7|Force:0", true, 0, 0},
      {"Action:1|Name:a.exe|Old:|New:|Dest:{app}|Reg:x|Force:2", true, 0, 0},
      {"Action:1|Name:a.exe|Old:|New:|Dest:{app}|Reg:3", true, 3, 0},
      {"|Action:1||Name:a.exe|Old:|New:|Dest:{app}|Reg:0|Force:1|", true, 0, 1},
      {"Action:1|Name:|Old:|New:|Dest:{app}|Reg:0|Force:0", false},
      {"Action:1|Name:a\\b.exe|Old:|New:|Dest:{app}|Reg:0|Force:0", false},
      {"Action:1|Name:a:b.exe|Old:|New:|Dest:{app}|Reg:0|Force:0", false},
      {"Action:1|Name:a.exe|Old:|New:|Dest:app|Reg:0|Force:0", false},
      {"Action:1|Name:a.exe|Old:|New:|Dest:|Reg:0|Force:0", false},
      {"Xction:1|Nome:a.exe|Olx:|Nex:|Dxst:{app}|Rxg:2|Fxrce:1", true, 2, 1},
      {"", false},
  };
  for (const auto& c : cases) {
    CPatchSet set;
    set.PathFileName = "C:\\Sets\\x.pts";
    // Each case is the only item line of the set.
    const std::string text = std::string("[General]\r\n[List]\r\nList item count=1\r\n1=") + c.line;
    ASSERT_TRUE(set.LoadFromText(text)) << c.line;
    ASSERT_EQ(set.Items.Count(), c.loads ? 1 : 0) << c.line;
    if (c.loads) {
      EXPECT_EQ(set.Items.Item(1)->RegisterServer, c.reg) << c.line;
      EXPECT_EQ(set.Items.Item(1)->Force, c.force) << c.line;
    }
  }
}

TEST(PatchSetFileTest, DuplicatesAndPathsThroughItemsKeepTheFirst) {
  test::RecordingSink sink;
  CPatchSet set;
  set.PathFileName = "C:\\Sets\\x.pts";
  ASSERT_TRUE(
      set.LoadFromText("[General]\n[List]\n"
                       "1=Action:1|Name:tool.exe|Old:|New:a|Dest:{app}|Reg:0|Force:0\n"
                       "2=Action:1|Name:TOOL.EXE|Old:|New:b|Dest:{APP}|Reg:0|Force:0\n"
                       "3=Action:1|Name:x.dll|Old:|New:c|Dest:{app}\\tool.exe\\sub|Reg:0|Force:0\n"
                       "4=Action:1|Name:y.dll|Old:|New:d|Dest:{app}\\tools|Reg:0|Force:0\n"));
  ASSERT_EQ(set.Items.Count(), 2);
  EXPECT_EQ(set.Items.Item(1)->NewFileName, "C:\\Sets\\a");
  EXPECT_EQ(set.Items.Item(2)->Name, "y.dll");
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].source, "QvPatchManager.CPatchItems.Add");
}

TEST(PatchSetFileTest, GeneralValuesThatAreMissingOrOdd) {
  CPatchSet set;
  set.PathFileName = "C:\\Sets\\x.pts";
  ASSERT_TRUE(
      set.LoadFromText("[General]\nCreateLogCheckboxSet=maybe\nForceReadOnlyFilesDeletion="
                       "70000\n[List]\nList item count=lots\n"));
  // Missing flags read as -1, while a missing language reads as 0.
  EXPECT_EQ(set.HasAppPath, -1);
  EXPECT_EQ(set.RtfReadme, -1);
  EXPECT_EQ(set.PartialUpdateAllowed, -1);
  EXPECT_EQ(set.Language, 0);
  EXPECT_EQ(set.ForceReadOnlyFilesDeletion, 0);  // does not fit: the step fails without effect
  EXPECT_TRUE(set.CreateBackupsCheckboxSet);
  // "maybe" is no boolean, so the default true stays.
  EXPECT_TRUE(set.CreateLogCheckboxSet);
  EXPECT_EQ(set.ApplicationName, "");
  EXPECT_EQ(set.ReadmeFile, "");
}

// Each case gives the expected LoadFromText result and item count. Binary noise loads as an empty
// set. A line of 10000 bars, or one of 1 MiB, is skipped and the valid item after it still loads.
// A truncated last line is dropped. An overflowing HasAppPath fails the whole load, unlike the
// overflowing ForceReadOnlyFilesDeletion above, which is only ignored.
TEST(PatchSetFileTest, BadInputGivesAClearResult) {
  const std::string validItem = "2=Action:2|Name:a|Old:|New:|Dest:{app}|Reg:0|Force:0\r\n";
  struct Case {
    std::string name;
    std::string text;
    bool result;
    int items;
  };
  std::string binary;
  // 7919 is odd, so every run of 256 consecutive i yields each byte value exactly once.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  const Case cases[] = {
      {"binary", binary, true, 0},
      {"bars", "[List]\r\n1=" + std::string(10000, '|') + "\r\n" + validItem, true, 1},
      {"long line", "[List]\r\n1=" + std::string(1 << 20, 'x') + "\r\n" + validItem, true, 1},
      {"truncated", "[General]\r\nApplicationName=A\r\n[List]\r\n1=Action:2|Name:a|Ol", true, 0},
      {"overflowing flag", "[General]\r\nHasAppPath=99999\r\n[List]\r\n" + validItem, false, 0},
  };
  for (const auto& c : cases) {
    CPatchSet set;
    set.PathFileName = "C:\\Sets\\x.pts";
    EXPECT_EQ(set.LoadFromText(c.text), c.result) << c.name;
    EXPECT_EQ(set.Items.Count(), c.items) << c.name;
  }
  // Recognition needs the General section followed by the List section and nothing else, with
  // section names compared without regard to case.
  EXPECT_FALSE(IsPatchSetText(binary));
  EXPECT_FALSE(IsPatchSetText("[General]\n[List]\n[Other]\n"));
  EXPECT_FALSE(IsPatchSetText("[List]\n[General]\n"));
  EXPECT_TRUE(IsPatchSetText("[general]\n[LIST]\n"));
}

// A CR LF inside a value cannot be written, so SaveToText returns nothing and SaveToFile creates
// no file. Loading that missing file then fails.
TEST(PatchSetFileTest, UnwritableValueStopsTheSaveAndWritesNothing) {
  test::TempDir dir;
  CPatchSet set;
  set.PathFileName = platform::FromNativePath(dir.File("broken.pts"));
  set.ApplicationName = "two\r\nlines";
  EXPECT_FALSE(set.SaveToText().has_value());
  EXPECT_FALSE(set.SaveToFile());
  EXPECT_FALSE(platform::FileExists(set.PathFileName));

  CPatchSet missing;
  missing.PathFileName = set.PathFileName;
  EXPECT_FALSE(missing.LoadFromFile());
}

TEST(PatchSetFileTest, LargeSetsKeepEveryItem) {
  CPatchSet set;
  set.PathFileName = "C:\\Sets\\big.pts";
  // 5000 items spread over 37 folders, so no two share a key.
  for (int i = 0; i < 5000; ++i) {
    AddItem(set, kActionAdd, "{app}\\d" + std::to_string(i % 37),
            "file" + std::to_string(i) + ".bin", "", "C:\\Sets\\new\\f" + std::to_string(i));
  }
  const auto text = set.SaveToText();
  ASSERT_TRUE(text.has_value());
  CPatchSet loaded;
  loaded.PathFileName = set.PathFileName;
  ASSERT_TRUE(loaded.LoadFromText(*text));
  ASSERT_EQ(loaded.Items.Count(), 5000);
  // Position 4321 holds file4320 because positions count from 1 and the order is kept.
  EXPECT_EQ(loaded.Items.Item(4321)->Name, "file4320.bin");
  EXPECT_EQ(loaded.Items.Item(5000)->NewFileName, "C:\\Sets\\new\\f4999");
}

}  // namespace
}  // namespace mw
