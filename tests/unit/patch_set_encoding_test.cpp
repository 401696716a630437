// Patch set files in any language: stored in the ANSI code page when every
// character fits it (byte for byte as always), else as UTF-8 after a
// byte-order mark; read either way.
#include "core/model/patch_set_encoding.h"

#include <gtest/gtest.h>

#include "core/common/utf8.h"
#include "core/model/patch_set.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// A Windows system of the Western code page, whatever system runs the test.
const platform::AnsiCodePage kWestern{&utf8::FromWindows1252, &utf8::ToWindows1252};

// Builds one update item keyed by its path and name, with old and new files under C:\Sets.
void AddItem(CPatchSet& set, const std::string& path, const std::string& name) {
  auto item = std::make_shared<CPatchItem>();
  item->PatchAction = kActionUpdate;
  item->Path = path;
  item->Name = name;
  item->OldFilename = "C:\\Sets\\old\\" + name;
  item->NewFileName = "C:\\Sets\\new\\" + name;
  set.Items.Add(item, ItemKey(path, name));
}

// The name goes into the application name, the default path, the item's folder and the item's file
// name, so each kind of field carries the script under test.
CPatchSet SetNamed(const std::string& name) {
  CPatchSet set;
  set.PathFileName = "C:\\Sets\\" + name + ".pts";
  set.ApplicationName = name;
  set.DefaultAppPath = "{programfiles}\\" + name;
  AddItem(set, "{app}\\" + name, name + ".dll");
  return set;
}

// Each name is encoded under both the Western and the system code page. The test expects the
// byte-order mark every time, and the decoded text must equal what was saved.
TEST(PatchSetEncodingTest, NamesInAnyScriptRoundTrip) {
  const std::string names[] = {
      "\u0447\u0438\u0442\u0430\u0442\u044C",  // Cyrillic
      "\u03B1\u03C1\u03C7\u03B5\u03AF\u03BF",  // Greek
      "\u65E5\u672C\u8A9E App",                // Japanese
      "\uD55C\uAD6D\uC5B4",                    // Korean
      "\u0645\u0644\u0641",                    // Arabic
      "\u05E7\u05D5\u05D1\u05E5",              // Hebrew
      "party \U0001F389",                      // emoji
  };
  for (const platform::AnsiCodePage* codePage : {&kWestern, &platform::SystemCodePage()}) {
    for (const std::string& name : names) {
      const CPatchSet saved = SetNamed(name);
      const auto text = saved.SaveToText();
      ASSERT_TRUE(text);
      const std::string bytes = EncodePatchSetFile(*text, *codePage);
      EXPECT_TRUE(bytes.starts_with(utf8::kByteOrderMark)) << name;
      const auto decoded = DecodePatchSetFile(bytes, *codePage);
      ASSERT_TRUE(decoded.text) << name;
      EXPECT_EQ(*decoded.text, *text);

      CPatchSet loaded;
      loaded.PathFileName = saved.PathFileName;
      ASSERT_TRUE(loaded.LoadFromText(*decoded.text));
      EXPECT_EQ(loaded.ApplicationName, name);
      ASSERT_EQ(loaded.Items.Count(), 1);
      const auto item = loaded.Items.Item(1);
      EXPECT_EQ(item->Name, name + ".dll");
      EXPECT_EQ(item->Path, "{app}\\" + name);
      // The key spelled in upper-case ASCII still finds the item, so lookups ignore that case.
      EXPECT_TRUE(loaded.Items.Exists(ItemKey("{APP}\\" + name, name + ".DLL")));
    }
  }
}

// Each case holds one name already in the code page. It must decode to valid UTF-8, and the saved
// text must encode back to the identical bytes.
TEST(PatchSetEncodingTest, AFileInTheCodePageLoadsAndSavesByteForByte) {
  struct Case {
    const platform::AnsiCodePage* codePage;
    std::string name;  // as the file holds it
  };
  const Case cases[] = {
      {&kWestern,
       "Caf\xE9 \x80"
       "dition"},                                    // Windows-1252 bytes
      {&platform::SystemCodePage(), "Plain ASCII"},  // fits every code page
  };
  for (const Case& c : cases) {
    // The text follows the exact layout SaveToText writes, so comparing the whole file tests the
    // full round trip.
    const std::string file = "[General]\r\nApplicationName=" + c.name +
                             "\r\nHasAppPath=0\r\nDefaultAppPath={programfiles}\\" + c.name +
                             "\r\nOldVersionName=Old version\r\nNewVersionName=New version\r\n"
                             "ReadmeFile=\r\nRtfReadme=0\r\nPartialUpdateAllowed=0\r\n"
                             "OutputFile=x.exe\r\nCreateBackupsCheckboxSet=True\r\n"
                             "CreateLogCheckboxSet=True\r\nLanguage=0\r\n"
                             "ForceReadOnlyFilesDeletion=0\r\n[List]\r\nList item count=1\r\n"
                             "1=Action:2|Name:" +
                             c.name + ".txt|Old:|New:|Dest:{app}|Reg:0|Force:0\r\n";
    const auto decoded = DecodePatchSetFile(file, *c.codePage);
    ASSERT_TRUE(decoded.text);
    CPatchSet set;
    set.PathFileName = "C:\\Sets\\a.pts";
    ASSERT_TRUE(set.LoadFromText(*decoded.text));
    EXPECT_TRUE(utf8::IsValid(set.ApplicationName));
    const auto text = set.SaveToText();
    ASSERT_TRUE(text);
    EXPECT_EQ(EncodePatchSetFile(*text, *c.codePage), file) << c.name;
  }
  // On a system whose code page lacks a character (here: ASCII only, under
  // Windows 1252 has it) the set goes out as UTF-8.
  const CPatchSet accented = SetNamed("Caf\u00E9");
  // The mark is expected exactly when the system code page cannot hold the character. The
  // one-argument encode is compared against the system code page.
  const bool fits = platform::SystemCodePage().fromUtf8("\u00E9").has_value();
  EXPECT_NE(EncodePatchSetFile(*accented.SaveToText()).starts_with(utf8::kByteOrderMark), fits);
}

// Labels are skipped by characters: one in another script in a label's place
// goes whole, never half of its bytes.
TEST(PatchSetEncodingTest, LabelsAreSkippedByCharacters) {
  // Each label holds one Western byte, which decodes to a two-byte UTF-8 character. Skipping the
  // label by characters keeps the value after it intact, and the relative new file is resolved
  // against the set's folder.
  const std::string file =
      "[General]\r\nApplicationName=x\r\n[List]\r\n"
      "1=Action:1|N\xE4me:tool.dll|Old:|N\xEBw:new.dll|D\xEAst:{app}|Reg:0|Force:0\r\n";
  const auto decoded = DecodePatchSetFile(file, kWestern);
  ASSERT_TRUE(decoded.text);
  CPatchSet set;
  set.PathFileName = "C:\\Sets\\a.pts";
  ASSERT_TRUE(set.LoadFromText(*decoded.text));
  ASSERT_EQ(set.Items.Count(), 1);
  const auto item = set.Items.Item(1);
  EXPECT_EQ(item->Name, "tool.dll");
  EXPECT_EQ(item->Path, "{app}");
  EXPECT_EQ(item->NewFileName, "C:\\Sets\\new.dll");
  const auto saved = set.SaveToText();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(utf8::IsValid(*saved));
}

TEST(PatchSetEncodingTest, AMarkedFileThatIsNotUtf8IsRefusedNamingTheLine) {
  const std::string bytes =
      std::string(utf8::kByteOrderMark) +
      "[General]\r\nApplicationName=ok\r\nOldVersionName=caf\xE9\r\n[List]\r\n";
  const auto decoded = DecodePatchSetFile(bytes, kWestern);
  EXPECT_FALSE(decoded.text);
  EXPECT_EQ(decoded.invalidLine, 3u);
  EXPECT_EQ(InvalidLineText(3), "Line 3 is not valid UTF-8.");

  test::TempDir dir;
  const std::string path = dir.File("bad.pts");
  ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
  EXPECT_EQ(ReadPatchSetFile(path).invalidLine, 3u);
  CPatchSet set;
  set.PathFileName = path;
  EXPECT_FALSE(set.LoadFromFile());
  EXPECT_EQ(set.Items.Count(), 0);
}

// A Cyrillic name forces UTF-8 with a mark, so the file decodes to the same text under either code
// page. Loading and saving it again must reproduce the bytes.
TEST(PatchSetEncodingTest, ASetWrittenHereReadsTheSameOnAWesternSystem) {
  test::TempDir dir;
  CPatchSet saved = SetNamed("\u0414\u043C\u0438\u0442\u0440\u0438\u0439");
  saved.PathFileName = dir.File("set.pts");
  ASSERT_TRUE(saved.SaveToFile());
  const auto bytes = platform::ReadWholeFile(saved.PathFileName);
  ASSERT_TRUE(bytes);
  const auto here = DecodePatchSetFile(*bytes);
  const auto there = DecodePatchSetFile(*bytes, kWestern);
  ASSERT_TRUE(here.text && there.text);
  EXPECT_EQ(*here.text, *there.text);

  CPatchSet loaded;
  loaded.PathFileName = saved.PathFileName;
  ASSERT_TRUE(loaded.LoadFromFile());
  EXPECT_EQ(loaded.ApplicationName, saved.ApplicationName);
  // Saved again, the same bytes.
  ASSERT_TRUE(loaded.SaveToFile());
  EXPECT_EQ(platform::ReadWholeFile(saved.PathFileName), bytes);
}

}  // namespace
}  // namespace mw
