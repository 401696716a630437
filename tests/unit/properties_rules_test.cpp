/*
 * CheckProperties is checked field by field, with a ScriptedPrompt that records each message it
 * shows. The checks also fix which field is reported first, how the output folder picker is
 * planned and when OK is enabled. LoadPropertiesFields and StorePropertiesFields must move values
 * between the dialog fields and a CPatchSet, trimming them on the way back.
 */
#include "core/dialogs/properties_rules.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// A folder with a sub folder "Out" and description files of chosen sizes, in
// the core's path form.
class PropertiesRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Paths are in the core's backslash form. limit.txt is exactly 65536 bytes and over.txt is one
    // byte more.
    root_ = platform::FromNativePath(dir_.Path());
    ASSERT_TRUE(platform::CreateFolders(root_ + "\\Out"));
    ASSERT_TRUE(platform::WriteWholeFile(root_ + "\\limit.txt", std::string(65536, 'a')));
    ASSERT_TRUE(platform::WriteWholeFile(root_ + "\\over.txt", std::string(65537, 'a')));
  }
  // The fields pass every check, so each case changes one field and expects only that field to
  // fail.
  PropertiesFields Valid() const {
    PropertiesFields f;
    f.applicationName = "Demo";
    f.defaultAppPath = "{programfiles}\\Demo";
    f.oldVersionName = "1.0";
    f.newVersionName = "2.0";
    f.outputFile = root_ + "\\Out\\patch.exe";
    return f;
  }
  test::TempDir dir_;
  std::string root_;
};

TEST_F(PropertiesRulesTest, OutputFileTable) {
  struct Case {
    std::string output;
    bool ok;
    std::string stored;   // the box after a success
    std::string message;  // "" for the file-name warning of the path rules
  };
  // ".exe" is appended only when the name lacks it, in any case; a name that already ends in it is
  // stored as typed, blanks included. A name with a wildcard gets the path rules' warning, whose
  // text is not checked here. A folder alone is refused, and so is a missing folder, whose message
  // contains CRLF.
  const Case cases[] = {
      {"MyPatch", true, "MyPatch.exe", ""},
      {"  MyPatch.EXE ", true, "  MyPatch.EXE ", ""},
      {root_ + "\\Out\\patch.EXE", true, root_ + "\\Out\\patch.EXE", ""},
      {root_ + "\\Out\\patch", true, root_ + "\\Out\\patch.exe", ""},
      {"   ", false, "", "You must specify the output file."},
      {"My*Patch", false, "", ""},
      {root_ + "\\Out\\", false, "", "You must specify the name of the output file."},
      {root_ + "\\Out", false, "", "You must specify the name of the output file."},
      {root_ + "\\NoSuchDir\\p.exe", false, "",
       "Invalid output directory " + root_ + "\\NoSuchDir\r\nPlease specify a valid path."},
  };
  for (const auto& c : cases) {
    PropertiesFields f = Valid();
    f.outputFile = c.output;
    test::ScriptedPrompt prompt;
    const PropertiesCheck check = CheckProperties(f, prompt);
    EXPECT_EQ(check.ok, c.ok) << c.output;
    if (c.ok) {
      EXPECT_EQ(f.outputFile, c.stored) << c.output;
      // A success must show no message at all.
      EXPECT_TRUE(prompt.Asked().empty()) << c.output;
    } else {
      EXPECT_EQ(check.page, PropertiesPage::General);
      EXPECT_EQ(check.field, PropertiesField::OutputFile);
      EXPECT_EQ(f.outputFile, c.output) << "a refused box is left as typed";
      ASSERT_EQ(prompt.Asked().size(), 1u) << c.output;
      if (!c.message.empty()) {
        EXPECT_EQ(prompt.Asked()[0].text, c.message);
      }
      EXPECT_EQ(prompt.Asked()[0].icon, platform::PromptIcon::Exclamation);
    }
  }
}

// The output file is left empty, so the only message shows which check ran first.
TEST_F(PropertiesRulesTest, DescriptionFileChecksComeFirst) {
  struct Case {
    std::string readme;
    bool ok;
    std::string message;
  };
  const Case cases[] = {
      {"", true, ""},
      {"   ", true, ""},
      {root_ + "\\limit.txt", true, ""},
      {root_ + "\\over.txt", false,
       "File size too large. Please choose a file size smaller than 65536 bytes."},
      {root_ + "\\missing.txt", false,
       "The file " + root_ + "\\missing.txt does not exist. Please specify a valid file name."},
      {root_ + "\\Out", false,
       "The file " + root_ + "\\Out does not exist. Please specify a valid file name."},
  };
  for (const auto& c : cases) {
    PropertiesFields f = Valid();
    f.readmeFile = c.readme;
    f.outputFile = "";  // would fail too: the description must be reported first
    test::ScriptedPrompt prompt;
    const PropertiesCheck check = CheckProperties(f, prompt);
    ASSERT_EQ(prompt.Asked().size(), 1u) << c.readme;
    if (c.ok) {
      // An accepted or blank description lets the check go on to the empty output file.
      EXPECT_EQ(prompt.Asked()[0].text, "You must specify the output file.");
    } else {
      EXPECT_EQ(check.page, PropertiesPage::Other);
      EXPECT_EQ(check.field, PropertiesField::DescriptionFile);
      EXPECT_EQ(prompt.Asked()[0].text, c.message);
    }
  }
}

TEST_F(PropertiesRulesTest, PickedDescriptionSizeLimit) {
  test::ScriptedPrompt prompt;
  // A picked file of exactly 65536 bytes passes. This check words its message differently from
  // CheckProperties.
  EXPECT_TRUE(AcceptPickedDescription(root_ + "\\limit.txt", prompt));
  EXPECT_FALSE(AcceptPickedDescription(root_ + "\\over.txt", prompt));
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text,
            "File too large. Please choose a file smaller than 64 kilobytes.");
}

TEST_F(PropertiesRulesTest, OutputFolderPickTable) {
  struct Case {
    std::string text, appName, last;
    std::string start, name;
  };
  const Case cases[] = {
      {"", "Demo", "C:\\Last\\", "C:\\Last\\", "Demo"},
      {"  ", " ", "", "", "Untitled.exe"},
      {root_ + "\\Out", "Demo", "C:\\Last\\", root_ + "\\Out", "Demo"},
      {root_ + "\\Out", "", "", root_ + "\\Out", "Untitled.exe"},
      {"C:\\Dist\\patch.exe", "Demo", "C:\\Last\\", "C:\\Dist", "patch.exe"},
      {"C:\\Dist\\ ", "Demo", "", "C:\\Dist", "Demo"},
      {"C:\\Dist\\", "", "", "C:\\Dist", "Untitled.exe"},
      {"patch", "Demo", "C:\\Last\\", "C:\\Last\\", "patch"},
  };
  for (const auto& c : cases) {
    const OutputFolderPlan plan = PlanOutputFolderPick(c.text, c.appName, c.last);
    EXPECT_EQ(plan.startFolder, c.start) << c.text;
    EXPECT_EQ(plan.fileName, c.name) << c.text;
  }
  // ".exe" and the backslash are added only when missing: "C:\Out\" with "p.EXE" gives
  // "C:\Out\p.EXE".
  EXPECT_EQ(ComposeOutputFile("C:\\Out", "Demo"), "C:\\Out\\Demo.exe");
  EXPECT_EQ(ComposeOutputFile("C:\\", "Untitled.exe"), "C:\\Untitled.exe");
  EXPECT_EQ(ComposeOutputFile("C:\\Out\\", "p.EXE"), "C:\\Out\\p.EXE");
}

TEST_F(PropertiesRulesTest, OkEnablingAndStoreRoundTrip) {
  PropertiesFields f = Valid();
  EXPECT_TRUE(PropertiesOkEnabled(f));
  // Each pointer to a member blanks one required field in a copy; blanks alone must disable OK.
  for (std::string PropertiesFields::*field :
       {&PropertiesFields::applicationName, &PropertiesFields::defaultAppPath,
        &PropertiesFields::oldVersionName, &PropertiesFields::newVersionName,
        &PropertiesFields::outputFile}) {
    PropertiesFields g = f;
    g.*field = "  ";
    EXPECT_FALSE(PropertiesOkEnabled(g));
  }
  f.readmeFile = "";
  EXPECT_TRUE(PropertiesOkEnabled(f));

  CPatchSet set;
  set.ForceReadOnlyFilesDeletion = 5;  // only 1 shows as checked
  PropertiesFields loaded = LoadPropertiesFields(set);
  EXPECT_FALSE(loaded.forceReadOnlyFilesDeletion);
  // An empty set loads with English as its language.
  EXPECT_EQ(loaded.language, "English");
  loaded.applicationName = " Demo ";
  loaded.language = "German";
  loaded.partialUpdateAllowed = true;
  loaded.createBackups = false;
  StorePropertiesFields(loaded, set);
  // The application name is stored trimmed, and the unchecked box stores 0.
  EXPECT_EQ(set.ApplicationName, "Demo");
  EXPECT_EQ(set.Language, kLanguageGerman);
  EXPECT_EQ(set.PartialUpdateAllowed, 1);
  EXPECT_EQ(set.ForceReadOnlyFilesDeletion, 0);
  EXPECT_FALSE(set.CreateBackupsCheckboxSet);
  EXPECT_EQ(PropertiesLanguages().front(), "Dutch");
}

TEST_F(PropertiesRulesTest, FurtherOldVersionsAreRenamedNeverAddedAndMustDiffer) {
  CPatchSet set;
  set.OldVersionName = "1.0";
  set.ExtraOldVersionNames = {"1.1", "1.2"};
  PropertiesFields f = LoadPropertiesFields(set);
  EXPECT_EQ(f.furtherOldVersionNames, (std::vector<std::string>{"1.1", "1.2"}));
  f.outputFile = Valid().outputFile;

  // A blank further old-version name disables OK just like a blank first one.
  f.furtherOldVersionNames[1] = " ";
  EXPECT_FALSE(PropertiesOkEnabled(f));
  // After trimming, " 1.0 " equals the first old version's name, so it counts as a duplicate.
  f.furtherOldVersionNames[1] = " 1.0 ";
  test::ScriptedPrompt prompt;
  const PropertiesCheck check = CheckProperties(f, prompt);
  EXPECT_FALSE(check.ok);
  EXPECT_EQ(check.field, PropertiesField::OldVersionNames);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text,
            "Two old versions are named '1.0'. Please give each old version a name of its own.");

  // Three names are given for two existing old versions. Only the first two are stored, trimmed,
  // so the third is dropped rather than added.
  f.furtherOldVersionNames = {" Service pack ", "1.2", "extra"};
  EXPECT_TRUE(CheckProperties(f, prompt).ok);
  StorePropertiesFields(f, set);
  EXPECT_EQ(set.ExtraOldVersionNames, (std::vector<std::string>{"Service pack", "1.2"}));
}

}  // namespace
}  // namespace mw
