/*
 * Exercises the file-backed registry, which keeps keys and typed values in a text file in the
 * registry export format. Writes produce an export that lists every parent key, with the keys in
 * sorted order. Reads accept hand-edited text with comments, extra spacing, case differences and
 * repeated sections. A file that fails to parse stays byte for byte unchanged, and every call on
 * it fails. A missing file reads as empty and is created, together with its folders, on the first
 * write. Two objects over one path see each other's changes at once.
 */
#include "platform/file_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw::platform {
namespace {

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr std::string_view kBranch = "Software\\Quiverly\\Mendwell 2001";

// Builds a key path under the shared test branch, such as the branch followed by "\Settings".
std::string Key(std::string_view section) {
  return std::string(kBranch) + "\\" + std::string(section);
}

// The expected text shows the write format. Each ancestor key gets its own section even when it
// holds no values, and LastPaths sorts before Settings. Backslashes and quotes are escaped, CR and
// LF become "\x0d\x0a", and the empty value name is written as "@". A DWORD is written as eight
// lowercase hex digits, so 2465 becomes 000009a1.
TEST(FileRegistryTest, WritesAReadableRegistryExport) {
  test::TempDir folder;
  FileRegistry registry(folder.File("settings.reg"));
  ASSERT_TRUE(registry.SetString(kUser, Key("Settings"), "OrderByExtension", "False"));
  ASSERT_TRUE(registry.SetDword(kUser, Key("Settings"), "Splitter", 2465));
  ASSERT_TRUE(registry.SetString(kUser, Key("LastPaths"), "OpenPatchDir", "C:\\Sets\\"));
  ASSERT_TRUE(registry.SetString(kUser, Key("LastPaths"), "", "say \"hi\"\r\n"));
  // 0xFFFFFFFF goes in as an unsigned DWORD and comes out as "ffffffff".
  ASSERT_TRUE(registry.SetDword(RegistryRoot::LocalMachine, "Software", "Negative", 0xFFFFFFFFu));

  const std::string expected =
      "REGEDIT4\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software]\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Quiverly]\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Quiverly\\Mendwell 2001]\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Quiverly\\Mendwell 2001\\LastPaths]\n"
      "\"OpenPatchDir\"=\"C:\\\\Sets\\\\\"\n"
      "@=\"say \\\"hi\\\"\\x0d\\x0a\"\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Quiverly\\Mendwell 2001\\Settings]\n"
      "\"OrderByExtension\"=\"False\"\n"
      "\"Splitter\"=dword:000009a1\n"
      "\n"
      "[HKEY_LOCAL_MACHINE\\Software]\n"
      "\"Negative\"=dword:ffffffff\n"
      "\n";
  // If the file cannot be read, the value_or text can never equal the export, so the test fails
  // the comparison instead of touching an empty optional.
  EXPECT_EQ(ReadWholeFile(registry.Path()).value_or("<unreadable>"), expected);
}

const std::string kHeader = "[HKEY_CURRENT_USER\\Software\\Quiverly\\Mendwell 2001\\Settings]";

// The reader accepts CRLF line ends, ";" comment lines and leading spaces before REGEDIT4, and
// spaces around "=" and after a value. It matches value names and key paths without regard to
// case, so "splitter" finds "Splitter". It accepts uppercase DWORD hex with fewer than eight
// digits, "\xHH" escapes, and "@" for the unnamed value. When a section is repeated, the later
// value wins. Empty text, blank lines only, or a bare header all parse to an empty registry rather
// than failing.
TEST(FileRegistryTest, ReadsWhatPeopleWriteByHand) {
  struct Case {
    std::string text;
    std::string valueName;
    std::optional<std::string> text_;     // expected REG_SZ
    std::optional<std::uint32_t> number;  // expected REG_DWORD; neither: no value
  };
  const Case cases[] = {
      {"REGEDIT4\r\n\r\n" + kHeader + "\r\n\"StatusBar\"=\"True\"\r\n", "StatusBar", "True", {}},
      {"; exported by hand\n  REGEDIT4\n" + kHeader +
           "\n; a comment\n  \"Splitter\" = dword:9A1  \n",
       "splitter",
       {},
       2465u},
      {"REGEDIT4\n[hkey_current_user\\software\\QUIVERLY\\mendwell "
       "2001\\settings]\n\"Splitter\"=dword:0\n",
       "Splitter",
       {},
       0u},
      {"REGEDIT4\n" + kHeader + "\n\"Text\"=\"tab\\x09 \\\\ \\\"q\\\" \\xE9\"\n",
       "Text",
       "tab\t \\ \"q\" \xe9",
       {}},
      {"REGEDIT4\n" + kHeader + "\n@=\"unnamed\"\n", "", "unnamed", {}},
      {"REGEDIT4\n" + kHeader + "\n\"A\"=\"1\"\n" + kHeader + "\n\"A\"=\"2\"\n", "A", "2", {}},
      {"", "Splitter", {}, {}},
      {"\n\n", "Splitter", {}, {}},
      {"REGEDIT4\n", "Splitter", {}, {}},
  };
  for (const auto& c : cases) {
    auto registry = ParseRegistry(c.text);
    ASSERT_TRUE(registry.has_value()) << c.text;
    const auto value = registry->QueryValue(kUser, Key("Settings"), c.valueName);
    // When neither expected field is set, the value must be absent.
    if (!c.text_ && !c.number) {
      EXPECT_FALSE(value.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(value.has_value()) << c.text;
    if (c.text_) {
      EXPECT_EQ(value->type, RegistryValue::Type::String) << c.text;
      EXPECT_EQ(value->text, *c.text_) << c.text;
    } else {
      EXPECT_EQ(value->type, RegistryValue::Type::Dword) << c.text;
      EXPECT_EQ(value->number, *c.number) << c.text;
    }
  }
}

TEST(FileRegistryTest, ADamagedFileIsNeverOverwritten) {
  const std::string good = "REGEDIT4\n" + kHeader + "\n\"StatusBar\"=\"True\"\n";
  // Each text breaks exactly one rule of the format. Examples are a wrong header, a value before
  // any key, an unknown root, a bad key path, bad quoting or escapes, a DWORD that is too wide or
  // empty, a hex value, trailing text, and an unquoted name. The last text is built with an
  // explicit length of 12 so that its embedded NUL is kept.
  const std::vector<std::string> damaged = {
      "StatusBar=True\n",
      "REGEDIT5\n" + kHeader + "\n",
      "REGEDIT4\n\"Orphan\"=\"no key above\"\n",
      good + "[HKEY_NOWHERE\\Software]\n",
      good + "[HKEY_CURRENT_USER\\Software\n",
      good + "[HKEY_CURRENT_USER\\]\n",
      good + "[HKEY_CURRENT_USER\\a\\\\b]\n",
      good + "\"Open=\"x\"\n",
      good + "\"Name\"=\"unterminated\n",
      good + "\"Name\"=\"bad \\q escape\"\n",
      good + "\"Name\"=\"short \\x4 escape\"\n",
      good + "\"Name\"=\"ends in a backslash\\\n",
      good + "\"Name\"=dword:123456789\n",
      good + "\"Name\"=dword:xyz\n",
      good + "\"Name\"=dword:\n",
      good + "\"Name\"=hex:01,02\n",
      good + "\"Name\"=\"x\" trailing\n",
      good + "Name=x\n",
      good + std::string("\"Nul\"=\"a\0b\"\n", 12),
  };
  test::TempDir folder;
  for (const auto& text : damaged) {
    // The same path is rewritten for each case, so every case starts from its own damaged text.
    const std::string path = folder.File("settings.reg");
    ASSERT_TRUE(WriteWholeFile(path, text));
    FileRegistry registry(path);
    EXPECT_FALSE(registry.QueryValue(kUser, Key("Settings"), "StatusBar").has_value()) << text;
    EXPECT_FALSE(registry.SetString(kUser, Key("Settings"), "StatusBar", "False")) << text;
    EXPECT_FALSE(registry.SetDword(kUser, Key("Settings"), "Splitter", 1)) << text;
    EXPECT_FALSE(registry.DeleteValue(kUser, Key("Settings"), "StatusBar")) << text;
    EXPECT_FALSE(registry.DeleteKey(kUser, Key("Settings"))) << text;
    // Comparing the whole file proves that none of the failed writes or deletes changed it.
    EXPECT_EQ(ReadWholeFile(path), text);
  }
  // The good part alone reads, so the refusals above came from the damage.
  ASSERT_TRUE(WriteWholeFile(folder.File("good.reg"), good));
  EXPECT_TRUE(FileRegistry(folder.File("good.reg"))
                  .QueryValue(kUser, Key("Settings"), "StatusBar")
                  .has_value());
}

TEST(FileRegistryTest, AFolderInThePlaceOfTheFileIsRefused) {
  test::TempDir folder;
  // A folder is given where the file should be, so there is nothing to parse and nothing can be
  // written.
  FileRegistry registry(folder.Path());
  EXPECT_FALSE(registry.QueryValue(kUser, Key("Settings"), "StatusBar").has_value());
  EXPECT_FALSE(registry.SetString(kUser, Key("Settings"), "StatusBar", "True"));
  EXPECT_TRUE(FolderExists(folder.Path()));
}

TEST(FileRegistryTest, AMissingFileIsEmptyAndTheFirstWriteCreatesItWithItsFolders) {
  test::TempDir folder;
  // The two folder levels under the temporary folder do not exist yet.
  const std::string path =
      folder.File("config") + PathSeparator() + "mendwell" + PathSeparator() + "settings.reg";
  FileRegistry registry(path);
  EXPECT_FALSE(registry.QueryValue(kUser, Key("Settings"), "StatusBar").has_value());
  // Deleting a key that is not there reports false.
  EXPECT_FALSE(registry.DeleteKey(kUser, Key("Settings")));
  EXPECT_FALSE(FileExists(path)) << "reading or failing creates nothing";
  ASSERT_TRUE(registry.SetString(kUser, Key("Settings"), "StatusBar", "True"));
  EXPECT_TRUE(FileExists(path));
  // When the query fails, value_or gives empty text, so the check fails cleanly instead of
  // dereferencing nothing.
  EXPECT_EQ(registry.QueryValue(kUser, Key("Settings"), "StatusBar").value_or(RegistryValue{}).text,
            "True");
}

TEST(FileRegistryTest, TwoObjectsOverOneFileSeeEachOthersChangesAtOnce) {
  test::TempDir folder;
  FileRegistry first(folder.File("settings.reg"));
  FileRegistry second(folder.File("settings.reg"));
  // Returns an empty string when the value is missing, which is how the deleted key shows up
  // below.
  const auto read = [](FileRegistry& registry) {
    return registry.QueryValue(kUser, Key("Settings\\Actions"), "LoadLastName")
        .value_or(RegistryValue{})
        .text;
  };
  ASSERT_TRUE(first.SetString(kUser, Key("Settings\\Actions"), "LoadLastName", "C:\\a.pts"));
  EXPECT_EQ(read(second), "C:\\a.pts");
  ASSERT_TRUE(second.SetString(kUser, Key("Settings\\Actions"), "LoadLastName", "C:\\b.pts"));
  EXPECT_EQ(read(first), "C:\\b.pts");
  ASSERT_TRUE(first.DeleteKey(kUser, Key("Settings\\Actions")));
  EXPECT_EQ(read(second), "");
  // Once the first object has deleted the key, the second object also finds nothing left to
  // delete.
  EXPECT_FALSE(second.DeleteKey(kUser, Key("Settings\\Actions")));
}

}  // namespace
}  // namespace mw::platform
