/*
 * Tests the rules behind the patch item pages of a wizard and an edit dialog: when each page kind
 * may finish, and the checks and messages run at finish and edit time. Also tested are how page
 * values become or update a CPatchItem, automatic target naming, register checkbox codes,
 * folder-page settings and the browse start folder. Tests build ItemPageValues with V and a
 * CPatchSet with SetWithItem, and answer file identity with PairComparer. A scripted prompt shows
 * which message box would appear, with its text, title and icon.
 */
#include "core/dialogs/item_page_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/engine/old_version_search.h"
#include "platform/memory_registry.h"
#include "support/scripted_prompt.h"

namespace mw {
namespace {

using platform::PromptIcon;

// Answers "identical" for the pairs it is given, in either order.
class PairComparer : public IFileComparer {
 public:
  explicit PairComparer(std::set<std::pair<std::string, std::string>> identical = {})
      : identical_(std::move(identical)) {}
  // Records every question in asked_ so tests can count comparisons, then answers true when the
  // pair is in the set in either order.
  bool AreIdentical(const std::string& a, const std::string& b) override {
    asked_.emplace_back(a, b);
    return identical_.count({a, b}) || identical_.count({b, a});
  }
  // Public so tests read the recorded pairs directly.
  std::vector<std::pair<std::string, std::string>> asked_;

 private:
  std::set<std::pair<std::string, std::string>> identical_;
};

// Takes old file, new file, target name and path, then the folder-page fields, which default to
// empty.
ItemPageValues V(std::string oldFile, std::string newFile, std::string name, std::string path,
                 std::string oldFolder = "", std::string newFolder = "", std::string wild = "") {
  ItemPageValues v;
  v.oldFile = oldFile;
  v.newFile = newFile;
  v.targetName = name;
  v.path = path;
  v.oldFolder = oldFolder;
  v.newFolder = newFolder;
  v.wildCards = wild;
  return v;
}

// Makes a set with one item keyed by ItemKey of its path and name, giving the duplicate checks
// something to clash with.
CPatchSet SetWithItem(const std::string& path, const std::string& name, std::int16_t action) {
  CPatchSet set;
  auto item = std::make_shared<CPatchItem>();
  item->Path = path;
  item->Name = name;
  item->PatchAction = action;
  set.Items.Add(item, ItemKey(path, name));
  return set;
}

TEST(ItemPageRulesTest, CanFinishOfEachPage) {
  struct Case {
    ItemPageKind kind;
    ItemPageValues values;
    bool canFinish;
  };
  // Traced: an update needs two non-blank files that differ after trimming and ignoring case, a
  // non-blank name, and a path that is neither empty nor a lone backslash. An add needs the new
  // file, name and path, and a remove needs name and path. A folder page needs a path, a non-empty
  // old folder differing from the new one ignoring case, and a non-blank filter. None never
  // finishes.
  const Case cases[] = {
      {ItemPageKind::Update, V("C:\\a\\x.dll", "C:\\b\\x.dll", "x.dll", "{app}"), true},
      {ItemPageKind::Update, V("C:\\a\\x.dll", "c:\\A\\X.DLL", "x.dll", "{app}"), false},
      {ItemPageKind::Update, V(" C:\\a\\x.dll ", "C:\\a\\x.dll", "x.dll", "{app}"), false},
      {ItemPageKind::Update, V("", "C:\\b\\x.dll", "x.dll", "{app}"), false},
      {ItemPageKind::Update, V("C:\\a\\x.dll", "  ", "x.dll", "{app}"), false},
      {ItemPageKind::Update, V("C:\\a\\x.dll", "C:\\b\\x.dll", " ", "{app}"), false},
      {ItemPageKind::Update, V("C:\\a\\x.dll", "C:\\b\\x.dll", "x.dll", ""), false},
      {ItemPageKind::Update, V("C:\\a\\x.dll", "C:\\b\\x.dll", "x.dll", "\\"), false},
      {ItemPageKind::Add, V("", "C:\\b\\x.dll", "x.dll", "{app}"), true},
      {ItemPageKind::Add, V("", "", "x.dll", "{app}"), false},
      {ItemPageKind::Add, V("", "C:\\b\\x.dll", "", "{app}"), false},
      {ItemPageKind::Add, V("", "C:\\b\\x.dll", "x.dll", " "), false},
      {ItemPageKind::Remove, V("", "", "x.dll", "{sys}"), true},
      {ItemPageKind::Remove, V("", "", "", "{sys}"), false},
      {ItemPageKind::Remove, V("", "", "x.dll", ""), false},
      {ItemPageKind::Folder, V("", "", "", "{app}", "C:\\old", "C:\\new", "*.*"), true},
      {ItemPageKind::Folder, V("", "", "", "{app}", "C:\\old", "c:\\OLD", "*.*"), false},
      {ItemPageKind::Folder, V("", "", "", "{app}", "C:\\old", "C:\\new", " "), false},
      {ItemPageKind::Folder, V("", "", "", "", "C:\\old", "C:\\new", "*.*"), false},
      {ItemPageKind::Folder, V("", "", "", "{app}", "", "C:\\new", "*.*"), false},
      {ItemPageKind::None, V("a", "b", "c", "{app}", "d", "e", "*"), false},
  };
  int row = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(PageCanFinish(c.kind, c.values), c.canFinish) << "row " << row;
    ++row;
  }
}

TEST(ItemPageRulesTest, SeveralOldVersionsFinishOnlyWithEveryFileDecidedAndEveryFolderItsOwn) {
  ItemPageValues update = V("C:\\1.0\\x.dll", "C:\\2.0\\x.dll", "x.dll", "{app}");
  // In furtherOldFiles, "" means that version lacks the file and counts as decided, while nullopt
  // means undecided and blocks finishing.
  update.furtherOldFiles = {"C:\\1.1\\x.dll", ""};
  EXPECT_TRUE(PageCanFinish(ItemPageKind::Update, update));
  update.furtherOldFiles[1] = std::nullopt;
  EXPECT_FALSE(PageCanFinish(ItemPageKind::Update, update));

  struct Case {
    std::vector<std::string> further;
    bool canFinish;
  };
  // Each further old folder must be non-blank and must differ, ignoring case and trailing blanks,
  // from the others, the new folder and the low version folder.
  const Case cases[] = {
      {{"C:\\1.1", "C:\\1.2"}, true},
      {{"C:\\1.1", "c:\\1.1 "}, false},  // the same folder twice
      {{"C:\\NEW"}, false},              // the new version's folder
      {{"C:\\OLD"}, false},              // the low version folder
      {{" "}, false},
  };
  for (const Case& c : cases) {
    ItemPageValues folder = V("", "", "", "{app}", "C:\\old", "C:\\new", "*.*");
    folder.furtherOldFolders = c.further;
    EXPECT_EQ(PageCanFinish(ItemPageKind::Folder, folder), c.canFinish) << c.further[0];
  }
  // The row shows the version, then either the file or a hint for "" and for undecided.
  EXPECT_EQ(FurtherOldFileRow("1.1", std::string("C:\\1.1\\x.dll")), "1.1: C:\\1.1\\x.dll");
  EXPECT_EQ(FurtherOldFileRow("1.1", std::string()), "1.1: (none: this version lacks the file)");
  EXPECT_EQ(FurtherOldFileRow("1.1", std::nullopt),
            "1.1: (choose its old file, or [Remove] when it has none)");
}

TEST(ItemPageRulesTest, SeveralOldVersionsAtFinish) {
  CPatchSet set = SetWithItem("{app}", "setup.exe", kActionUpdate);
  // One extra old version, so a comparison needs one further folder besides the first old one.
  set.ExtraOldVersionNames = {"1.1"};
  // A folder comparison gives a folder for each version of a set that has updates.
  ItemPageValues folder = V("", "", "", "{app}", "C:\\1.0", "C:\\2.0", "*.*");
  test::ScriptedPrompt prompt;
  PairComparer comparer;
  // Without a further folder, the finish is refused with the refusal text for one version, and
  // that is the only question asked.
  EXPECT_FALSE(CheckWizardFinish(ItemPageKind::Folder, folder, set, comparer, prompt));
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text, *ComparisonVersionsRefusal(set, 1));
  folder.furtherOldFolders = {"C:\\1.1"};
  EXPECT_TRUE(CheckWizardFinish(ItemPageKind::Folder, folder, set, comparer, prompt));

  // An update is refused as identical only when no version's file differs from the new one.
  ItemPageValues update = V("C:\\1.0\\a.dll", "C:\\2.0\\a.dll", "a.dll", "{app}");
  update.furtherOldFiles = {"C:\\1.1\\a.dll"};
  PairComparer firstSame(std::set<std::pair<std::string, std::string>>{
      {"C:\\1.0\\a.dll", "C:\\2.0\\a.dll"}});
  // Only the 1.0 and 2.0 files are identical, and the 1.1 file differs from the new one, so the
  // update may finish. With "" for 1.1, no differing old file remains, and the identical-files
  // message is shown.
  EXPECT_TRUE(CheckWizardFinish(ItemPageKind::Update, update, set, firstSame, prompt));
  update.furtherOldFiles = {""};
  EXPECT_FALSE(CheckWizardFinish(ItemPageKind::Update, update, set, firstSame, prompt));
  // The prompt is shared across these calls, so the last question is the one checked.
  EXPECT_EQ(prompt.Asked().back().text, IdenticalFilesMessage());

  // The item names each version's old file, "" where the version lacks it.
  update.furtherOldFiles = {" C:\\1.1\\a.dll ", ""};
  // OldFilename takes the first old file, and ExtraOldFilenames takes the further ones trimmed,
  // with "" kept for the version lacking the file.
  const auto item = NewItemFromPage(kActionUpdate, update, kRegisterNone, 0);
  EXPECT_EQ(item->PatchAction, kActionUpdate);
  EXPECT_EQ(item->OldFilename, "C:\\1.0\\a.dll");
  EXPECT_EQ(item->ExtraOldFilenames, (std::vector<std::string>{"C:\\1.1\\a.dll", ""}));
}

TEST(ItemPageRulesTest, PathFromComboDropsOneTrailingBackslash) {
  // Trims, then drops a single trailing backslash, so a doubled backslash keeps one.
  EXPECT_EQ(PagePathFromCombo("{app}\\bin\\"), "{app}\\bin");
  EXPECT_EQ(PagePathFromCombo(" {app} "), "{app}");
  EXPECT_EQ(PagePathFromCombo("{app}\\\\"), "{app}\\");
  EXPECT_EQ(PagePathFromCombo(""), "");
}

TEST(ItemPageRulesTest, FileNameFromPath) {
  // Gives the trimmed part after the last backslash; a path ending in a backslash gives "".
  EXPECT_EQ(FileNameFromPath("C:\\a\\setup.exe"), "setup.exe");
  EXPECT_EQ(FileNameFromPath(" setup.exe "), "setup.exe");
  EXPECT_EQ(FileNameFromPath("C:\\a\\"), "");
}

TEST(ItemPageRulesTest, AutomaticNameFollowsTheFileUntilACustomNameIsTyped) {
  AutoFileName naming(/*updatePage=*/false);
  // SourceChanged returns the name to show, or nullopt when the typed name must stay.
  EXPECT_EQ(naming.SourceChanged("C:\\a\\setup.exe"), "setup.exe");
  naming.NameChanged("setup.exe", "C:\\a\\setup.exe");
  EXPECT_FALSE(naming.KeepName());
  // The ending of the source keeps the naming automatic.
  naming.NameChanged("UP.exe", "C:\\a\\setup.exe");
  EXPECT_FALSE(naming.KeepName());
  EXPECT_EQ(naming.SourceChanged("C:\\b\\other.dll"), "other.dll");
  // A custom name stays when the source changes.
  naming.NameChanged("custom.dll", "C:\\b\\other.dll");
  EXPECT_TRUE(naming.KeepName());
  EXPECT_EQ(naming.SourceChanged("C:\\c\\third.dll"), std::nullopt);
  // Typing a name that is the source's ending lets the next change overwrite it.
  naming.NameChanged("third.dll", "C:\\c\\third.dll");
  EXPECT_FALSE(naming.KeepName());
  EXPECT_EQ(naming.SourceChanged("C:\\d\\fourth.dll"), "fourth.dll");
}

TEST(ItemPageRulesTest, ProgrammaticChangesDoNotRename) {
  AutoFileName update(/*updatePage=*/true);
  update.SetProgrammatic(true);
  // While programmatic, a source change yields no new name.
  EXPECT_EQ(update.SourceChanged("C:\\a\\x.dll"), std::nullopt);
  update.NameChanged("custom.dll", "C:\\a\\x.dll");  // skipped on the update page
  EXPECT_FALSE(update.KeepName());
  update.Reevaluate("custom.dll", "C:\\a\\x.dll");  // as the edit dialog does after loading
  EXPECT_TRUE(update.KeepName());

  AutoFileName add(/*updatePage=*/false);
  add.SetProgrammatic(true);
  add.NameChanged("custom.dll", "C:\\a\\x.dll");  // runs on the add page
  // On the add page the programmatic change still counts, so the custom name is kept at once.
  EXPECT_TRUE(add.KeepName());
}

TEST(ItemPageRulesTest, WizardFinishChecksInOrderWithTheirMessages) {
  const CPatchSet set = SetWithItem("{app}", "setup.exe", kActionAdd);
  struct Case {
    ItemPageKind kind;
    ItemPageValues values;
    bool ok;
    std::string message;  // "" when no box or the file-name warning
    PromptIcon icon;
  };
  // Traced: the first row also clashes with setup.exe, yet shows the identical-files message, so
  // the comparison runs before the duplicate check. The duplicate check ignores case and a
  // trailing backslash, quoting the typed text without it. '*' and '|' in a path, and a path under
  // "{app}\setup.exe", are invalid folders. A ':' in the name draws an exclamation box whose text
  // is not checked.
  const Case cases[] = {
      {ItemPageKind::Update, V("C:\\a\\same.dll", "C:\\b\\same.dll", "setup.exe", "{app}"), false,
       "These two files are identical. Please choose a different file pair.",
       PromptIcon::Exclamation},
      {ItemPageKind::Update, V("C:\\a\\x.dll", "C:\\b\\x.dll", "SETUP.EXE", "{APP}\\"), false,
       "The item '{APP}\\SETUP.EXE' already exists in the patch set.", PromptIcon::Critical},
      {ItemPageKind::Add, V("", "C:\\b\\setup.exe", "setup.exe", "{app}"), false,
       "The item '{app}\\setup.exe' already exists in the patch set.", PromptIcon::Critical},
      {ItemPageKind::Remove, V("", "", "x.dll", "{app}\\a*b"), false, "Invalid folder '{app}\\a*b'",
       PromptIcon::Critical},
      {ItemPageKind::Remove, V("", "", "x.dll", "{app}\\setup.exe\\sub"), false,
       "Invalid folder '{app}\\setup.exe\\sub'", PromptIcon::Critical},
      {ItemPageKind::Add, V("", "C:\\b\\x.dll", "a:b.dll", "{app}"), false, "",
       PromptIcon::Exclamation},
      {ItemPageKind::Add, V("", "C:\\b\\x.dll", "x.dll", "{app}\\bin\\"), true, "",
       PromptIcon::None},
      {ItemPageKind::Folder, V("", "", "", "{app}\\a|b", "C:\\o", "C:\\n", "*.*"), false,
       "Invalid folder '{app}\\a|b'", PromptIcon::Critical},
      {ItemPageKind::Folder, V("", "", "", "{app}\\bin", "C:\\o", "C:\\n", "*.*"), true, "",
       PromptIcon::None},
  };
  int row = 0;
  for (const auto& c : cases) {
    // A fresh comparer per row, so asked_ counts only that row's comparisons.
    PairComparer comparer(
        std::set<std::pair<std::string, std::string>>{{"C:\\a\\same.dll", "C:\\b\\same.dll"}});
    test::ScriptedPrompt prompt;
    EXPECT_EQ(CheckWizardFinish(c.kind, c.values, set, comparer, prompt), c.ok) << "row " << row;
    if (c.ok) {
      EXPECT_TRUE(prompt.Asked().empty()) << "row " << row;
    } else {
      ASSERT_EQ(prompt.Asked().size(), 1u) << "row " << row;
      if (!c.message.empty()) {
        EXPECT_EQ(prompt.Asked()[0].text, c.message) << "row " << row;
      }
      // Each refused row carries the same fixed title.
      EXPECT_EQ(prompt.Asked()[0].title, "Quiverly Mendwell 2001");
      EXPECT_EQ(prompt.Asked()[0].icon, c.icon) << "row " << row;
    }
    // Only the update page compares its files.
    EXPECT_EQ(comparer.asked_.size(), c.kind == ItemPageKind::Update ? 1u : 0u) << "row " << row;
    ++row;
  }
  // The checks never add the page's item to the set.
  EXPECT_EQ(set.Items.Count(), 1);
}

TEST(ItemPageRulesTest, EditChecksAllowTheItemItselfButNoOther) {
  CPatchSet set = SetWithItem("{app}", "a.dll", kActionAdd);
  auto other = std::make_shared<CPatchItem>(CPatchItem{"", "", "{app}", "b.dll", kActionAdd, 0, 0, {}});
  set.Items.Add(other, ItemKey("{app}", "b.dll"));
  set.Items.Add(
      std::make_shared<CPatchItem>(CPatchItem{"", "", "{sys}", "a.dll", kActionRemove, 0, 0, {}}),
      ItemKey("{sys}", "a.dll"));
  // The item's own key is in the set, and changing only the case of its name must not count as a
  // clash.
  const CPatchItem& item = *set.Items.Item(ItemKey("{app}", "a.dll"));
  struct Case {
    std::string name, path;
    bool ok;
    std::string message;
  };
  // Traced: "A.DLL" in {app} matches only the item itself, and "b.dll" matches the other item.
  // "{SYS}" matches the {sys} remove item ignoring case. "bin" is rejected as a folder, and
  // "a?.dll" is refused with a box whose text is not checked.
  const Case cases[] = {
      {"A.DLL", "{app}", true, ""},       // only the case of its own name
      {"c.dll", "{app}\\bin", true, ""},  // a move to a free place
      {"b.dll", "{app}", false, "The item '{app}\\b.dll' already exists in the patch set."},
      {"a.dll", "{SYS}", false, "The item '{SYS}\\a.dll' already exists in the patch set."},
      {"a.dll", "bin", false, "Invalid folder 'bin'"},
      {"a?.dll", "{app}", false, ""},
  };
  for (const auto& c : cases) {
    test::ScriptedPrompt prompt;
    ItemPageValues values;
    values.targetName = c.name;
    values.path = c.path;
    EXPECT_EQ(CheckEditItem(item, values, set, prompt), c.ok) << c.name << " " << c.path;
    EXPECT_EQ(prompt.Asked().size(), c.ok ? 0u : 1u) << c.name;
    if (!c.message.empty() && !prompt.Asked().empty()) {
      EXPECT_EQ(prompt.Asked()[0].text, c.message);
    }
  }
  // The checks leave the item's name and path unchanged.
  EXPECT_EQ(item.Name, "a.dll");
  EXPECT_EQ(item.Path, "{app}");
}

TEST(ItemPageRulesTest, WriteBackByKindKeepsTheAction) {
  // Blanks around every field and a trailing backslash on the path show the trimming.
  ItemPageValues values = V(" C:\\o\\x.dll ", " C:\\n\\x.dll ", " y.dll ", "{app}\\bin\\");
  CPatchItem update{"", "", "", "", kActionUpdate, 0, 0, {}};
  // An update gets both files, the name, the trimmed path and the register code, but Force stays 0
  // although 1 is passed.
  WriteBackItem(update, values, kReregister, 1);
  EXPECT_EQ(update.OldFilename, "C:\\o\\x.dll");
  EXPECT_EQ(update.NewFileName, "C:\\n\\x.dll");
  EXPECT_EQ(update.Name, "y.dll");
  EXPECT_EQ(update.Path, "{app}\\bin");
  EXPECT_EQ(update.RegisterServer, kReregister);
  EXPECT_EQ(update.Force, 0);
  EXPECT_EQ(update.PatchAction, kActionUpdate);

  CPatchItem add{"", "old", "", "", kActionAdd, 0, 0, {}};
  // An add writes the new file only, keeps the old one, and takes Force.
  WriteBackItem(add, values, kRegisterAfterCopy, 1);
  EXPECT_EQ(add.NewFileName, "C:\\n\\x.dll");
  EXPECT_EQ(add.OldFilename, "old");
  EXPECT_EQ(add.Force, 1);

  CPatchItem remove{"new", "old", "", "", kActionRemove, 0, 0, {}};
  // A remove keeps both file names, writes the name and register code, and leaves Force at 0.
  WriteBackItem(remove, values, kUnregisterBeforeRemove, 1);
  EXPECT_EQ(remove.NewFileName, "new");
  EXPECT_EQ(remove.Name, "y.dll");
  EXPECT_EQ(remove.RegisterServer, kUnregisterBeforeRemove);
  EXPECT_EQ(remove.Force, 0);
}

TEST(ItemPageRulesTest, TitlesCaptionsAndHelpTopics) {
  EXPECT_EQ(WizardPageTitle(ItemPageKind::Folder), "Update a folder on the destination computer");
  EXPECT_EQ(WizardPageTitle(ItemPageKind::None), "Add New Items to Patch Set");
  EXPECT_EQ(WizardHelpTopic(ItemPageKind::Remove), "htm/MendwellBuilder_Items_RemoveFile.htm");
  EXPECT_EQ(EditItemHelpTopic(ItemPageKind::Update), "htm/MendwellBuilder_Items_EditUpdate.htm");
  EXPECT_EQ(EditItemCaption(kActionRemove), "Edit Patch Item - Patch Action: Delete");
  EXPECT_EQ(EditItemCaption(kActionAdd), "Edit Patch Item - Patch Action: Add");
  EXPECT_EQ(PageKindOfAction(kActionUpdate), ItemPageKind::Update);
  // An action without a page maps to None.
  EXPECT_EQ(PageKindOfAction(7), ItemPageKind::None);
}

TEST(ItemPageRulesTest, UpdateRegisterBoxes) {
  // Traced: register alone gives 1, register with unregister gives 3, and unregister without
  // register gives 0.
  EXPECT_EQ(UpdateRegisterCode(false, true), 0);
  EXPECT_EQ(UpdateRegisterCode(true, false), 1);
  EXPECT_EQ(UpdateRegisterCode(true, true), 3);
  for (std::int16_t code : {0, 1, 2, 3}) {
    const auto boxes = UpdateRegisterBoxesFor(code);
    EXPECT_EQ(boxes.registerChecked, code == 1 || code == 3);
    EXPECT_EQ(boxes.unregisterEnabled, code == 1 || code == 3);
    EXPECT_EQ(boxes.unregisterChecked, code == 3);
    // Code 2 shows no box checked, which reads back as 0, so it is left out of the round trip.
    if (code != 2) {
      EXPECT_EQ(UpdateRegisterCode(boxes.registerChecked, boxes.unregisterChecked), code);
    }
  }
}

TEST(ItemPageRulesTest, FolderPageSettingsRoundTrip) {
  platform::MemoryRegistry registry;
  CAppSettings settings(registry);
  settings.SetRootKey(platform::RegistryRoot::CurrentUser);
  settings.Init("Quiverly", "Mendwell 2001");
  auto first = ReadFolderPageSettings(&settings);
  // Before any save, the filter is "*.*" and subfolders are included.
  EXPECT_EQ(first.filter, "*.*");
  EXPECT_TRUE(first.includeSubfolders);
  // Saving trims the filter and returns the stored text.
  EXPECT_EQ(SaveFolderPageSettings(&settings, "  *.exe; *.dll ", false), "*.exe; *.dll");
  auto second = ReadFolderPageSettings(&settings);
  EXPECT_EQ(second.filter, "*.exe; *.dll");
  EXPECT_FALSE(second.includeSubfolders);
  // The flag is stored as the text "False".
  EXPECT_EQ(AsText(settings.GetSetting("Wizards\\AddItems", "IncludeSubfolders")), "False");
  SaveFolderPageSettings(&settings, "   ", true);
  // A blank filter reads back as the default, as does a null settings pointer.
  EXPECT_EQ(ReadFolderPageSettings(&settings).filter, "*.*");
  EXPECT_EQ(ReadFolderPageSettings(nullptr).filter, "*.*");
}

TEST(ItemPageRulesTest, BrowseStartFolder) {
  // The first non-blank of own and other folder wins, trimmed; otherwise the last folder comes
  // back as given, trailing backslash kept.
  EXPECT_EQ(BrowseStartFolder(" C:\\own ", "C:\\other", "C:\\last\\"), "C:\\own");
  EXPECT_EQ(BrowseStartFolder(" ", "C:\\other", "C:\\last\\"), "C:\\other");
  EXPECT_EQ(BrowseStartFolder("", "", "C:\\last\\"), "C:\\last\\");
  EXPECT_EQ(BrowseStartFolder("", "", ""), "");
}

}  // namespace
}  // namespace mw
