/*
 * Gives every wizard page its shared behaviour: its property page under the title string, a bold
 * heading, and the sheet's buttons relabelled from the program's strings. Each activation relabels
 * the buttons before the page's OnSetActive picks the ones to enable, and Next and Cancel are
 * routed to the page's OnNext and OnQueryCancel.
 */
#include "programs/runtime/wizard_page.h"

#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/runtime_text.h"

namespace mw::runtime {

HPROPSHEETPAGE WizardPage::Create() { return CreatePage(IDS_TITLE); }

void WizardPage::SetHeading(const std::wstring& text) {
  headingFont_.Apply(Window(), {IDC_HEADING});
  SetItemText(IDC_HEADING, text);
}

void WizardPage::SetButtonTexts() {
  // The property sheet's own buttons speak the system's language; the
  // patcher speaks its own, whatever Windows the user runs.
  constexpr int kBackButtonId = 0x3023;
  constexpr int kNextButtonId = 0x3024;
  constexpr int kFinishButtonId = 0x3025;
  const unsigned next = NextButtonTextId();
  const struct {
    int control;
    unsigned text;
  } buttons[] = {{kBackButtonId, IDS_BACK_BUTTON},
                 {kNextButtonId, next ? next : IDS_NEXT_BUTTON},
                 {kFinishButtonId, IDS_FINISH_BUTTON},
                 {IDCANCEL, IDS_CANCEL_BUTTON}};
  for (const auto& button : buttons) {
    // A button the sheet does not have yields null and is skipped.
    if (HWND control = GetDlgItem(Sheet(), button.control)) {
      SetWindowTextW(control, LoadText(button.text).c_str());
    }
  }
}

bool WizardPage::OnQueryCancel() {
  return MessageBoxW(Sheet(), LoadText(IDS_CONFIRM_CANCEL).c_str(), LoadText(IDS_TITLE).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool WizardPage::OnNotify(NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case PSN_SETACTIVE:
      SetButtonTexts();
      PropSheet_SetWizButtons(Sheet(), OnSetActive());
      result = 0;
      return true;
    case PSN_WIZNEXT:
      // A result of -1 keeps the sheet on this page; 0 lets it move on.
      result = OnNext() ? 0 : -1;
      return true;
    case PSN_QUERYCANCEL:
      // The sheet reads TRUE as "do not cancel", so the page's answer is inverted.
      result = OnQueryCancel() ? FALSE : TRUE;
      return true;
    default:
      return false;
  }
}

}  // namespace mw::runtime
