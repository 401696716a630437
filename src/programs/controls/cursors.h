// The controls' own mouse pointers, made once per process.
#pragma once

#include <windows.h>

namespace mw::controls {

// The splitter's bar pointer: a double arrow across two lines, left-right for
// a vertical bar, up-down for a horizontal one; hot spot in the centre.
HCURSOR SplitterCursor(bool verticalBar);
// The link's pointing hand, hot spot at the tip of the index finger (6, 0).
HCURSOR LinkHandCursor();

}  // namespace mw::controls
