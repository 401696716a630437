/*
 * Logs the exception being handled, through a trap named after the owner and procedure.
 */
#include "programs/win/procedure_failure.h"

#include "core/common/trap.h"

namespace mw::win {

void ReportProcedureFailure(const char* owner, const char* procedure) noexcept {
  ProcedureTrap trap(owner, procedure);
  trap.LogCurrentException(0);
}

}  // namespace mw::win
