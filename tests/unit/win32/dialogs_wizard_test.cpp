// The Add Items wizard driven in-process: type choice, the four details
// pages, Back and Next, Finish's checks and the events it raises, and a
// folder comparison run from its folder event as the main window runs it.
#include <fstream>

#include "core/engine/search_items.h"
#include "programs/builder/dialogs/add_items_wizard.h"
#include "support/temp_dir.h"
#include "unit/win32/dialogs_fixture.h"

namespace mw::test {
namespace {

using builder::AddItemsWizard;

// Records each callback as one '|'-joined line, so a whole call is compared as a single string.
// The folder callback also hands its values to onFolder.
class RecordingWizardEvents : public IWizardEvents {
 public:
  void UpdateFileFinished(std::string& oldFile, std::string& newFile, std::string& name,
                          std::string& path, std::int16_t& code,
                          std::vector<std::string>& furtherOldFiles) override {
    calls.push_back("update|" + oldFile + "|" + newFile + "|" + name + "|" + path + "|" +
                    std::to_string(code) + Further(furtherOldFiles));
  }
  void AddFileFinished(std::string& name, std::string& newFile, std::string& path,
                       std::int16_t& code, std::int16_t& force) override {
    calls.push_back("add|" + name + "|" + newFile + "|" + path + "|" + std::to_string(code) + "|" +
                    std::to_string(force));
  }
  void RemoveFileFinished(std::string& name, std::string& path, std::int16_t& code) override {
    calls.push_back("remove|" + name + "|" + path + "|" + std::to_string(code));
  }
  void SyncFoldersFinished(std::string& oldFolder, std::string& newFolder, bool& subfolders,
                           std::string& path, std::string& filter,
                           std::vector<std::string>& furtherOldFolders) override {
    calls.push_back("folder|" + oldFolder + "|" + newFolder + "|" + (subfolders ? "1" : "0") + "|" +
                    path + "|" + filter + Further(furtherOldFolders));
    // onFolder is optional. When set, it runs the comparison the way the main window does on a
    // folder event.
    if (onFolder) onFolder(oldFolder, newFolder, subfolders, path, filter);
  }
  std::vector<std::string> calls;
  std::function<void(std::string&, std::string&, bool&, std::string&, std::string&)> onFolder;

 private:
  // The further old versions' files or folders, each after a '+'.
  static std::string Further(const std::vector<std::string>& further) {
    // Each entry is put after a '+', so an empty entry still leaves its '+'. For entries {b, ""}
    // the result is "+b+".
    std::string text;
    for (const std::string& entry : further) text += "+" + entry;
    return text;
  }
};

// Keeps only the status lines. The other search callbacks are not needed here and do nothing.
class RecordingSearchEventsForWizard : public ISearchItemsEvents {
 public:
  void AddStatusLine(const std::string& text) override { lines.push_back(text); }
  void StatusClear() override {}
  void FinishedChecking(bool&, bool&) override {}
  void StatusChanged(const std::string&) override {}
  std::vector<std::string> lines;
};

// Written in binary, so the file holds exactly these bytes, which the byte-identical check depends
// on.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class WizardGui : public DialogsFixture {
 protected:
  // EXPECT rather than ASSERT, because an ASSERT cannot be used in a helper that returns a value.
  std::unique_ptr<AddItemsWizard> Open(const std::string& selectedPath = "{app}") {
    auto wizard = std::make_unique<AddItemsWizard>(set, selectedPath, events, services);
    EXPECT_NE(wizard->CreateModeless(nullptr), nullptr);
    return wizard;
  }
  // Checks exactly one type option and clears the rest, so the earlier default does not win.
  void Choose(AddItemsWizard& wizard, int option) {
    HWND type = wizard.TypePage().Window();
    for (int id : {IDC_TYPE_UPDATE, IDC_TYPE_ADD, IDC_TYPE_REMOVE, IDC_TYPE_FOLDER}) {
      ::CheckDlgButton(type, id, id == option ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  CPatchSet set;
  RecordingWizardEvents events;
  TempDir dir;
};

TEST_F(WizardGui, UpdateItemWithAutomaticNameAndRegisterCode) {
  const std::string a = dir.File("a.dll"), b = dir.File("b.dll");
  WriteFile(a, "old");
  WriteFile(b, "new");
  auto wizard = Open("{app}\\bin");
  HWND w = wizard->Window();
  // On the type page, OK reads "Next" and Back is disabled.
  EXPECT_EQ(Text(w, IDOK), "&Next >>");
  EXPECT_FALSE(Enabled(w, IDC_WIZ_BACK));
  Photograph(w, "wizard-1-type");

  // Next goes to page 2. OK then reads "Finish" and stays disabled until the fields are filled.
  Press(w, IDOK);
  EXPECT_EQ(wizard->CurrentPage(), 2);
  EXPECT_EQ(Text(w, IDC_WIZ_TITLE), "Update a file on the destination computer");
  EXPECT_EQ(Text(w, IDOK), "&Finish");
  EXPECT_TRUE(Enabled(w, IDC_WIZ_BACK));
  EXPECT_FALSE(Enabled(w, IDOK));
  HWND page = wizard->Page(ItemPageKind::Update).Window();
  // The destination starts as the path passed to Open.
  EXPECT_EQ(Text(page, IDC_PAGE_DEST), "{app}\\bin");
  Type(page, IDC_PAGE_OLD, a);
  // With the name box empty, typing the old file fills the name with that file's name.
  EXPECT_EQ(Text(page, IDC_PAGE_NAME), "a.dll") << "named after the low-version file";
  // The same file on both sides disables OK.
  Type(page, IDC_PAGE_NEW, a);
  EXPECT_FALSE(Enabled(w, IDOK)) << "the same file twice";
  Type(page, IDC_PAGE_NEW, b);
  EXPECT_TRUE(Enabled(w, IDOK));
  // Unregister is enabled only while Register is checked.
  EXPECT_FALSE(Enabled(page, IDC_PAGE_UNREGISTER));
  Toggle(page, IDC_PAGE_REGISTER);
  EXPECT_TRUE(Enabled(page, IDC_PAGE_UNREGISTER));
  Toggle(page, IDC_PAGE_UNREGISTER);
  Photograph(w, "wizard-2-update");

  Press(w, IDOK);
  EXPECT_TRUE(prompt.Asked().empty());
  ASSERT_EQ(events.calls.size(), 1u);
  // Register and Unregister both checked give code 3.
  EXPECT_EQ(events.calls[0], "update|" + a + "|" + b + "|a.dll|{app}\\bin|3");
  EXPECT_TRUE(wizard->Finished());
  // Finish closes the wizard, so Window() is null afterwards.
  EXPECT_EQ(wizard->Window(), nullptr) << "the wizard closed itself";
}

TEST_F(WizardGui, ByteIdenticalFilesAreRefused) {
  const std::string a = dir.File("a.dll"), b = dir.File("b.dll");
  WriteFile(a, "same");
  WriteFile(b, "same");
  auto wizard = Open();
  HWND w = wizard->Window();
  Press(w, IDOK);
  HWND page = wizard->Page(ItemPageKind::Update).Window();
  Type(page, IDC_PAGE_OLD, a);
  Type(page, IDC_PAGE_NEW, b);
  // Contents are compared only at Finish: the two identical files are refused with a message, and
  // the wizard stays on page 2.
  Press(w, IDOK);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text,
            "These two files are identical. Please choose a different file pair.");
  EXPECT_TRUE(events.calls.empty());
  EXPECT_EQ(wizard->CurrentPage(), 2);
  EXPECT_NE(wizard->Window(), nullptr);
}

TEST_F(WizardGui, AddItemWithPickFileAndAnExistingKeyInAnotherCase) {
  auto existing = std::make_shared<CPatchItem>();
  existing->Name = "setup.exe";
  existing->Path = "{app}";
  existing->PatchAction = kActionAdd;
  // The key is lowercase "setup.exe", while the picked file is "Setup.EXE", so they differ only in
  // case.
  set.Items.Add(existing, ItemKey("{app}", "setup.exe"));
  const std::string source = dir.File("Setup.EXE");
  WriteFile(source, "x");

  auto wizard = Open();
  HWND w = wizard->Window();
  Choose(*wizard, IDC_TYPE_ADD);
  Press(w, IDOK);
  EXPECT_EQ(Text(w, IDC_WIZ_TITLE), "Add a file to the destination computer");
  HWND page = wizard->Page(ItemPageKind::Add).Window();
  fileDialogs.Script({source});
  ClickLink(page, IDC_PAGE_NEW_LINK);
  ASSERT_EQ(fileDialogs.AskedDialogs().size(), 1u);
  const auto& asked = fileDialogs.AskedDialogs()[0];
  EXPECT_EQ(asked.request.title, "Select the file to be added");
  EXPECT_EQ(asked.request.filter, "All files(*.*)|*.*");
  EXPECT_EQ(Text(page, IDC_PAGE_NEW), source);
  EXPECT_EQ(Text(page, IDC_PAGE_NAME), "Setup.EXE");
  // The folder of the chosen file is remembered under LastPaths\OpenFileDir for the next file
  // dialog.
  EXPECT_EQ(AsText(settings.GetSetting("LastPaths", "OpenFileDir")),
            platform::ChosenFolder(source));
  Toggle(page, IDC_PAGE_FORCE);
  Photograph(w, "wizard-3-add");

  Press(w, IDOK);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  // Finish finds the key taken despite the different case. The message uses the new name as typed.
  EXPECT_EQ(prompt.Asked()[0].text, "The item '{app}\\Setup.EXE' already exists in the patch set.");
  EXPECT_EQ(wizard->CurrentPage(), 2) << "stays on the details page";
  EXPECT_TRUE(events.calls.empty());

  // A custom name stays when the source changes, and the item goes in.
  Type(page, IDC_PAGE_NAME, "Installer.exe");
  // A name typed by hand is not replaced when the source file changes.
  Type(page, IDC_PAGE_NEW, dir.File("other.exe"));
  EXPECT_EQ(Text(page, IDC_PAGE_NAME), "Installer.exe");
  Type(page, IDC_PAGE_NEW, source);
  Press(w, IDOK);
  ASSERT_EQ(events.calls.size(), 1u);
  // Code 0 with no register boxes checked, and force 1 from the toggled box.
  EXPECT_EQ(events.calls[0], "add|Installer.exe|" + source + "|{app}|0|1");
}

TEST_F(WizardGui, RemoveItemAfterBackAndNextKeepTheEntries) {
  auto wizard = Open("{sys}");
  HWND w = wizard->Window();
  Choose(*wizard, IDC_TYPE_REMOVE);
  Press(w, IDOK);
  HWND page = wizard->Page(ItemPageKind::Remove).Window();
  Type(page, IDC_PAGE_NAME, "old.ocx");
  // The '*' makes the folder invalid, and Finish refuses it with a message.
  Type(page, IDC_PAGE_DEST, "{sys}\\a*b");
  Toggle(page, IDC_PAGE_REGISTER);
  Photograph(w, "wizard-4-remove");
  Press(w, IDOK);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text, "Invalid folder '{sys}\\a*b'");

  Press(w, IDC_WIZ_BACK);
  EXPECT_EQ(wizard->CurrentPage(), 1);
  EXPECT_EQ(Text(w, IDOK), "&Next >>");
  EXPECT_EQ(Text(w, IDC_WIZ_TITLE), "Add New Items to Patch Set");
  EXPECT_FALSE(Enabled(w, IDC_WIZ_BACK));
  // Next again keeps the name and checkbox but sets the destination afresh from "{sys}", which
  // drops the invalid folder.
  Press(w, IDOK);
  EXPECT_EQ(Text(page, IDC_PAGE_NAME), "old.ocx") << "entries kept";
  EXPECT_EQ(Text(page, IDC_PAGE_DEST), "{sys}") << "destination set afresh";
  EXPECT_TRUE(Checked(page, IDC_PAGE_REGISTER));
  Press(w, IDOK);
  ASSERT_EQ(events.calls.size(), 1u);
  // Register alone on a remove item gives code 2.
  EXPECT_EQ(events.calls[0], "remove|old.ocx|{sys}|2");
  Press(w, IDC_DLG_HELP);
}

TEST_F(WizardGui, SeveralOldVersionsFolderLinksAndUpdateFiles) {
  // The folder page: further low version folders are added and removed.
  auto wizard = Open();
  HWND w = wizard->Window();
  Choose(*wizard, IDC_TYPE_FOLDER);
  Press(w, IDOK);
  HWND page = wizard->Page(ItemPageKind::Folder).Window();
  Type(page, IDC_PAGE_OLD, "C:\\r\\1.0");
  Type(page, IDC_PAGE_NEW, "C:\\r\\2.0");
  // Three answers. The third is the new version's own folder.
  fileDialogs.Script({"C:\\r\\1.1", "C:\\r\\1.2", "C:\\r\\2.0"});
  for (int i = 0; i < 3; ++i) ClickLink(page, IDC_PAGE_FURTHER_ADD);
  ASSERT_EQ(fileDialogs.AskedDialogs().size(), 3u);
  EXPECT_EQ(fileDialogs.AskedDialogs()[0].request.title, "Select a further low version folder");
  // The first further-folder dialog starts at the low version folder. Each later one starts at the
  // folder added last.
  EXPECT_EQ(fileDialogs.AskedDialogs()[0].request.initialFolder, "C:\\r\\1.0");
  EXPECT_EQ(fileDialogs.AskedDialogs()[1].request.initialFolder, "C:\\r\\1.1") << "the last added";
  // The new version's folder among the old ones disables OK.
  EXPECT_FALSE(Enabled(w, IDOK)) << "the new version's folder among the old ones";
  ClickLink(page, IDC_PAGE_FURTHER_REMOVE);  // the last added is selected
  EXPECT_TRUE(Enabled(w, IDOK));
  Photograph(w, "wizard-6-folder-versions");
  Press(w, IDOK);
  ASSERT_EQ(events.calls.size(), 1u);
  EXPECT_EQ(events.calls[0],
            "folder|C:\\r\\1.0|C:\\r\\2.0|1|{app}|*.*+C:\\r\\1.1+C:\\r\\1.2");

  // The update page of a set of three versions: every further file decided.
  set.ExtraOldVersionNames = {"1.1", "1.2"};
  const std::string a = dir.File("a.dll"), b = dir.File("b.dll"), c = dir.File("c.dll");
  WriteFile(a, "1.0");
  WriteFile(b, "1.1");
  WriteFile(c, "2.0");
  // Replacing the pointer destroys the first wizard before the second opens.
  wizard = Open();
  w = wizard->Window();
  Press(w, IDOK);
  page = wizard->Page(ItemPageKind::Update).Window();
  // The style bit is read instead of IsWindowVisible, because the wizard is not shown until it is
  // photographed.
  EXPECT_TRUE(::GetWindowLongW(::GetDlgItem(page, IDC_PAGE_FURTHER_LIST), GWL_STYLE) & WS_VISIBLE);
  Type(page, IDC_PAGE_OLD, a);
  Type(page, IDC_PAGE_NEW, c);
  EXPECT_FALSE(Enabled(w, IDOK)) << "no file chosen for 1.1 and 1.2";
  fileDialogs.Script({b});
  // Picking sets the first row's file, but OK stays disabled until version 1.2 is decided too.
  ClickLink(page, IDC_PAGE_FURTHER_PICK);  // the first row is selected
  EXPECT_EQ(fileDialogs.AskedDialogs().back().request.title, "Select the old file of version '1.1'");
  EXPECT_FALSE(Enabled(w, IDOK));
  ::SendDlgItemMessageW(page, IDC_PAGE_FURTHER_LIST, LB_SETCURSEL, 1, 0);
  ClickLink(page, IDC_PAGE_FURTHER_REMOVE);
  EXPECT_TRUE(Enabled(w, IDOK));
  EXPECT_EQ(builder::ListRows(page, IDC_PAGE_FURTHER_LIST),
            (std::vector<std::string>{"1.1: " + b, "1.2: (none: this version lacks the file)"}));
  Photograph(w, "wizard-7-update-versions");
  Press(w, IDOK);
  ASSERT_EQ(events.calls.size(), 2u);
  // The version without a file is handed over as an empty entry, which gives the trailing '+'.
  EXPECT_EQ(events.calls[1], "update|" + a + "|" + c + "|a.dll|{app}|0+" + b + "+");
}

TEST_F(WizardGui, FolderPageComparesTwoFoldersIntoItems) {
  const std::string low = dir.File("low"), high = dir.File("high");
  platform::CreateFolders(low + "\\sub");
  platform::CreateFolders(high + "\\sub");
  WriteFile(low + "\\a.txt", "one");
  // a.txt and A.TXT differ only in case and are expected to pair into a single update item.
  WriteFile(high + "\\A.TXT", "two");
  // b.txt exists only in the old folder and becomes a remove item. c.txt exists only in the new
  // one and becomes an add item. same.txt is identical and gives no item, so four items in all.
  WriteFile(low + "\\b.txt", "gone");
  WriteFile(high + "\\c.txt", "new");
  WriteFile(low + "\\sub\\x.dll", "1");
  WriteFile(high + "\\sub\\x.dll", "2");
  WriteFile(low + "\\same.txt", "=");
  WriteFile(high + "\\same.txt", "=");

  // These objects outlive the callback, which uses them by reference when Finish runs.
  CPatchTree tree(set);
  StreamingFileComparer comparer;
  RecordingSearchEventsForWizard searchEvents;
  events.onFolder = [&](std::string& o, std::string& n, bool& sub, std::string& path,
                        std::string& filter) {
    CSearchItems search(tree, comparer, searchEvents);
    search.OldFolder = o;
    search.NewFolder = n;
    search.UseSubFolders = sub;
    search.StartPath = path;
    search.SetWildCards(filter);
    search.SearchItems();
  };

  auto wizard = Open();
  HWND w = wizard->Window();
  Choose(*wizard, IDC_TYPE_FOLDER);
  Press(w, IDOK);
  HWND page = wizard->Page(ItemPageKind::Folder).Window();
  EXPECT_EQ(Text(page, IDC_PAGE_FILTER), "*.*");
  EXPECT_TRUE(Checked(page, IDC_PAGE_SUBFOLDERS));
  fileDialogs.Script({low, high});
  ClickLink(page, IDC_PAGE_OLD_LINK);
  ClickLink(page, IDC_PAGE_NEW_LINK);
  ASSERT_EQ(fileDialogs.AskedDialogs().size(), 2u);
  EXPECT_EQ(fileDialogs.AskedDialogs()[0].request.title, "Select the low version folder");
  EXPECT_EQ(fileDialogs.AskedDialogs()[1].request.title, "Select the high version folder");
  // The second folder dialog starts at the folder chosen first.
  EXPECT_EQ(fileDialogs.AskedDialogs()[1].request.initialFolder, low) << "the other folder";
  EXPECT_EQ(Text(page, IDC_PAGE_OLD), low);
  EXPECT_EQ(Text(page, IDC_PAGE_NEW), high);
  EXPECT_TRUE(Enabled(w, IDOK));
  // A filter made only of a space disables OK.
  Type(page, IDC_PAGE_FILTER, " ");
  EXPECT_FALSE(Enabled(w, IDOK)) << "no filter";
  Type(page, IDC_PAGE_FILTER, " *.txt; *.dll ");
  EXPECT_TRUE(Enabled(w, IDOK));
  Photograph(w, "wizard-5-folder");
  Press(w, IDOK);
  ASSERT_EQ(events.calls.size(), 1u);
  // The spaces around the filter are trimmed before it is handed over.
  EXPECT_EQ(events.calls[0], "folder|" + low + "|" + high + "|1|{app}|*.txt; *.dll");

  auto item = [&](const char* path, const char* name) {
    return set.Items.Item(ItemKey(path, name));
  };
  ASSERT_NE(item("{app}", "a.txt"), nullptr);
  EXPECT_EQ(item("{app}", "a.txt")->PatchAction, kActionUpdate);
  ASSERT_NE(item("{app}", "b.txt"), nullptr);
  EXPECT_EQ(item("{app}", "b.txt")->PatchAction, kActionRemove);
  ASSERT_NE(item("{app}", "c.txt"), nullptr);
  EXPECT_EQ(item("{app}", "c.txt")->PatchAction, kActionAdd);
  ASSERT_NE(item("{app}\\sub", "x.dll"), nullptr);
  EXPECT_EQ(item("{app}\\sub", "x.dll")->PatchAction, kActionUpdate);
  EXPECT_EQ(item("{app}", "same.txt"), nullptr);
  EXPECT_EQ(set.Items.Count(), 4);
  // The comparison also adds the sub folder's file to the tree under {root}.
  EXPECT_NE(tree.Find("{root}\\{app}\\sub\\x.dll"), nullptr);

  // The next folder page starts with the filter and choice of this one.
  EXPECT_EQ(ReadFolderPageSettings(&settings).filter, "*.txt; *.dll");
}

}  // namespace
}  // namespace mw::test
