// Files dropped from the shell onto the builder's windows (WM_DROPFILES).
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace mw::builder {

// Lets window (and, through it, its children) take dropped files: they
// arrive as WM_DROPFILES.
void AcceptDroppedFiles(HWND window);

// The full paths of a drop, in the order given; the drop's memory is
// released. A name with an unpaired surrogate comes out with U+FFFD, so that
// opening it fails with the usual message instead of opening another file.
std::vector<std::string> TakeDroppedFiles(HDROP drop);

}  // namespace mw::builder
