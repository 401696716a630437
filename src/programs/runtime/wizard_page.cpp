#include "programs/runtime/wizard_page.h"

#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/wide_text.h"

namespace mw::runtime {

HPROPSHEETPAGE WizardPage::Create() {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof page;
  page.hInstance = GetModuleHandleW(nullptr);
  page.dwFlags = PSP_USETITLE;
  page.pszTemplate = MAKEINTRESOURCEW(templateId_);
  page.pszTitle = MAKEINTRESOURCEW(IDS_TITLE);
  page.pfnDlgProc = DialogProc;
  page.lParam = reinterpret_cast<LPARAM>(this);
  return CreatePropertySheetPageW(&page);
}

void WizardPage::SetHeading(const std::wstring& text) {
  if (!headingFont_) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    font.lfWeight = FW_BOLD;
    headingFont_ = CreateFontIndirectW(&font);
    SendDlgItemMessageW(window_, IDC_HEADING, WM_SETFONT, reinterpret_cast<WPARAM>(headingFont_),
                        FALSE);
  }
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
    if (HWND control = GetDlgItem(Sheet(), button.control)) {
      SetWindowTextW(control, LoadText(button.text).c_str());
    }
  }
}

bool WizardPage::OnQueryCancel() {
  return MessageBoxW(Sheet(), LoadText(IDS_CONFIRM_CANCEL).c_str(), LoadText(IDS_TITLE).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

INT_PTR WizardPage::HandleNotify(const NMHDR& header) {
  switch (header.code) {
    case PSN_SETACTIVE:
      SetButtonTexts();
      PropSheet_SetWizButtons(Sheet(), OnSetActive());
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
      return TRUE;
    case PSN_WIZNEXT:
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, OnNext() ? 0 : -1);
      return TRUE;
    case PSN_QUERYCANCEL:
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, OnQueryCancel() ? FALSE : TRUE);
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK WizardPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* page = reinterpret_cast<WizardPage*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_INITDIALOG:
      page = reinterpret_cast<WizardPage*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page));
      page->window_ = window;
      page->OnInit();
      return TRUE;
    case WM_NOTIFY:
      return page ? page->HandleNotify(*reinterpret_cast<NMHDR*>(lParam)) : FALSE;
    case WM_COMMAND:
      if (page) page->OnCommand(LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_DESTROY:
      if (page && page->headingFont_) {
        DeleteObject(page->headingFont_);
        page->headingFont_ = nullptr;
      }
      return FALSE;
    default:
      return page ? page->OnMessage(message, wParam, lParam) : FALSE;
  }
}

}  // namespace mw::runtime
