// Screen measures shared by the builder's windows: the twip scale of the
// screen and fonts given in points, as the designer's forms name them.
#pragma once

#include <windows.h>

#include "core/app/main_layout.h"

namespace mw::builder {

// The screen's twips per pixel (from its logical DPI).
TwipScale ScreenTwipScale();

// A font of the given face and size in points (8.25, 9.75, ...); nullptr
// when the system refuses it. The caller deletes it.
HFONT CreatePointFont(const wchar_t* face, double points, bool bold);

}  // namespace mw::builder
