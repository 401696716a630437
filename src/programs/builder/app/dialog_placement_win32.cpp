#include "programs/builder/app/dialog_placement_win32.h"

#include "core/common/trap.h"
#include "programs/builder/app/form_restore_win32.h"

namespace mw::builder {

void DialogPlacement::Restore(HWND dialog, const char* form) {
  if (dialog == nullptr || form == nullptr) return;
  ProcedureTrap trap(form, "GetPosition");
  // The show command for a first showing is not used: a dialog shows itself
  // when its load handler ends, and a stored minimized or maximized state
  // means nothing for a window of fixed size.
  trap.Step([&] { RestoreWindowPosition(restore_, dialog, form); });
}

void DialogPlacement::Save(HWND dialog, const char* form) {
  if (dialog == nullptr || form == nullptr) return;
  ProcedureTrap trap(form, "SavePosition");
  trap.Step([&] {
    // Stored as the normal state whatever the dialog looks like now, so
    // that the next opening does not come up minimized.
    auto placement = ReadPlacement(dialog);
    if (!placement) return;
    placement->showCommand = kShowNormal;
    restore_.SavePosition(form, *placement);
  });
}

}  // namespace mw::builder
