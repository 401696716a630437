// Names of files and folders typed or chosen in the dialogs reach the patch
// set exactly or not at all: names in any script are taken as they are, and
// an unpaired surrogate (legal in an NTFS name, impossible in UTF-8) is
// refused with a message instead of being stored as U+FFFD, which would name
// another file (or none) when the patcher is built.
#include "programs/builder/dialogs/add_items_wizard.h"
#include "programs/builder/dialogs/edit_item_dialog.h"
#include "programs/builder/dialogs/properties_dialog.h"
#include "support/temp_dir.h"
#include "unit/win32/dialogs_fixture.h"

namespace mw::test {
namespace {

using builder::AddItemsWizard;

// A folder whose name ends in an unpaired high surrogate.
constexpr wchar_t kForeignFolder[] = L"C:\\data\xD800";

// Counts every Finished callback, so any item handed over is seen. It also keeps the update's four
// strings so they can be compared byte for byte.
class NoEvents : public IWizardEvents {
 public:
  void UpdateFileFinished(std::string& oldFile, std::string& newFile, std::string& targetName,
                          std::string& path, std::int16_t&, std::vector<std::string>&) override {
    ++calls;
    handedOver = {oldFile, newFile, targetName, path};
  }
  void AddFileFinished(std::string&, std::string&, std::string&, std::int16_t&,
                       std::int16_t&) override {
    ++calls;
  }
  void RemoveFileFinished(std::string&, std::string&, std::int16_t&) override { ++calls; }
  void SyncFoldersFinished(std::string&, std::string&, bool&, std::string&, std::string&,
                           std::vector<std::string>&) override {
    ++calls;
  }
  int calls = 0;
  std::vector<std::string> handedOver;  // the last update's files, name and path
};

class ExactNamesGui : public DialogsFixture {
 protected:
  // Puts UTF-16 straight into the control. This is the only way an unpaired surrogate gets in,
  // because Type takes UTF-8 text, which cannot hold one.
  static void TypeWide(HWND dialog, int id, const std::wstring& text) {
    ::SetDlgItemTextW(dialog, id, text.c_str());
    win::PumpPendingMessages();
  }
  // True if any message asked so far contains "cannot be stored", the phrase the name refusal is
  // looked for by.
  bool WarnedAboutName() const {
    for (const auto& asked : prompt.Asked()) {
      if (asked.text.find("cannot be stored") != std::string::npos) return true;
    }
    return false;
  }
  CPatchSet set;
  NoEvents events;
  TempDir dir;
};

TEST_F(ExactNamesGui, WizardRefusesAForeignNameInEachBoxOfEachPage) {
  const std::string a = dir.File("a.dll"), b = dir.File("b.dll");
  platform::WriteWholeFile(a, "old");
  platform::WriteWholeFile(b, "new");
  // Which type option to check, which details page that opens, and which box gets the foreign
  // name.
  struct Case {
    int option;
    ItemPageKind kind;
    int foreignBox;
  };
  const Case cases[] = {
      {IDC_TYPE_UPDATE, ItemPageKind::Update, IDC_PAGE_OLD},
      {IDC_TYPE_UPDATE, ItemPageKind::Update, IDC_PAGE_NEW},
      {IDC_TYPE_UPDATE, ItemPageKind::Update, IDC_PAGE_NAME},
      {IDC_TYPE_ADD, ItemPageKind::Add, IDC_PAGE_NEW},
      {IDC_TYPE_REMOVE, ItemPageKind::Remove, IDC_PAGE_DEST},
      {IDC_TYPE_FOLDER, ItemPageKind::Folder, IDC_PAGE_NEW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.foreignBox);
    // Prompt and counter are reset for each case, so WarnedAboutName and calls reflect only the
    // current case.
    prompt = ScriptedPrompt();
    events.calls = 0;
    AddItemsWizard wizard(set, "{app}", events, services);
    ASSERT_NE(wizard.CreateModeless(nullptr), nullptr);
    HWND w = wizard.Window();
    // Exactly one option is checked, because the earlier case's option would otherwise stay
    // checked.
    for (int id : {IDC_TYPE_UPDATE, IDC_TYPE_ADD, IDC_TYPE_REMOVE, IDC_TYPE_FOLDER}) {
      ::CheckDlgButton(wizard.TypePage().Window(), id,
                       id == c.option ? BST_CHECKED : BST_UNCHECKED);
    }
    Press(w, IDOK);
    HWND page = wizard.Page(c.kind).Window();
    // A page that could finish with plain names.
    if (::GetDlgItem(page, IDC_PAGE_OLD))
      Type(page, IDC_PAGE_OLD, c.kind == ItemPageKind::Folder ? dir.Path() : a);
    if (::GetDlgItem(page, IDC_PAGE_NEW))
      Type(page, IDC_PAGE_NEW, c.kind == ItemPageKind::Folder ? dir.File("sub") : b);
    Type(page, IDC_PAGE_NAME, "x.dll");
    // OK is enabled with plain names, so a later refusal can only come from the foreign name.
    ASSERT_TRUE(Enabled(w, IDOK));
    TypeWide(page, c.foreignBox, std::wstring(kForeignFolder) + L"\\x.dll");
    // The foreign name does not disable OK. It has to be refused when Finish runs, with a message.
    ASSERT_TRUE(Enabled(w, IDOK));
    Press(w, IDOK);
    EXPECT_TRUE(WarnedAboutName());
    EXPECT_EQ(events.calls, 0) << "an item was handed over";
    // After the refusal the wizard stays on the details page and keeps its window.
    EXPECT_EQ(wizard.CurrentPage(), 2);
    EXPECT_NE(wizard.Window(), nullptr);
  }
}

TEST_F(ExactNamesGui, NamesInAnyScriptAreTakenAsTheyAre) {
  // Folder and file names mix several scripts, and one character lies beyond U+FFFF and so is a
  // properly paired surrogate in UTF-16.
  const std::string folder =
      dir.File("\u0414\u043C\u0438\u0442\u0440\u0438\u0439 \u65E5\u672C\u8A9E");
  ASSERT_TRUE(platform::CreateFolders(folder));
  const std::string a = folder + "\\\u0447\u0438\u0442\u0430\u0442\u044C.txt";
  const std::string b = folder + "\\\uD55C\uAD6D\uC5B4 \U0001F389.txt";
  platform::WriteWholeFile(a, "old");
  platform::WriteWholeFile(b, "new");
  AddItemsWizard wizard(set, "{app}", events, services);
  ASSERT_NE(wizard.CreateModeless(nullptr), nullptr);
  ::CheckDlgButton(wizard.TypePage().Window(), IDC_TYPE_UPDATE, BST_CHECKED);
  Press(wizard.Window(), IDOK);
  HWND page = wizard.Page(ItemPageKind::Update).Window();
  Type(page, IDC_PAGE_OLD, a);
  Type(page, IDC_PAGE_NEW, b);
  Type(page, IDC_PAGE_NAME, "\u05E7\u05D5\u05D1\u05E5.txt");
  Press(wizard.Window(), IDOK);
  EXPECT_FALSE(WarnedAboutName());
  ASSERT_EQ(events.calls, 1);
  // The strings handed over must equal the UTF-8 inputs exactly, with the selected path "{app}"
  // last.
  EXPECT_EQ(events.handedOver,
            (std::vector<std::string>{a, b, "\u05E7\u05D5\u05D1\u05E5.txt", "{app}"}));
}

TEST_F(ExactNamesGui, EditDialogKeepsTheItemWhenTheNewFileIsForeign) {
  auto item = std::make_shared<CPatchItem>();
  item->Path = "{app}";
  item->Name = "x.dll";
  item->PatchAction = kActionAdd;
  item->NewFileName = "C:\\new\\x.dll";
  set.Items.Add(item, ItemKey(item->Path, item->Name));
  // A copy taken before editing, to prove OK changed nothing.
  const CPatchItem before = *item;
  builder::EditItemDialog dialog(set, *item, services);
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  TypeWide(dialog.Page().Window(), IDC_PAGE_NEW, std::wstring(kForeignFolder) + L"\\x.dll");
  Press(dialog.Window(), IDOK);
  EXPECT_TRUE(WarnedAboutName());
  EXPECT_FALSE(dialog.Confirmed());
  EXPECT_EQ(item->NewFileName, before.NewFileName);
}

TEST_F(ExactNamesGui, PropertiesRefuseAForeignOutputOrDescriptionFile) {
  // Runs once with the foreign name in the output box and once in the description box.
  for (const bool output : {true, false}) {
    prompt = ScriptedPrompt();
    // The output file is reset each round, so the comparison holds for both rounds.
    set.OutputFile = dir.File("p.exe");
    const std::string before = set.OutputFile;
    builder::PropertiesDialog dialog(set, services);
    ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
    if (output) {
      TypeWide(dialog.GeneralPage(), IDC_PROP_OUTPUT, std::wstring(kForeignFolder) + L"\\p.exe");
    } else {
      TypeWide(dialog.OtherPage(), IDC_PROP_README, std::wstring(kForeignFolder) + L"\\r.txt");
    }
    Press(dialog.Window(), IDOK);
    EXPECT_TRUE(WarnedAboutName()) << output;
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_EQ(set.OutputFile, before);
    // After the refusal, the tab holding the offending box is expected to be selected: "Gen" for
    // output, "Oth" for the description.
    EXPECT_EQ(dialog.Tabs().SelectedKey(), output ? "Gen" : "Oth");
  }
}

TEST_F(ExactNamesGui, AFileDialogAnswerWithAReplacedCharacterIsNotTaken) {
  AddItemsWizard wizard(set, "{app}", events, services);
  ASSERT_NE(wizard.CreateModeless(nullptr), nullptr);
  ::CheckDlgButton(wizard.TypePage().Window(), IDC_TYPE_UPDATE, BST_CHECKED);
  Press(wizard.Window(), IDOK);
  HWND page = wizard.Page(ItemPageKind::Update).Window();
  // The scripted answer already holds the replacement character. Such an answer must be refused
  // like an unpaired surrogate, because the real name is lost.
  fileDialogs.Script({std::string("C:\\data\xEF\xBF\xBD\\a.dll")});
  ClickLink(page, IDC_PAGE_OLD_LINK);
  EXPECT_TRUE(WarnedAboutName());
  // The refused answer leaves the low-version box empty.
  EXPECT_EQ(Text(page, IDC_PAGE_OLD), "");
}

}  // namespace
}  // namespace mw::test
