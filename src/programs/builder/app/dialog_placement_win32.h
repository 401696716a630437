// The builder's dialogs keep their places between openings through the
// program's one CFormRestore: the wizard and the dialogs call Restore from
// their load handler and Save from their unload handler, under their form
// names ("FWizAddTask", "FEditItem", "FPatchProperties", "FOptions").
#pragma once

#include <windows.h>

#include "core/app/form_restore.h"
#include "programs/builder/dialogs/dialog_services.h"

namespace mw::builder {

class DialogPlacement final : public IDialogPlacement {
 public:
  // The store must outlive this object.
  explicit DialogPlacement(CFormRestore& restore) : restore_(restore) {}

  // Before the dialog is shown: its stored place (kept on a monitor that is
  // there) with its designed size, or centred on the screen when nothing is
  // stored. A dialog always opens in its normal state. A failure is logged
  // and the dialog keeps its designed place.
  void Restore(HWND dialog, const char* form) override;
  // When the dialog closes. A failure is logged; nothing is stored then.
  void Save(HWND dialog, const char* form) override;

 private:
  CFormRestore& restore_;
};

}  // namespace mw::builder
