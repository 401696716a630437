/*
 * Tests CIniFile, which reads and writes values in the INI file named by Init or FileName and
 * reports failures by raising CError. A fixture writes files into a temporary folder. The tests
 * check the default path and the number, description and source of each raised error. They also
 * check that failing calls leave files untouched, that saving edits a file in place, and how
 * numbers are read back within the 16-bit range.
 */
#include "core/common/ini_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "platform/file_system.h"
#include "support/raised.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

using Names = std::vector<std::string>;
using namespace std::string_literals;

class CIniFileTest : public ::testing::Test {
 protected:
  // Writes the text into the temporary folder and returns the full path; a failed write is
  // reported, but the path is still returned.
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = dir_.File(name);
    EXPECT_TRUE(platform::WriteWholeFile(path, text));
    return path;
  }
  // Returns a CIniFile already pointed at the path by Init.
  CIniFile FileAt(const std::string& path) {
    CIniFile file;
    file.Init(path);
    return file;
  }

  // Temporary folder for the files a test writes.
  test::TempDir dir_;
};

TEST_F(CIniFileTest, DefaultFileNameIsInTheProgramFolder) {
  const CIniFile file;
  EXPECT_EQ(file.FileName(),
            platform::ProgramFolder() + platform::PathSeparator() + "MyFileSettings.ini");
}

TEST_F(CIniFileTest, ErrorsCarryTheirNumberTextAndSource) {
  const std::string existing = WriteFile("set.ini", "[A]\r\nbig=40000\r\nsmall=-40000\r\n");
  const std::string missing = dir_.File("missing.ini");
  const std::string inMissingFolder =
      dir_.File("no-such-folder") + platform::PathSeparator() + "x.ini";
  using Operation = std::function<void(CIniFile&)>;
  const Operation readString = [](CIniFile& f) { (void)f.GetStringValue("A", "k"); };
  struct Case {
    std::string name;
    std::string path;  // given to Init first, unless empty
    Operation operation;
    std::uint32_t number;
    std::string description;
  };
  // Traced order: an empty file name fails before any file is touched. A missing file, or a folder
  // given as the file, is reported even when the section is also empty, so existence is checked
  // first. On an existing file, an empty section fails for reads, listings and saves, and an empty
  // key fails for saves. A value or key that would break the line structure gets the same number
  // as a failed write, and 40000 and -40000 do not fit in 16 bits.
  const Case cases[] = {
      {"empty file name", "", [](CIniFile& f) { f.Init(""); }, 17681, "Invalid file name"},
      {"empty file name property", "", [](CIniFile& f) { f.FileName(""); }, 17681,
       "Invalid file name"},
      {"read a missing file", missing, readString, 17682, "File not found"},
      {"number from a missing file", missing,
       [](CIniFile& f) { (void)f.GetNumericValue("A", "k"); }, 17682, "File not found"},
      {"sections of a missing file", missing, [](CIniFile& f) { (void)f.EnumerateAllSections(); },
       17682, "File not found"},
      {"keys of a missing file", missing, [](CIniFile& f) { (void)f.EnumerateAllKeys("A"); }, 17682,
       "File not found"},
      {"a folder is not a file", dir_.Path(), readString, 17682, "File not found"},
      {"missing file before empty section", missing,
       [](CIniFile& f) { (void)f.GetStringValue("", "k"); }, 17682, "File not found"},
      {"read with empty section", existing, [](CIniFile& f) { (void)f.GetStringValue("", "k"); },
       17684, "Invalid section"},
      {"number with empty section", existing, [](CIniFile& f) { (void)f.GetNumericValue("", "k"); },
       17684, "Invalid section"},
      {"keys of empty section", existing, [](CIniFile& f) { (void)f.EnumerateAllKeys(""); }, 17684,
       "Invalid section"},
      {"save with empty section", existing, [](CIniFile& f) { f.SaveStringValue("", "k", "v"); },
       17684, "Invalid section"},
      {"save number with empty section", existing,
       [](CIniFile& f) { f.SaveNumericValue("", "k", 1); }, 17684, "Invalid section"},
      {"save with empty key", existing, [](CIniFile& f) { f.SaveStringValue("A", "", "v"); }, 17685,
       "Invalid key"},
      {"save number with empty key", existing, [](CIniFile& f) { f.SaveNumericValue("A", "", 1); },
       17685, "Invalid key"},
      {"save a line break", existing, [](CIniFile& f) { f.SaveStringValue("A", "k", "a\r\nb=c"); },
       17686, "Could Not Write To File"},
      {"save a key that reads as a header", existing,
       [](CIniFile& f) { f.SaveStringValue("A", "[B]", "v"); }, 17686, "Could Not Write To File"},
      {"save into a missing folder", inMissingFolder,
       [](CIniFile& f) { f.SaveStringValue("A", "k", "v"); }, 17686, "Could Not Write To File"},
      {"number above 16 bits", existing, [](CIniFile& f) { (void)f.GetNumericValue("A", "big"); },
       17687, "CIniFile component failure"},
      {"number below 16 bits", existing, [](CIniFile& f) { (void)f.GetNumericValue("A", "small"); },
       17687, "CIniFile component failure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CIniFile file;
    // An empty path means the operation itself supplies the name.
    if (!c.path.empty()) file.Init(c.path);
    // The operation runs inside RaisedBy, whose result is the error compared below.
    const CError error = test::RaisedBy([&] { c.operation(file); });
    EXPECT_EQ(error.Number(), ObjectError(c.number));
    EXPECT_EQ(error.Description(), c.description);
    EXPECT_EQ(error.Source(), "MwBuilder.CIniFile");
  }
  // No case may alter the existing file or create the missing one, reads and refused saves
  // included.
  EXPECT_EQ(platform::ReadWholeFile(existing), "[A]\r\nbig=40000\r\nsmall=-40000\r\n");
  EXPECT_FALSE(platform::FileExists(missing));
}

TEST_F(CIniFileTest, AFailedInitKeepsTheFormerName) {
  CIniFile file = FileAt(dir_.File("a.ini"));
  // The rejected name must not replace the one set by FileAt.
  EXPECT_THROW(file.Init(""), CError);
  EXPECT_EQ(file.FileName(), dir_.File("a.ini"));
}

TEST_F(CIniFileTest, FailedWritesAreReportedForTextAndNumbers) {
  const std::string path = dir_.File("no-such-folder") + platform::PathSeparator() + "x.ini";
  CIniFile file = FileAt(path);
  // The numeric save and the text save both target a folder that does not exist; each must raise
  // the write error rather than return quietly.
  for (const auto& save : {std::function<void()>([&] { file.SaveNumericValue("A", "n", 5); }),
                           std::function<void()>([&] { file.SaveStringValue("A", "s", "x"); })}) {
    try {
      save();
      ADD_FAILURE() << "a failed write was not reported";
    } catch (const CError& error) {
      EXPECT_EQ(error.Number(), ObjectError(17686));
      EXPECT_EQ(error.Description(), "Could Not Write To File");
    }
  }
  // No file may appear after the failed saves.
  EXPECT_FALSE(platform::FileExists(path));
}

TEST_F(CIniFileTest, SaveCreatesTheFileAndMissingValuesReadAsDefaults) {
  const std::string path = dir_.File("new.ini");
  CIniFile file = FileAt(path);
  file.SaveStringValue("General", "ApplicationName", "Untitled");
  // Saving into a missing file creates it with the header and the key, each line ending in CRLF.
  EXPECT_EQ(platform::ReadWholeFile(path), "[General]\r\nApplicationName=Untitled\r\n");

  // Missing values read as "" and -1 whether or not the section exists. Listing the keys of a
  // missing section gives an empty list instead of an error.
  EXPECT_EQ(file.GetStringValue("General", "Missing"), "");
  EXPECT_EQ(file.GetNumericValue("General", "Missing"), -1);
  EXPECT_EQ(file.GetStringValue("Nowhere", "Missing"), "");
  EXPECT_EQ(file.GetNumericValue("Nowhere", "Missing"), -1);
  EXPECT_EQ(file.EnumerateAllKeys("Nowhere"), Names{});
}

TEST_F(CIniFileTest, ValuesRoundTrip) {
  CIniFile file = FileAt(dir_.File("round.ini"));
  // Blanks, tabs, bytes above 0x7F, a backslash path and a long value must each read back exactly.
  const std::string texts[] = {"plain",
                               "",
                               "with spaces inside",
                               "C:\\Program Files\\x|y|z",
                               "\xE9t\xE9",
                               "tab\tinside",
                               std::string(100000, 'x')};
  for (const auto& text : texts) {
    file.SaveStringValue("S", "k", text);
    EXPECT_EQ(file.GetStringValue("S", "k"), text);
  }
  // Covers both ends of the 16-bit range; the text form must equal std::to_string of the number.
  for (const std::int16_t number : {0, 7, -1, 32767, -32768}) {
    file.SaveNumericValue("N", "n", number);
    EXPECT_EQ(file.GetNumericValue("N", "n"), number);
    EXPECT_EQ(file.GetStringValue("N", "n"), std::to_string(number));
  }
}

TEST_F(CIniFileTest, SavingEditsTheFileInPlace) {
  const std::string path = WriteFile("keep.ini",
                                     "; written by hand\n"
                                     "[General]\n"
                                     "  ApplicationName = Old   ; not a comment\n"
                                     "\n"
                                     "; the list\n"
                                     "[List]\n"
                                     "List item count=0\n");
  CIniFile file = FileAt(path);
  file.SaveStringValue("general", "applicationname", "New");
  file.SaveNumericValue("List", "List item count", 1);
  file.SaveStringValue("List", "1", "Action:1|Name:a");
  file.SaveStringValue("Extra", "k", "v");
  // The hand-written lines stay, and section and key match ignoring case. The whole trimmed value
  // "Old   ; not a comment" becomes "New". The new List key is inserted after that section's last
  // line with CRLF despite the file's LF, and [Extra] is appended.
  EXPECT_EQ(platform::ReadWholeFile(path),
            "; written by hand\n"
            "[General]\n"
            "  ApplicationName = New\n"
            "\n"
            "; the list\n"
            "[List]\n"
            "List item count=1\n"
            "1=Action:1|Name:a\r\n"
            "[Extra]\r\n"
            "k=v\r\n");
}

TEST_F(CIniFileTest, NumbersAreReadAsTheProfileIntegerReaderReadsThem) {
  const std::string path =
      WriteFile("numbers.ini",
                "[N]\r\na=12abc\r\nb= -5 \r\nc=+7\r\nd=abc\r\ne=\r\nf=\"0x10\"\r\n"
                "g=4294967295\r\nh=65535\r\n");
  const CIniFile file = FileAt(path);
  // Traced: "12abc" stops at 'a', and "abc" gives 0 while an empty value gives the default -1.
  // Quoted "0x10" gives 16, and 4294967295 wraps to -1, which fits. 65535 stays 65535, which does
  // not fit in 16 bits, so it raises.
  const std::pair<std::string, std::int16_t> cases[] = {
      {"a", 12}, {"b", -5}, {"c", 7}, {"d", 0}, {"e", -1}, {"f", 16}, {"g", -1},
  };
  for (const auto& [key, expected] : cases)
    EXPECT_EQ(file.GetNumericValue("N", key), expected) << key;
  EXPECT_THROW((void)file.GetNumericValue("N", "h"), CError);
}

TEST_F(CIniFileTest, EnumerationsListInFileOrderWithoutLimits) {
  std::string text =
      "[Zeta]\r\n=first "
      "empty\r\nz=1\r\n[Alpha]\r\nb=1\r\n=middle\r\na=2\r\nb=3\r\n[zeta]\r\n[Big]\r\n";
  Names bigKeys;
  for (int i = 0; i < 1000; ++i) {
    bigKeys.push_back("AKeyNameOfSomeLength" + std::to_string(i));
    text += bigKeys.back() + "=" + std::to_string(i) + "\r\n";
  }
  const CIniFile file = FileAt(WriteFile("enum.ini", text));
  // Sections keep file order, and "Zeta" and "zeta" are listed apart.
  EXPECT_EQ(file.EnumerateAllSections(), (Names{"Zeta", "Alpha", "zeta", "Big"}));
  // Unlike IniDocument::KeyNames, this list leaves out the empty name in the middle of Alpha,
  // while the duplicate "b" is kept.
  EXPECT_EQ(file.EnumerateAllKeys("Alpha"), (Names{"b", "a", "b"}));
  // Neither Zeta section yields a key: the first starts with an empty key name, and the second has
  // no keys.
  EXPECT_EQ(file.EnumerateAllKeys("ZETA"), Names{});
  EXPECT_EQ(file.EnumerateAllKeys("Big"), bigKeys);
}

TEST_F(CIniFileTest, ReadsCutAtNul) {
  const CIniFile file = FileAt(WriteFile("embedded-zero.ini", "[A]\r\nk=ab\0cd\r\n"s));
  // The read value stops at the embedded NUL.
  EXPECT_EQ(file.GetStringValue("A", "k"), "ab");
}

}  // namespace
}  // namespace mw
