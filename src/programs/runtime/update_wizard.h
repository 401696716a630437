// The Update Wizard: the pages as a wizard-style property sheet.
#pragma once

#include "programs/runtime/update_session.h"

namespace mw::runtime {

// Shows the wizard until the user finishes or cancels it; the session holds
// the outcome and the exit code afterwards (kExitCancelled when the user
// left before the update started).
void RunUpdateWizard(UpdateSession& session);

}  // namespace mw::runtime
