/*
 * Turns the screen's horizontal and vertical logical DPI into a twip scale.
 */
#include "programs/builder/ui/ui_metrics.h"

#include "programs/win/gdi.h"

namespace mw::builder {

TwipScale ScreenTwipScale() {
  return TwipScale::FromDpi(win::ScreenLogPixels(LOGPIXELSX), win::ScreenLogPixels(LOGPIXELSY));
}

}  // namespace mw::builder
