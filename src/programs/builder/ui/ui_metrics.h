// Screen measures shared by the builder's windows: the twip scale of the
// screen and fonts given in points, as the designer's forms name them.
#pragma once

#include <windows.h>

#include "core/app/main_layout.h"
#include "programs/win/gdi.h"

namespace mw::builder {

// The screen's twips per pixel (from its logical DPI).
TwipScale ScreenTwipScale();

// Fonts given in points are the window layer's.
using win::CreatePointFont;

}  // namespace mw::builder
