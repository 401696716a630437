// The patcher runtime's failure sink: the user sees what went wrong, and the
// wizard goes on with the message's default result.
#include <windows.h>

#include <exception>

#include "programs/win/procedure_failure.h"
#include "programs/win/text.h"

namespace mw::win {

void ReportProcedureFailure(const char* /*owner*/, const char* /*procedure*/) noexcept {
  try {
    throw;
  } catch (const std::exception& failure) {
    try {
      ::MessageBoxW(nullptr, Widen(failure.what()).c_str(), nullptr, MB_OK | MB_ICONERROR);
    } catch (...) {
      // No memory left for the text: nothing more to show.
    }
  } catch (...) {
    // Not one of ours: it has no text to show.
  }
}

}  // namespace mw::win
