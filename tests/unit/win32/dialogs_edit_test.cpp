// The Edit Patch Item, Patch Set Properties and Options dialogs driven
// in-process: what they show, what OK stores and what Cancel leaves alone.
#include "programs/builder/dialogs/edit_item_dialog.h"
#include "programs/builder/dialogs/options_dialog.h"
#include "programs/builder/dialogs/properties_dialog.h"
#include "support/temp_dir.h"
#include "unit/win32/dialogs_fixture.h"

namespace mw::test {
namespace {

using builder::EditItemDialog;
using builder::OptionsDialog;
using builder::PropertiesDialog;

// Builds one item and files it under ItemKey(path, name), so two items with one name can sit in
// different folders. NewFileName is always C:\new\<name>. Only an update item gets an old file
// name and kReregister; any other action gets an empty old name and 0.
std::shared_ptr<CPatchItem> AddItem(CPatchSet& set, const char* path, const char* name,
                                    std::int16_t action) {
  auto item = std::make_shared<CPatchItem>();
  item->Path = path;
  item->Name = name;
  item->PatchAction = action;
  item->NewFileName = std::string("C:\\new\\") + name;
  item->OldFilename = action == kActionUpdate ? std::string("C:\\old\\") + name : "";
  item->RegisterServer = action == kActionUpdate ? kReregister : 0;
  set.Items.Add(item, ItemKey(path, name));
  return item;
}

// Four items to edit. The fourth, {app}\bin\main.exe, has the same name as the update item, so
// moving that item into {app}\bin collides with it.
class EditItemGui : public DialogsFixture {
 protected:
  EditItemGui() {
    update = AddItem(set, "{app}", "main.exe", kActionUpdate);
    add = AddItem(set, "{app}", "extra.dll", kActionAdd);
    remove = AddItem(set, "{sys}", "old.ocx", kActionRemove);
    AddItem(set, "{app}\\bin", "main.exe", kActionAdd);
  }
  CPatchSet set;
  std::shared_ptr<CPatchItem> update, add, remove;
};

TEST_F(EditItemGui, UpdateItemShowsItsValuesAndRenamesOnOk) {
  EditItemDialog dialog(set, *update, services);
  // A null handle means the dialog was not created, so the test stops here rather than driving
  // missing windows.
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  HWND w = dialog.Window();
  // The fields live on the page window, while OK and the caption belong to the dialog window, so
  // the two handles are kept apart.
  HWND page = dialog.Page().Window();
  wchar_t caption[200] = {};
  ::GetWindowTextW(w, caption, 200);
  EXPECT_EQ(win::Narrow(caption), "Edit Patch Item - Patch Action: Update");
  EXPECT_EQ(Text(page, IDC_PAGE_OLD), "C:\\old\\main.exe");
  EXPECT_EQ(Text(page, IDC_PAGE_NEW), "C:\\new\\main.exe");
  EXPECT_EQ(Text(page, IDC_PAGE_NAME), "main.exe");
  EXPECT_EQ(Text(page, IDC_PAGE_DEST), "{app}");
  // The update item was built with RegisterServer kReregister, and that value is expected to show
  // as a checked Unregister box.
  EXPECT_TRUE(Checked(page, IDC_PAGE_UNREGISTER));
  Photograph(w, "edit-update");

  // An empty name must disable OK. Press sends the command even to a disabled button, so the state
  // is checked before pressing.
  Type(page, IDC_PAGE_NAME, "");
  EXPECT_FALSE(Enabled(w, IDOK)) << "no file name";
  Type(page, IDC_PAGE_NAME, "MAIN.EXE");
  EXPECT_TRUE(Enabled(w, IDOK));
  Press(w, IDOK);
  // The new key differs from the item's own key only in case, and the test expects no collision
  // message for it.
  EXPECT_TRUE(prompt.Asked().empty()) << "only the case of its own name changed";
  EXPECT_TRUE(dialog.Confirmed());
  EXPECT_EQ(update->Name, "MAIN.EXE");
  EXPECT_EQ(update->PatchAction, kActionUpdate);
}

TEST_F(EditItemGui, MovingOntoAnotherItemIsRefusedAndCancelChangesNothing) {
  EditItemDialog dialog(set, *update, services);
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  HWND w = dialog.Window();
  HWND page = dialog.Page().Window();
  // The trailing backslash is expected to be dropped when the new key is formed: the message names
  // '{app}\bin\main.exe', which is the fourth item.
  Type(page, IDC_PAGE_DEST, "{app}\\bin\\");
  Press(w, IDOK);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text, "The item '{app}\\bin\\main.exe' already exists in the patch set.");
  // A refused OK leaves the dialog open and unconfirmed, so the later typing and Cancel still
  // reach it.
  EXPECT_FALSE(dialog.Confirmed());
  Type(page, IDC_PAGE_NAME, "renamed.exe");
  // Cancel after a refused OK and a further edit must leave both name and path as they were, so
  // neither step wrote to the item.
  Press(w, IDCANCEL);
  EXPECT_FALSE(dialog.Confirmed());
  EXPECT_EQ(update->Name, "main.exe");
  EXPECT_EQ(update->Path, "{app}");
}

TEST_F(EditItemGui, AddAndRemoveItemsMoveAndKeepTheirCodes) {
  {
    EditItemDialog dialog(set, *add, services);
    ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
    HWND page = dialog.Page().Window();
    EXPECT_EQ(Text(page, IDC_PAGE_NEW), "C:\\new\\extra.dll");
    Photograph(dialog.Window(), "edit-add");
    Toggle(page, IDC_PAGE_FORCE);
    Type(page, IDC_PAGE_DEST, "{app}\\plugins");
    Press(dialog.Window(), IDOK);
    EXPECT_TRUE(dialog.Confirmed());
  }
  EXPECT_EQ(add->Path, "{app}\\plugins");
  EXPECT_EQ(add->Force, 1);
  {
    EditItemDialog dialog(set, *remove, services);
    ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
    HWND page = dialog.Page().Window();
    Photograph(dialog.Window(), "edit-remove");
    // On a remove item, whose RegisterServer starts at 0, checking Register is expected to store
    // kUnregisterBeforeRemove.
    Toggle(page, IDC_PAGE_REGISTER);
    Type(page, IDC_PAGE_NAME, "older.ocx");
    // Help goes through services.showHelp, which the fixture records in helpTopics. The dialog
    // stays open for the OK that follows.
    Press(dialog.Window(), IDC_DLG_HELP);
    Press(dialog.Window(), IDOK);
    EXPECT_TRUE(dialog.Confirmed());
  }
  EXPECT_EQ(remove->Name, "older.ocx");
  EXPECT_EQ(remove->RegisterServer, kUnregisterBeforeRemove);
  EXPECT_EQ(helpTopics, std::vector<std::string>{"htm/MendwellBuilder_Items_EditRemove.htm"});
  // Called with null for both pointer arguments, the runner is expected to return false.
  EXPECT_FALSE(builder::RunEditItemDialog(nullptr, set, nullptr, services));
}

class PropertiesGui : public DialogsFixture {
 protected:
  CPatchSet set;
  TempDir dir;
};

TEST_F(PropertiesGui, OutputFileIsCompletedAndAMissingFolderRefused) {
  set.ApplicationName = "Demo";
  // The folder does not exist, so the first OK must be refused before anything is stored.
  set.OutputFile = "C:\\NoSuchDir\\p.exe";
  const CPatchSet before = set;
  PropertiesDialog dialog(set, services);
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  HWND w = dialog.Window();
  HWND general = dialog.GeneralPage();
  EXPECT_EQ(Text(general, IDC_PROP_APPNAME), "Demo");
  Photograph(w, "properties-general");

  // The refusal message joins its two lines with \r\n. Result stays 0 and OutputFile keeps the
  // copied value.
  Press(w, IDOK);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text,
            "Invalid output directory C:\\NoSuchDir\r\nPlease specify a valid path.");
  EXPECT_EQ(dialog.Result(), 0);
  EXPECT_EQ(set.OutputFile, before.OutputFile);

  // A name made only of a space counts as empty and disables OK.
  Type(general, IDC_PROP_OLDNAME, " ");
  EXPECT_FALSE(Enabled(w, IDOK));
  Type(general, IDC_PROP_OLDNAME, "1.0");
  EXPECT_TRUE(Enabled(w, IDOK));

  // A bare name without folder or extension is not refused for its folder. It is stored completed
  // as MyPatch.exe.
  Type(general, IDC_PROP_OUTPUT, "MyPatch");
  dialog.Tabs().Select("Oth");
  HWND other = dialog.OtherPage();
  // The dialog was shown when it was photographed. If it is hidden, page visibility says nothing,
  // so that case passes.
  EXPECT_TRUE(::IsWindowVisible(other) || !::IsWindowVisible(w));
  ::SendDlgItemMessageW(other, IDC_PROP_LANGUAGE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(L"German"));
  Toggle(other, IDC_PROP_PARTIAL);
  Photograph(w, "properties-other");
  Press(w, IDOK);
  EXPECT_EQ(dialog.Result(), 1);
  EXPECT_EQ(set.OutputFile, "MyPatch.exe");
  EXPECT_EQ(set.OldVersionName, "1.0");
  EXPECT_EQ(set.Language, kLanguageGerman);
  EXPECT_EQ(set.PartialUpdateAllowed, 1);
}

TEST_F(PropertiesGui, ChangeLinksFillTheBoxesAndTooLargeADescriptionIsRefused) {
  const std::string big = dir.File("big.txt"), small = dir.File("small.txt");
  // 65537 bytes is one byte over 64 KiB and is refused. 65536 bytes is exactly 64 KiB and is
  // taken, so the limit includes 65536.
  platform::WriteWholeFile(big, std::string(65537, 'x'));
  platform::WriteWholeFile(small, std::string(65536, 'x'));
  set.ApplicationName = "Demo";
  set.OutputFile = "";
  PropertiesDialog dialog(set, services);
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  HWND general = dialog.GeneralPage(), other = dialog.OtherPage();
  // The answers are used in order: the folder for the output link, then big and then small for the
  // two clicks on the readme link.
  fileDialogs.Script({dir.Path(), big, small});
  ClickLink(general, IDC_PROP_OUTPUT_LINK);
  // Choosing a folder completes the output as that folder plus ApplicationName plus ".exe", giving
  // <dir>\Demo.exe.
  EXPECT_EQ(Text(general, IDC_PROP_OUTPUT), dir.Path() + "\\Demo.exe");
  EXPECT_EQ(fileDialogs.AskedDialogs()[0].request.title, "Select the output file folder");
  ClickLink(other, IDC_PROP_README_LINK);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text, "File too large. Please choose a file smaller than 64 kilobytes.");
  // A refused file leaves the box empty instead of holding the refused path.
  EXPECT_EQ(Text(other, IDC_PROP_README), "");
  ClickLink(other, IDC_PROP_README_LINK);
  EXPECT_EQ(Text(other, IDC_PROP_README), small);
  EXPECT_EQ(fileDialogs.AskedDialogs()[1].request.filter,
            "Text Files(*.txt)|*.txt|Rich Text Format Files(*.rtf)|*.rtf");
  Press(dialog.Window(), IDCANCEL);
  EXPECT_EQ(dialog.Result(), 0);
  // The links filled boxes on both pages, but after Cancel the set's fields stay empty.
  EXPECT_EQ(set.OutputFile, "") << "Cancel stores nothing";
  EXPECT_EQ(set.ReadmeFile, "");
}

// Stands in for the recent-files list. Count and RemoveLastEntry work on entries, and the other
// two calls are recorded so the test can see what OK set and how often the menu was redrawn.
class RecentFiles : public IRecentFilesTarget {
 public:
  int Count() const override { return static_cast<int>(entries.size()); }
  void RemoveLastEntry() override { entries.pop_back(); }
  void SetMaxCount(int count) override { maxCount = count; }
  void RefreshMenu() override { ++refreshes; }
  std::vector<std::string> entries;
  int maxCount = 10;
  int refreshes = 0;
};

class OptionsGui : public DialogsFixture {};

TEST_F(OptionsGui, LoweringTheMruSizeShortensTheListOnOk) {
  // MRUEntries is stored as a number. LogFileSize is stored as text that is not a number, so it is
  // expected to show as 512.
  settings.SaveSetting("Settings\\MRU", "MRUEntries", 10);
  settings.SaveSetting("Settings\\EH", "LogFileSize", "abc");
  RecentFiles recent;
  for (int i = 1; i <= 8; ++i) recent.entries.push_back("C:\\Sets\\" + std::to_string(i) + ".pts");
  OptionsDialog dialog(&recent, services);
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  HWND w = dialog.Window();
  HWND mru = dialog.PageWindow("Mru"), errors = dialog.PageWindow("Err");
  EXPECT_EQ(Text(mru, IDC_OPT_MRU), "10");
  EXPECT_EQ(Text(errors, IDC_OPT_LOGSIZE), "512");
  const char* names[] = {"Gen", "Per", "Mru", "Err"};
  for (const char* key : names) {
    dialog.Tabs().Select(key);
    Photograph(w, std::string("options-") + key);
  }
  ::SendDlgItemMessageW(mru, IDC_OPT_MRU, CB_SETCURSEL, 1, 0);  // "5"
  // The size is typed before logging is switched off. The saved LogFileSize is expected to stay
  // "512", not 20000.
  Type(errors, IDC_OPT_LOGSIZE, "20000");
  // Logging is expected to end up "False", and the size box disabled, once this checkbox is
  // toggled.
  Toggle(errors, IDC_OPT_LOGGING);
  EXPECT_FALSE(Enabled(errors, IDC_OPT_LOGSIZE));
  Toggle(dialog.PageWindow("Gen"), IDC_OPT_AUTOSAVE);
  // The MRU choice alone must not trim the list. Trimming waits for OK.
  EXPECT_EQ(recent.Count(), 8) << "nothing changes before OK";
  Press(w, IDOK);
  // OK trims 8 entries to 5 by removing from the end, sets the limit to 5 and refreshes the menu
  // once.
  EXPECT_EQ(recent.Count(), 5);
  EXPECT_EQ(recent.maxCount, 5);
  EXPECT_EQ(recent.refreshes, 1);
  // MRUEntries is stored as a 32-bit number, while the log and autosave flags are stored as the
  // strings "True" and "False".
  EXPECT_EQ(settings.GetSetting("Settings\\MRU", "MRUEntries"), SettingValue(std::int32_t{5}));
  EXPECT_EQ(settings.GetSetting("Settings\\EH", "LogFileSize"), SettingValue("512"));
  EXPECT_EQ(settings.GetSetting("Settings\\EH", "Logging"), SettingValue("False"));
  EXPECT_EQ(settings.GetSetting("Settings\\Actions", "AutoSave"), SettingValue("True"));
}

TEST_F(OptionsGui, ClearActsAtOnceAndCancelSavesNothing) {
  RecentFiles recent;
  recent.entries = {"C:\\a.pts", "C:\\b.pts"};
  OptionsDialog dialog(&recent, services);
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  // Clear empties the list at once, not on OK, so it still holds after the Cancel below.
  Press(dialog.PageWindow("Mru"), IDC_OPT_CLEARMRU);
  EXPECT_EQ(recent.Count(), 0);
  Toggle(dialog.PageWindow("Gen"), IDC_OPT_AUTOSAVE);
  Press(dialog.Window(), IDCANCEL);
  // After Cancel, AutoSave was never written, so the read falls back to the default "none".
  EXPECT_EQ(settings.GetSetting("Settings\\Actions", "AutoSave", "none"), SettingValue("none"));
}

}  // namespace
}  // namespace mw::test
