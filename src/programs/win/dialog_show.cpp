// Showing a dialog as a window of its own or inside another: apart from the
// base's procedure, so that a program whose dialogs are all property pages
// (the patcher runtime) builds without it.
#include "programs/win/dialog_base.h"

namespace mw::win {

INT_PTR DialogBase::ShowModal(HWND owner) {
  modal_ = true;
  return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), owner,
                           &DialogBase::Procedure, reinterpret_cast<LPARAM>(this));
}

HWND DialogBase::CreateChild(HWND parent) {
  modal_ = false;
  return ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent,
                              &DialogBase::Procedure, reinterpret_cast<LPARAM>(this));
}

HWND DialogBase::CreateModeless(HWND owner) { return CreateChild(owner); }

}  // namespace mw::win
