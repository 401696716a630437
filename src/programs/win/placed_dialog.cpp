/*
 * Restores a dialog's kept position, and on the first close only saves it before ending the
 * dialog.
 */
#include "programs/win/placed_dialog.h"

namespace mw::win {

void PlacedDialog::RestorePlacement() {
  if (placement_) placement_->Restore(Window(), Owner());
}

void PlacedDialog::Close(INT_PTR result) {
  if (closed_) return;
  closed_ = true;
  if (placement_) placement_->Save(Window(), Owner());
  End(result);
}

}  // namespace mw::win
