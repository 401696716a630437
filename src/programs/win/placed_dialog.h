// The common part of the builder's modal dialogs: their position is kept
// between openings, and they close one way, once, whatever closes them (OK,
// Cancel, Esc, the close box).
#pragma once

#include <windows.h>

#include "programs/win/dialog_base.h"

namespace mw::win {

// Keeps a dialog's position between openings (the window-placement store).
class IDialogPlacement {
 public:
  virtual ~IDialogPlacement() = default;
  // form: the dialog's form name ("FWizAddTask", "FEditItem", ...).
  virtual void Restore(HWND dialog, const char* form) = 0;
  virtual void Save(HWND dialog, const char* form) = 0;
};

class PlacedDialog : public DialogBase {
 protected:
  // placement: where the program keeps the store, read when used (it may be
  // null: the dialog then opens where the system puts it). The owner name is
  // the form name the placement is kept under.
  PlacedDialog(const char* owner, int templateId, IDialogPlacement* const& placement)
      : DialogBase(owner, templateId), placement_(placement) {}

  // From OnInit: the position kept from the last opening.
  void RestorePlacement();
  // Keeps the position and ends the dialog with `result`; later calls do
  // nothing.
  void Close(INT_PTR result);

  void OnCancel() override { Close(IDCANCEL); }

 private:
  IDialogPlacement* const& placement_;
  bool closed_ = false;
};

}  // namespace mw::win
