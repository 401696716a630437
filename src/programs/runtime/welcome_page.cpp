/*
 * Fills the wizard's first page: a bold heading, and a text made from the patcher header's
 * application name, its old version names and the new version name.
 */
#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/runtime_text.h"
#include "programs/runtime/wizard_pages.h"

namespace mw::runtime {

WelcomePage::WelcomePage(UpdateSession& session) : WizardPage(session, IDD_WELCOME) {}

bool WelcomePage::OnInit() {
  const PatcherHeader& header = Session().data.header;
  SetHeading(LoadText(IDS_WELCOME_HEADING));
  SetItemText(IDC_TEXT,
              FormatText(IDS_WELCOME_TEXT,
                         {header.ApplicationName, OldVersionsText(header), header.NewVersionName}));
  return true;
}

}  // namespace mw::runtime
