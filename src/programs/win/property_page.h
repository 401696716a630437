// A page of a property sheet (the Update Wizard's pages): a dialog of the
// window layer whose object arrives in the PROPSHEETPAGE at WM_INITDIALOG.
// The sheet owns the Back, Next, Finish and Cancel buttons, so a page never
// ends itself on IDOK or IDCANCEL.
#pragma once

#include <windows.h>

#include <prsht.h>

#include "programs/win/dialog_base.h"

namespace mw::win {

class PropertyPage : public DialogBase {
 public:
  // The page for PropertySheetW; titleId: the sheet's caption (a string of
  // this program's table). nullptr when the system refuses it.
  HPROPSHEETPAGE CreatePage(unsigned titleId);

  HWND Sheet() const { return ::GetParent(Window()); }

 protected:
  PropertyPage(const char* owner, int templateId) : DialogBase(owner, templateId) {}

#ifndef MW_WIN_PAGES_ONLY
  void OnOK() override {}
  void OnCancel() override {}
#endif

 private:
  static INT_PTR CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace mw::win
