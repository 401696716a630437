/*
 * Shows the builder's preferences on four tabs and saves them when OK is pressed. OnInit fills the
 * controls from loaded OptionsValues, and OnOK reads them back into a fresh OptionsValues before
 * SaveOptions. The kChecks table pairs each check box with its flag, so loading and saving walk
 * the same list. Every page passes its notifications to PageCommand through its `command`
 * callback. Settings are read and written only when services_.settings is set, while clearing the
 * recent-files list takes effect at once.
 */
#include "programs/builder/dialogs/options_dialog.h"

#include "core/common/trap.h"
#include "programs/controls/control_window.h"
#include "programs/win/text.h"

namespace mw::builder {
namespace {

// Links a check box id to the OptionsValues flag it shows. One entry here serves both loading and
// saving.
struct CheckSetting {
  int id;
  bool OptionsValues::*field;
};
// Each id is looked for on the general, persistence and errors pages, and whichever page has that
// box holds the flag.
constexpr CheckSetting kChecks[] = {
    {IDC_OPT_AUTOEXPAND, &OptionsValues::autoExpand},
    {IDC_OPT_LOADLAST, &OptionsValues::loadLast},
    {IDC_OPT_AUTOSAVE, &OptionsValues::autoSave},
    {IDC_OPT_WARNOVERWRITE, &OptionsValues::warnOverwrite},
    {IDC_OPT_MSGBOX, &OptionsValues::msgBoxAfterBuild},
    {IDC_OPT_BUILDCACHE, &OptionsValues::useBuildCache},
    {IDC_OPT_MAINWINDOW, &OptionsValues::mainWindow},
    {IDC_OPT_EACHWINDOW, &OptionsValues::eachWindow},
    {IDC_OPT_REPORT, &OptionsValues::reportErrors},
    {IDC_OPT_LOGGING, &OptionsValues::logging},
};

}  // namespace

OptionsDialog::OptionsDialog(IRecentFilesTarget* recentFiles, const DialogServices& services)
    : PlacedDialog("FOptions", IDD_OPTIONS, services.placement),
      recentFiles_(recentFiles),
      services_(services),
      general_("FOptions", IDD_OPTIONS_GENERAL),
      persistence_("FOptions", IDD_OPTIONS_PERSISTENCE),
      mru_("FOptions", IDD_OPTIONS_MRU),
      errors_("FOptions", IDD_OPTIONS_ERRORS) {}

// Maps the tab keys given to tabs_.Add in OnInit to page windows. Any other key gives nullptr.
HWND OptionsDialog::PageWindow(const std::string& key) const {
  if (key == "Gen") return general_.Window();
  if (key == "Per") return persistence_.Window();
  if (key == "Mru") return mru_.Window();
  if (key == "Err") return errors_.Window();
  return nullptr;
}

bool OptionsDialog::OnInit() {
  ProcedureTrap trap(Owner(), "Form_Load");
  RestorePlacement();
  // All four pages, including the MRU page, pass their notifications to PageCommand.
  const auto onCommand = [this](int id, int code, HWND control) { PageCommand(id, code, control); };
  for (TabPage* page : {&general_, &persistence_, &mru_, &errors_}) page->command = onCommand;

  OptionsValues values;
  // Without settings, `values` keeps its default-constructed contents, and those are what the
  // controls show.
  if (services_.settings) trap.Step([&] { values = LoadOptions(*services_.settings); });

  tabs_.Create(Window(), IDC_DLG_TABS);
  tabs_.Add("Gen", "General", general_);
  tabs_.Add("Per", "Persistence", persistence_);
  tabs_.Add("Mru", "MRU List", mru_);
  tabs_.Add("Err", "Error Handling", errors_);
  bold_.Apply(errors_.Window(), {IDC_BOLD_1});

  for (const CheckSetting& check : kChecks) {
    for (TabPage* page : {&general_, &persistence_, &errors_}) {
      // A page without this box (Item returns null) is skipped. The MRU page is never searched.
      if (page->Item(check.id)) page->SetChecked(check.id, values.*check.field);
    }
  }
  // The combo's rows run from kMinMruEntries to kMaxMruEntries, so a count two above the minimum
  // selects row 2.
  HWND mruList = mru_.Item(IDC_OPT_MRU);
  for (int n = kMinMruEntries; n <= kMaxMruEntries; ++n) {
    ::SendMessageW(mruList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(n).c_str()));
  }
  ::SendMessageW(mruList, CB_SETCURSEL, static_cast<WPARAM>(values.mruEntries - kMinMruEntries), 0);
  ::SendDlgItemMessageW(errors_.Window(), IDC_OPT_LOGSIZE, EM_LIMITTEXT, 5, 0);
  // The log size box takes at most five characters and is enabled only while logging is checked.
  SetControlText(errors_.Window(), IDC_OPT_LOGSIZE, values.logFileSize);
  errors_.EnableItem(IDC_OPT_LOGSIZE, values.logging);
  tabs_.Select("Gen");
  // Returning true lets the dialog manager place the initial focus.
  return true;
}

void OptionsDialog::PageCommand(int id, int code, HWND control) {
  ProcedureTrap trap(Owner(), "PageCommand");
  switch (id) {
    case IDC_OPT_LOGGING:
      if (code == BN_CLICKED)
        errors_.EnableItem(IDC_OPT_LOGSIZE, errors_.IsChecked(IDC_OPT_LOGGING));
      break;
    case IDC_OPT_LOGSIZE:
      if (code == EN_SETFOCUS) SelectAllText(control);
      // On losing focus the typed size is clamped, and the box is rewritten only when clamping
      // changed the text.
      if (code == EN_KILLFOCUS) {
        const std::string text = ControlText(errors_.Window(), IDC_OPT_LOGSIZE);
        const std::string clamped = ClampLogFileSizeText(text);
        if (clamped != text) SetControlText(errors_.Window(), IDC_OPT_LOGSIZE, clamped);
      }
      break;
    case IDC_OPT_CLEARMRU:
      // Clears the list at once, whether or not OK is pressed later.
      if (code == BN_CLICKED && recentFiles_) trap.Step([&] { ClearRecentFiles(*recentFiles_); });
      break;
    case IDOK:
    // A page receives the OK or Cancel click first, so the command is re-sent to the dialog
    // window, where its own OK/Cancel handling runs.
    case IDCANCEL:
      ::SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
      break;
    default:
      break;
  }
}

void OptionsDialog::OnOK() {
  ProcedureTrap trap(Owner(), "cmdOK_Click");
  OptionsValues values;
  for (const CheckSetting& check : kChecks) {
    for (const TabPage* page : {&general_, &persistence_, &errors_}) {
      if (page->Item(check.id)) values.*check.field = page->IsChecked(check.id);
    }
  }
  const LRESULT shown = ::SendDlgItemMessageW(mru_.Window(), IDC_OPT_MRU, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL returns a negative value when no row is selected, and then the minimum is used.
  // Row 3 gives kMinMruEntries + 3.
  values.mruEntries = shown >= 0 ? kMinMruEntries + static_cast<int>(shown) : kMinMruEntries;
  values.logFileSize = ControlText(errors_.Window(), IDC_OPT_LOGSIZE);
  if (services_.settings) {
    trap.Step([&] { SaveOptions(values, *services_.settings, recentFiles_); });
    // The box is then set to values.logFileSize as it stands after SaveOptions.
    SetControlText(errors_.Window(), IDC_OPT_LOGSIZE, values.logFileSize);
  }
  // Closes with IDOK even when there were no settings to save.
  Close(IDOK);
}

bool OptionsDialog::OnCommand(int id, int code, HWND control) {
  if (id == IDC_DLG_HELP) {
    ShowHelpTopic(services_, "htm/MendwellBuilderOptions.htm");
    return true;
  }
  return DialogBase::OnCommand(id, code, control);
}

// Registers the builder's control classes before the dialog is built. Returns true only when the
// dialog closed with IDOK.
bool RunOptionsDialog(HWND owner, IRecentFilesTarget* recentFiles, const DialogServices& services) {
  controls::RegisterBuilderControlClasses(::GetModuleHandleW(nullptr));
  OptionsDialog dialog(recentFiles, services);
  return dialog.ShowModal(owner) == IDOK;
}

}  // namespace mw::builder
