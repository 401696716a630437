// Where the window layer's procedures send an exception they caught: each
// program links one definition. The builder and the diagnostics program log
// it (procedure_failure.cpp, through a ProcedureTrap); the patcher runtime
// shows it (procedure_failure_box.cpp), having no log of its own.
#pragma once

namespace mw::win {

// Call inside a catch block. owner and procedure: e.g. "FEditItem" and
// "DialogProc". Never throws.
void ReportProcedureFailure(const char* owner, const char* procedure) noexcept;

}  // namespace mw::win
