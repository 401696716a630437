/*
 * Edits a patch set's properties on two tabs. OnInit copies LoadPropertiesFields into the controls
 * while loading_ is raised, and ReadFields gathers them back so that UpdateOk can enable OK
 * through PropertiesOkEnabled. Both pages pass their notifications to PageCommand through
 * TabPage::command. The further old version names live in furtherNames_ and are edited one row at
 * a time through a list and a name box. OnOK checks the names and CheckProperties before
 * StorePropertiesFields writes to the set. result_ is what RunPropertiesDialog returns.
 */
#include "programs/builder/dialogs/properties_dialog.h"

#include "core/common/trap.h"
#include "core/model/path_rules.h"
#include "programs/controls/control_window.h"
#include "programs/win/text.h"

namespace mw::builder {
namespace {

// These keys tie together tabs_.Add, tabs_.Select and the `selected` callback, so all uses must
// match.
constexpr const char* kGeneralKey = "Gen";
constexpr const char* kOtherKey = "Oth";

// These six boxes re-evaluate OK when edited and select their whole text on focus. The further
// name box is handled separately.
bool IsPropertiesTextBox(int id) {
  return id == IDC_PROP_APPNAME || id == IDC_PROP_APPPATH || id == IDC_PROP_OLDNAME ||
         id == IDC_PROP_NEWNAME || id == IDC_PROP_OUTPUT || id == IDC_PROP_README;
}

}  // namespace

// Forwards every command to the callback, if one is set, and always reports it as handled.
bool TabPage::OnCommand(int id, int code, HWND control) {
  if (command) command(id, code, control);
  return true;
}

// The set is held by reference and must outlive the dialog.
PropertiesDialog::PropertiesDialog(CPatchSet& set, const DialogServices& services)
    : PlacedDialog("FPatchProperties", IDD_PROPERTIES, services.placement),
      set_(set),
      services_(services),
      general_("FPatchProperties", IDD_PROPERTIES_GENERAL),
      other_("FPatchProperties", IDD_PROPERTIES_OTHER) {}

bool PropertiesDialog::OnInit() {
  ProcedureTrap trap(Owner(), "Form_Load");
  RestorePlacement();
  const auto onCommand = [this](int id, int code, HWND control) { PageCommand(id, code, control); };
  general_.command = onCommand;
  other_.command = onCommand;
  tabs_.Create(Window(), IDC_DLG_TABS);
  tabs_.Add(kGeneralKey, "General Information", general_);
  tabs_.Add(kOtherKey, "Other Settings", other_);
  ::SendDlgItemMessageW(general_.Window(), IDC_PROP_APPNAME, EM_LIMITTEXT, 128, 0);
  ::SendDlgItemMessageW(general_.Window(), IDC_PROP_OLDNAME, EM_LIMITTEXT, 64, 0);
  ::SendDlgItemMessageW(general_.Window(), IDC_PROP_NEWNAME, EM_LIMITTEXT, 64, 0);
  links_.Attach(general_.Window(), IDC_PROP_OUTPUT_LINK, "[Change]",
                [this] { ChangeOutputFolder(); });
  links_.Attach(other_.Window(), IDC_PROP_README_LINK, "[Change]", [this] { ChangeDescription(); });
  // The language list is filled before loading, so that CB_SELECTSTRING below can find the stored
  // language.
  HWND languages = other_.Item(IDC_PROP_LANGUAGE);
  for (const std::string& language : PropertiesLanguages()) {
    ::SendMessageW(languages, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(win::Widen(language).c_str()));
  }

  // While loading_ is true, PageCommand skips UpdateOk and FurtherNameTyped for the EN_CHANGE
  // notifications caused by filling the boxes.
  loading_ = true;
  trap.Step([&] {
    const PropertiesFields f = LoadPropertiesFields(set_);
    SetControlText(general_.Window(), IDC_PROP_APPNAME, f.applicationName);
    SetControlText(general_.Window(), IDC_PROP_APPPATH, f.defaultAppPath);
    SetControlText(general_.Window(), IDC_PROP_OLDNAME, f.oldVersionName);
    furtherNames_ = f.furtherOldVersionNames;
    // The further-version controls are shown only when the set has further old versions.
    const int show = furtherNames_.empty() ? SW_HIDE : SW_SHOW;
    for (int id : {IDC_PROP_FURTHER_LABEL, IDC_PROP_FURTHER_LIST, IDC_PROP_FURTHER_NAME_LABEL,
                   IDC_PROP_FURTHER_NAME}) {
      ::ShowWindow(general_.Item(id), show);
    }
    ::SendDlgItemMessageW(general_.Window(), IDC_PROP_FURTHER_NAME, EM_LIMITTEXT, 64, 0);
    // Fills the list with row 0 selected, then copies that row into the name box.
    // FurtherNameSelected does nothing when there is no row.
    ShowFurtherNames(0);
    FurtherNameSelected();
    SetControlText(general_.Window(), IDC_PROP_NEWNAME, f.newVersionName);
    SetControlText(general_.Window(), IDC_PROP_OUTPUT, f.outputFile);
    SetControlText(other_.Window(), IDC_PROP_README, f.readmeFile);
    other_.SetChecked(IDC_PROP_PARTIAL, f.partialUpdateAllowed);
    other_.SetChecked(IDC_PROP_READONLY, f.forceReadOnlyFilesDeletion);
    other_.SetChecked(IDC_PROP_BACKUPS, f.createBackups);
    other_.SetChecked(IDC_PROP_LOG, f.createLog);
    ::SendMessageW(languages, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(win::Widen(f.language).c_str()));
  });
  loading_ = false;
  // Choosing a tab moves the focus to that tab's first box.
  tabs_.selected = [this](const std::string& key) {
    if (key == kGeneralKey) ::SetFocus(general_.Item(IDC_PROP_APPNAME));
    if (key == kOtherKey) ::SetFocus(other_.Item(IDC_PROP_README));
  };
  tabs_.Select(kGeneralKey);
  // Runs once after loading, because the EN_CHANGE notifications during loading were ignored.
  UpdateOk();
  // Returns false because focus was set by the tab selection, and the dialog manager must not move
  // it.
  return false;
}

// The further names come from furtherNames_, not from the list control. The language is the
// combo's text.
PropertiesFields PropertiesDialog::ReadFields() const {
  PropertiesFields f;
  f.applicationName = ControlText(general_.Window(), IDC_PROP_APPNAME);
  f.defaultAppPath = ControlText(general_.Window(), IDC_PROP_APPPATH);
  f.oldVersionName = ControlText(general_.Window(), IDC_PROP_OLDNAME);
  f.furtherOldVersionNames = furtherNames_;
  f.newVersionName = ControlText(general_.Window(), IDC_PROP_NEWNAME);
  f.outputFile = ControlText(general_.Window(), IDC_PROP_OUTPUT);
  f.readmeFile = ControlText(other_.Window(), IDC_PROP_README);
  f.partialUpdateAllowed = other_.IsChecked(IDC_PROP_PARTIAL);
  f.forceReadOnlyFilesDeletion = other_.IsChecked(IDC_PROP_READONLY);
  f.createBackups = other_.IsChecked(IDC_PROP_BACKUPS);
  f.createLog = other_.IsChecked(IDC_PROP_LOG);
  f.language = ControlText(other_.Window(), IDC_PROP_LANGUAGE);
  return f;
}

void PropertiesDialog::UpdateOk() { EnableItem(IDOK, PropertiesOkEnabled(ReadFields())); }

void PropertiesDialog::PageCommand(int id, int code, HWND control) {
  if (IsPropertiesTextBox(id) && code == EN_CHANGE) {
    // Only changes made by the user re-evaluate OK, not the filling in OnInit.
    if (!loading_) UpdateOk();
  } else if (id == IDC_PROP_FURTHER_LIST && code == LBN_SELCHANGE) {
    FurtherNameSelected();
  } else if (id == IDC_PROP_FURTHER_NAME && code == EN_CHANGE) {
    // Typing in the name box writes the text back into the selected row.
    if (!loading_) FurtherNameTyped();
  } else if ((IsPropertiesTextBox(id) || id == IDC_PROP_FURTHER_NAME) && code == EN_SETFOCUS) {
    SelectAllText(control);
  } else if (id == IDOK || id == IDCANCEL) {
    ::SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
  }
}

// Nothing is stored unless both name checks and CheckProperties pass. Each failure selects the tab
// holding the bad box and focuses it.
void PropertiesDialog::OnOK() {
  ProcedureTrap trap(Owner(), "cmdOK_Click");
  DialogPrompt prompt(services_, Window());
  // The file names first, on the page where each is typed.
  if (!CheckExactNames(general_.Window(), {IDC_PROP_OUTPUT}, prompt.Get())) {
    tabs_.Select(kGeneralKey);
    ::SetFocus(general_.Item(IDC_PROP_OUTPUT));
    return;
  }
  if (!CheckExactNames(other_.Window(), {IDC_PROP_README}, prompt.Get())) {
    tabs_.Select(kOtherKey);
    ::SetFocus(other_.Item(IDC_PROP_README));
    return;
  }
  PropertiesFields f = ReadFields();
  PropertiesCheck check;
  trap.Step([&] { check = CheckProperties(f, prompt.Get()); });
  // The completed name is shown, whatever OK's outcome (Cancel still stores nothing).
  const std::string shownOutput = ControlText(general_.Window(), IDC_PROP_OUTPUT);
  // When the check passed and f.outputFile differs from the box, the box is updated to show
  // f.outputFile.
  if (check.ok && f.outputFile != shownOutput) {
    SetControlText(general_.Window(), IDC_PROP_OUTPUT, f.outputFile);
  }
  if (!check.ok) {
    const bool other = check.page == PropertiesPage::Other;
    tabs_.Select(other ? kOtherKey : kGeneralKey);
    // A failure on the Other page focuses the readme box. On the General page, OldVersionNames
    // focuses the old name box, and any other field focuses the output box.
    HWND box = other ? other_.Item(IDC_PROP_README)
               : check.field == PropertiesField::OldVersionNames
                   ? general_.Item(IDC_PROP_OLDNAME)
                   : general_.Item(IDC_PROP_OUTPUT);
    ::SetFocus(box);
    return;
  }
  // result_ becomes 1 only after the fields are stored.
  trap.Step([&] { StorePropertiesFields(f, set_); });
  result_ = 1;
  Close(IDOK);
}

void PropertiesDialog::ShowFurtherNames(int selected) {
  SetListRows(general_.Window(), IDC_PROP_FURTHER_LIST, furtherNames_, selected);
}

// loading_ is raised while the row's name is copied into the box, so the resulting EN_CHANGE does
// not write back through FurtherNameTyped. Afterwards its previous value is restored, so a call
// from OnInit leaves it still raised.
void PropertiesDialog::FurtherNameSelected() {
  const int row = SelectedListRow(general_.Window(), IDC_PROP_FURTHER_LIST);
  if (row < 0) return;
  const bool wasLoading = loading_;
  loading_ = true;
  SetControlText(general_.Window(), IDC_PROP_FURTHER_NAME, furtherNames_[row]);
  loading_ = wasLoading;
}

// Refills the list keeping the edited row selected, then re-evaluates OK, since the names belong
// to the fields.
void PropertiesDialog::FurtherNameTyped() {
  const int row = SelectedListRow(general_.Window(), IDC_PROP_FURTHER_LIST);
  if (row < 0) return;
  furtherNames_[row] = ControlText(general_.Window(), IDC_PROP_FURTHER_NAME);
  ShowFurtherNames(row);
  UpdateOk();
}

void PropertiesDialog::OnCancel() {
  result_ = 0;
  Close(IDCANCEL);
}

bool PropertiesDialog::OnCommand(int id, int code, HWND control) {
  if (id == IDC_DLG_HELP) {
    ShowHelpTopic(services_, "htm/MendwellBuilderPatchSetProperties.htm");
    return true;
  }
  return DialogBase::OnCommand(id, code, control);
}

// Starts in the last folder used for descriptions, else in BuilderFolder. A name refused by
// AcceptChosenName ends here without remembering the folder.
void PropertiesDialog::ChangeDescription() {
  ProcedureTrap trap(Owner(), "lnkChangeReadme_Click");
  DialogFileDialogs dialogs(services_, Window());
  DialogPrompt prompt(services_, Window());
  platform::FileDialogRequest request;
  request.title = "Select the description file";
  request.filter = "Text Files(*.txt)|*.txt|Rich Text Format Files(*.rtf)|*.rtf";
  request.filterIndex = 1;
  request.initialFolder = GetLastUsedPath(services_.settings, "OpenReadmeDir");
  if (request.initialFolder.empty()) request.initialFolder = BuilderFolder();
  request.fileMustExist = true;
  std::optional<std::string> chosen;
  trap.Step([&] { chosen = dialogs.Get().OpenFile(request); });
  if (!chosen || !AcceptChosenName(*chosen, prompt.Get())) return;
  // When AcceptPickedDescription refuses the file, the box keeps its old text, but the folder is
  // still remembered below.
  if (AcceptPickedDescription(*chosen, prompt.Get())) {
    SetControlText(other_.Window(), IDC_PROP_README, *chosen);
  }
  std::string folder = platform::ChosenFolder(*chosen);
  trap.Step([&] { SaveLastUsedPath(services_.settings, "OpenReadmeDir", folder); });
}

void PropertiesDialog::ChangeOutputFolder() {
  ProcedureTrap trap(Owner(), "lnkChangeOutput_Click");
  DialogFileDialogs dialogs(services_, Window());
  // The plan gives the picker's start folder and the file name to keep, worked out from the
  // current output, the application name and the last output folder.
  const OutputFolderPlan plan =
      PlanOutputFolderPick(ControlText(general_.Window(), IDC_PROP_OUTPUT),
                           ControlText(general_.Window(), IDC_PROP_APPNAME),
                           GetLastUsedPath(services_.settings, "OutputFolder"));
  platform::FileDialogRequest request;
  request.title = "Select the output file folder";
  request.initialFolder = plan.startFolder;
  std::optional<std::string> chosen;
  trap.Step([&] { chosen = dialogs.Get().PickFolder(request); });
  if (!chosen) return;
  DialogPrompt prompt(services_, Window());
  if (!AcceptChosenName(*chosen, prompt.Get())) return;
  // The new output is the chosen folder combined with the planned file name.
  SetControlText(general_.Window(), IDC_PROP_OUTPUT, ComposeOutputFile(*chosen, plan.fileName));
  std::string folder = *chosen;
  trap.Step([&] { SaveLastUsedPath(services_.settings, "OutputFolder", folder); });
}

// Returns Result() rather than ShowModal's value: 1 once OnOK has stored the fields, and 0 after
// OnCancel.
int RunPropertiesDialog(HWND owner, CPatchSet& set, const DialogServices& services) {
  controls::RegisterBuilderControlClasses(::GetModuleHandleW(nullptr));
  PropertiesDialog dialog(set, services);
  dialog.ShowModal(owner);
  return dialog.Result();
}

}  // namespace mw::builder
