// The Win32 side of window placement: reading the monitors and a window's
// placement, applying what CFormRestore decided, the minimum-size constraint
// of a window (by subclassing it for WM_GETMINMAXINFO) and keeping a window
// above all others.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

#include "core/app/form_restore.h"
#include "programs/win/subclass_base.h"

namespace mw::win {

// The work areas of all monitors, in the coordinates that window placements
// use for `window` (workspace coordinates, or screen coordinates for a tool
// window).
std::vector<PixelRect> MonitorWorkAreas(HWND window);

// The window's placement from the system; nullopt when it cannot be read.
std::optional<WindowPlacementRecord> ReadPlacement(HWND window);
bool ApplyPlacement(HWND window, const WindowPlacementRecord& placement);

// What CFormRestore::GetPosition needs to know of the window and the screen.
WindowFacts ReadWindowFacts(HWND window);

// CFormRestore::SavePosition for a window: its placement stored under
// `windowName` ("FPatchCreator"). Nothing is stored when the placement cannot
// be read. Raises what CFormRestore raises.
void SaveWindowPosition(CFormRestore& restore, HWND window, std::string_view windowName);

// CFormRestore::GetPosition for a window, applied. For a window that is not
// visible yet, the result is the show command (SW_SHOWNORMAL,
// SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED) to show it with the first time;
// nullopt means the caller's own. Raises what CFormRestore raises.
std::optional<int> RestoreWindowPosition(const CFormRestore& restore, HWND window,
                                         std::string_view windowName);

// CFormSizeConstraint attached to a window: its tracking sizes are limited
// while it is attached. Neither copied nor moved (the window holds its
// address); detaches when destroyed. One per window (see SubclassBase).
class FormSizeConstraint : public CFormSizeConstraint, private SubclassBase {
 public:
  FormSizeConstraint() : SubclassBase("CFormSizeConstraint", "WindowProc") {}

  // Releases an earlier window, then attaches to this one. 17581 "Invalid
  // window handle" when it is not a window.
  void Init(HWND window);
  // Detaches; nothing happens when no window is attached. The window's own
  // WM_NCDESTROY detaches too.
  void Release() { Detach(); }
  using SubclassBase::Window;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

// CFormEx: keeps a window in the topmost band or takes it out.
//   17541 "Object not properly initialized"  SetOnTop before Init
//   17542 "Invalid window handle"            Init with something that is not a window
//   17544 "CFormEx component failure"        the system refused the change
class CFormEx {
 public:
  void Init(HWND window);
  HWND Window() const { return window_; }
  bool OnTop() const { return onTop_; }
  // Without moving, sizing, activating or redrawing the window.
  void SetOnTop(bool onTop);

 private:
  HWND window_ = nullptr;
  bool onTop_ = false;
};

}  // namespace mw::win
