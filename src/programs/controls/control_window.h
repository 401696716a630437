// The common part of every control window: a window of the window layer
// that its window owns (made by the class's factory when a host creates the
// window by class name, deleted after WM_NCDESTROY once its last message has
// returned), whose failures are the control library's reports, and which
// holds the host's site.
#pragma once

#include <windows.h>

#include "programs/controls/qv_controls.h"
#include "programs/win/window_base.h"

namespace mw::controls {

class ControlWindow : public win::WindowBase {
 public:
  virtual IControl& Control() = 0;

  // The object of a control window, or nullptr.
  static ControlWindow* FromWindow(HWND window);

 protected:
  explicit ControlWindow(HWND window) : WindowBase("ControlWindow", window) {}

  // Reported as the control library reports its procedures' failures.
  void OnProcedureFailure(const char* procedure) noexcept override;

  void NotifyChanged(const char* name);
  void RaiseResize();
  IControlSite* site_ = nullptr;

  // The client size in pixels and in twips.
  SIZE ClientPixels() const;
  long WidthTwips() const { return PixelsToTwips(ClientPixels().cx, true); }
  long HeightTwips() const { return PixelsToTwips(ClientPixels().cy, false); }
  static long PixelsToTwips(long pixels, bool horizontal);
};

// Creates the object of a control class for a new window.
using ControlFactory = ControlWindow* (*)(HWND window, IControlSite* site);

struct ControlClassEntry {
  const char* progId;
  const wchar_t* className;  // the same, for the window class
  ControlFactory factory;
  bool builderCopy;  // one of the builder's own copies
};

// Registers the window classes of the library's seven controls for a module.
// Idempotent per module.
void RegisterControlWindowClasses(HINSTANCE module);
void UnregisterControlWindowClasses(HINSTANCE module);

// For the builder, which links the controls' sources itself: registers its
// own copies "QvPatchManager.VsTabArea" and "QvPatchManager.QvLinkEx" for
// its module and sends the controls' failure reports to its error log (see
// UseBuilderErrorRouting). Idempotent per module.
void RegisterBuilderControlClasses(HINSTANCE module);

// QvCreateControl's work; see qv_controls.h.
IControl* CreateControl(HINSTANCE module, const char* progId, HWND parent, int x, int y, int cx,
                        int cy, int id, IControlSite* site, IPropertyStore* store);

// Factories of the individual controls.
ControlWindow* CreateSplitterWindow(HWND window, IControlSite* site);
ControlWindow* CreatePanelWindow(HWND window, IControlSite* site);
ControlWindow* CreateBorderWindow(HWND window, IControlSite* site);
ControlWindow* CreateTabAreaWindow(HWND window, IControlSite* site);
ControlWindow* CreateBuilderTabAreaWindow(HWND window, IControlSite* site);
ControlWindow* CreateLinkWindow(HWND window, IControlSite* site);
ControlWindow* CreateUpDownWindow(HWND window, IControlSite* site);
ControlWindow* CreateLogoWindow(HWND window, IControlSite* site);

// The module that holds the controls' resources (cursors); set by whoever
// registers the classes.
HINSTANCE ControlsModule();

}  // namespace mw::controls
