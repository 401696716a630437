// The thin base of every control window: it binds the object to its window,
// dispatches messages, keeps exceptions inside, and holds the host's site.
#pragma once

#include <windows.h>

#include "programs/controls/qv_controls.h"

namespace mw::controls {

class ControlWindow {
 public:
  virtual ~ControlWindow() = default;
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;

  HWND Window() const { return window_; }
  virtual IControl& Control() = 0;

  // The object of a control window, or nullptr.
  static ControlWindow* FromWindow(HWND window);

 protected:
  explicit ControlWindow(HWND window) : window_(window) {}

  // Messages of the window; unhandled ones go to DefWindowProc.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void NotifyChanged(const char* name);
  void RaiseResize();
  IControlSite* site_ = nullptr;

  // The client size in pixels and in twips.
  SIZE ClientPixels() const;
  long WidthTwips() const { return PixelsToTwips(ClientPixels().cx, true); }
  long HeightTwips() const { return PixelsToTwips(ClientPixels().cy, false); }
  static long PixelsToTwips(long pixels, bool horizontal);

 private:
  friend LRESULT CALLBACK ControlWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  HWND window_;
};

// Creates the object of a control class for a new window.
using ControlFactory = ControlWindow* (*)(HWND window, IControlSite* site);

struct ControlClassEntry {
  const char* progId;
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
