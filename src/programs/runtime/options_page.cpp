/*
 * Offers the backup and log choices before the update starts. It loads the session's defaults into
 * two checkboxes and writes the ticked states back when the user moves on. The page's Next button
 * is labelled as the update button.
 */
#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/runtime_text.h"
#include "programs/runtime/wizard_pages.h"

namespace mw::runtime {

OptionsPage::OptionsPage(UpdateSession& session) : WizardPage(session, IDD_OPTIONS) {}

bool OptionsPage::OnInit() {
  SetHeading(LoadText(IDS_OPTIONS_HEADING));
  SetItemText(IDC_TEXT, LoadText(IDS_OPTIONS_TEXT));
  SetItemText(IDC_BACKUPS, LoadText(IDS_OPTION_BACKUPS));
  SetItemText(IDC_LOG, LoadText(IDS_OPTION_LOG));
  // Backups that cannot be kept are turned off here, where the user sees why,
  // rather than found missing after the update.
  if (Session().options.createBackups) {
    // An empty result means the backups folder exists or was just made.
    const std::string unusable = Session().UnusableBackupFolder();
    if (!unusable.empty()) {
      Session().options.createBackups = false;
      EnableWindow(GetDlgItem(Window(), IDC_BACKUPS), FALSE);
      SetItemText(IDC_BACKUP_WARNING, FormatText(IDS_BACKUPS_UNAVAILABLE, {unusable}));
    }
  }
  // A backup option turned off above is shown unticked and disabled, so OnNext then stores false
  // for it.
  CheckDlgButton(Window(), IDC_BACKUPS, Session().options.createBackups ? BST_CHECKED : 0);
  CheckDlgButton(Window(), IDC_LOG, Session().options.writeLog ? BST_CHECKED : 0);
  return true;
}

unsigned OptionsPage::NextButtonTextId() const { return IDS_UPDATE_BUTTON; }

bool OptionsPage::OnNext() {
  Session().options.createBackups = IsDlgButtonChecked(Window(), IDC_BACKUPS) == BST_CHECKED;
  Session().options.writeLog = IsDlgButtonChecked(Window(), IDC_LOG) == BST_CHECKED;
  return true;
}

}  // namespace mw::runtime
