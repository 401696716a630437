/*
 * Connects CFormRestore's placement decisions to Win32. It reads a window's placement, style,
 * visibility, the monitors' work areas and the desktop rectangle into the core's records, and
 * writes a chosen placement back with SetWindowPlacement. Saving hands the read placement to
 * CFormRestore under a name. Restoring collects the facts, applies the plan's placement and turns
 * its initial state into a show command for the caller's first showing. FormSizeConstraint
 * subclasses a window so that CFormSizeConstraint can adjust its WM_GETMINMAXINFO limits, and
 * CFormEx moves a window into or out of the topmost band.
 */
#include "programs/win/form_restore_win32.h"

#include "core/common/error.h"

namespace mw::win {

namespace {
PixelRect FromRect(const RECT& rect) {
  return PixelRect{static_cast<std::int32_t>(rect.left), static_cast<std::int32_t>(rect.top),
                   static_cast<std::int32_t>(rect.right), static_cast<std::int32_t>(rect.bottom)};
}

RECT ToRect(const PixelRect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

// EnumDisplayMonitors calls this once per monitor. A monitor whose information cannot be read is
// skipped, and returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  if (::GetMonitorInfoA(monitor, &info)) {
    reinterpret_cast<std::vector<PixelRect>*>(data)->push_back(FromRect(info.rcWork));
  }
  return TRUE;
}

// Unchanged falls to SW_SHOWNORMAL here, but RestoreWindowPosition returns before calling this for
// that state.
int FirstShowCommand(InitialWindowState state) {
  switch (state) {
    case InitialWindowState::Minimized:
      return SW_SHOWMINIMIZED;
    case InitialWindowState::Maximized:
      return SW_SHOWMAXIMIZED;
    default:
      return SW_SHOWNORMAL;
  }
}
}  // namespace

std::vector<PixelRect> MonitorWorkAreas(HWND window) {
  std::vector<PixelRect> areas;
  ::EnumDisplayMonitors(nullptr, nullptr, CollectWorkArea, reinterpret_cast<LPARAM>(&areas));
  // A placement's rectangle is relative to the primary monitor's work area,
  // except for tool windows, whose placements are in screen coordinates.
  const bool toolWindow = (::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
  MONITORINFO primary = {};
  primary.cbSize = sizeof(primary);
  const POINT origin = {0, 0};
  if (!toolWindow &&
      ::GetMonitorInfoA(::MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &primary)) {
    // Work areas come in screen coordinates; shifting them by the primary work area's offset from
    // its monitor's corner gives workspace coordinates. For example, with a 40-pixel bar along the
    // top of the primary monitor, dy is 40 and a work area whose top is 40 becomes 0.
    const std::int32_t dx = primary.rcWork.left - primary.rcMonitor.left;
    const std::int32_t dy = primary.rcWork.top - primary.rcMonitor.top;
    for (PixelRect& area : areas) {
      area = PixelRect{area.left - dx, area.top - dy, area.right - dx, area.bottom - dy};
    }
  }
  return areas;
}

std::optional<WindowPlacementRecord> ReadPlacement(HWND window) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  if (!::GetWindowPlacement(window, &placement)) return std::nullopt;
  WindowPlacementRecord record;
  record.showCommand = static_cast<std::int32_t>(placement.showCmd);
  record.minPosition = {placement.ptMinPosition.x, placement.ptMinPosition.y};
  record.maxPosition = {placement.ptMaxPosition.x, placement.ptMaxPosition.y};
  record.normal = FromRect(placement.rcNormalPosition);
  return record;
}

bool ApplyPlacement(HWND window, const WindowPlacementRecord& record) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  placement.showCmd = static_cast<UINT>(record.showCommand);
  placement.ptMinPosition = {record.minPosition.x, record.minPosition.y};
  placement.ptMaxPosition = {record.maxPosition.x, record.maxPosition.y};
  placement.rcNormalPosition = ToRect(record.normal);
  return ::SetWindowPlacement(window, &placement) != 0;
}

WindowFacts ReadWindowFacts(HWND window) {
  WindowFacts facts;
  facts.visible = ::IsWindowVisible(window) != 0;
  facts.resizable = (::GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME) != 0;
  // When the placement or the desktop rectangle cannot be read, that field keeps its default.
  if (const auto current = ReadPlacement(window)) facts.current = *current;
  facts.workAreas = MonitorWorkAreas(window);
  RECT desktop = {};
  if (::GetWindowRect(::GetDesktopWindow(), &desktop)) facts.desktop = FromRect(desktop);
  return facts;
}

void SaveWindowPosition(CFormRestore& restore, HWND window, std::string_view windowName) {
  const auto placement = ReadPlacement(window);
  if (placement) restore.SavePosition(windowName, *placement);
}

std::optional<int> RestoreWindowPosition(const CFormRestore& restore, HWND window,
                                         std::string_view windowName) {
  const PlacementPlan plan = restore.GetPosition(windowName, ReadWindowFacts(window));
  // The placement is applied whether or not an initial state follows, and a failing
  // SetWindowPlacement is ignored.
  if (plan.placement) ApplyPlacement(window, *plan.placement);
  if (!plan.initialState || *plan.initialState == InitialWindowState::Unchanged) return std::nullopt;
  return FirstShowCommand(*plan.initialState);
}

void FormSizeConstraint::Init(HWND window) {
  if (window == nullptr || !::IsWindow(window)) {
    RaiseComponentError("CFormSizeConstraint", 17581, "Invalid window handle");
  }
  if (!Attach(window)) {
    RaiseComponentError("CFormSizeConstraint", 17586, "CFormSizeConstraint component failure");
  }
}

LRESULT FormSizeConstraint::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (message != WM_GETMINMAXINFO) return 0;
  // The window's own answer first; the limits set here win over it.
  CallOriginal(message, wParam, lParam);
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  TrackingLimits limits{{info->ptMinTrackSize.x, info->ptMinTrackSize.y},
                        {info->ptMaxTrackSize.x, info->ptMaxTrackSize.y}};
  // Apply receives the track sizes the original procedure left and may change either pair. Only
  // those two are copied back, so the maximized size and position stay the window's own.
  Apply(limits);
  info->ptMinTrackSize = {limits.minTrackSize.x, limits.minTrackSize.y};
  info->ptMaxTrackSize = {limits.maxTrackSize.x, limits.maxTrackSize.y};
  handled = true;
  return 0;
}

void CFormEx::Init(HWND window) {
  if (window == nullptr || !::IsWindow(window)) {
    RaiseComponentError("CFormEx", 17542, "Invalid window handle");
  }
  window_ = window;
}

void CFormEx::SetOnTop(bool onTop) {
  if (window_ == nullptr || !::IsWindow(window_)) {
    RaiseComponentError("CFormEx", 17541, "Object not properly initialized");
  }
  // Because of SWP_NOMOVE and SWP_NOSIZE, the zero position and size passed below are ignored.
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW;
  if (!::SetWindowPos(window_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, flags)) {
    RaiseComponentError("CFormEx", 17544, "CFormEx component failure");
  }
  onTop_ = onTop;
}

}  // namespace mw::win
