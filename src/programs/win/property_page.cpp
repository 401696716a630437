/*
 * Builds a property sheet page from the object's dialog template, carrying the object's pointer as
 * the page's parameter, and routes the page's messages to the shared dialog procedure.
 */
#include "programs/win/property_page.h"

namespace mw::win {

HPROPSHEETPAGE PropertyPage::CreatePage(unsigned titleId) {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof page;
  page.hInstance = ::GetModuleHandleW(nullptr);
  page.dwFlags = PSP_USETITLE;
  page.pszTemplate = MAKEINTRESOURCEW(TemplateId());
  page.pszTitle = MAKEINTRESOURCEW(titleId);
  page.pfnDlgProc = &PropertyPage::PageProcedure;
  // This pointer comes back to PageProcedure inside the sheet's copy of this structure, so the
  // object must outlive the sheet's pages.
  page.lParam = reinterpret_cast<LPARAM>(this);
  return ::CreatePropertySheetPageW(&page);
}

INT_PTR CALLBACK PropertyPage::PageProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  // The sheet hands the page's PROPSHEETPAGE (a copy), which carries the object.
  if (message == WM_INITDIALOG) lParam = reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam;
  // After the swap at WM_INITDIALOG the shared procedure receives the object pointer just as it
  // would for a plain dialog.
  return Procedure(window, message, wParam, lParam);
}

}  // namespace mw::win
