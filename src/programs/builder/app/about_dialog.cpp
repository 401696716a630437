/*
 * Fills the About dialog's version and component texts when it initializes, joining the component
 * lines with CRLF so that each component shows on its own line.
 */
#include "programs/builder/app/about_dialog.h"

#include "programs/builder/app/program_version.h"
#include "programs/builder/res/builder_resources.h"
#include "programs/win/text.h"

namespace mw::builder {

AboutDialog::AboutDialog() : DialogBase("frmAbout", IDD_ABOUT) {}

bool AboutDialog::OnInit() {
  SetItemText(IDC_ABOUT_VERSION, L"Version " + win::Widen(ProgramVersion()));
  std::string components;
  for (const std::string& line : ComponentLines()) components += line + "\r\n";
  SetItemText(IDC_ABOUT_COMPONENTS, win::Widen(components));
  return true;
}

}  // namespace mw::builder
