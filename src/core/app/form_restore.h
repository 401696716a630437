// Window placement without windows: what CFormRestore stores for a window and
// what it restores, CFormSizeConstraint's limits, and the rule that keeps a
// restored window on a monitor that is there. The Win32 side
// (programs/win/form_restore_win32.h) reads and applies placements.
//
// A window's placement lives in section KeyName + "\" + window name as nine
// decimal texts: "WindowState" (a show command), "MinPosX", "MinPosY",
// "MaxPosX", "MaxPosY", "NormalPosLeft", "NormalPosTop", "NormalPosRight",
// "NormalPosBottom" (pixels, in the coordinates the system's window placement
// uses).
//
// Errors (CError, number = object-error base + n):
//   CFormRestore (source "<program>.CFormRestore"):
//     17561 "Object not properly initialized"  SavePosition / GetPosition with no store
//     17562 "Invalid AppSettings object"       Init / SetAppSettings with no store
//     17563 "Invalid KeyName value"            SetKeyName("")
//     17564 "CFormRestore component failure"   anything else
//   CFormSizeConstraint (source "<program>.CFormSizeConstraint"):
//     17581 "Invalid window handle"  (raised by the Win32 side)
//     17582 "Invalid maximum height", 17583 "Invalid maximum width",
//     17584 "Invalid minimum height", 17585 "Invalid minimum width",
//     17586 "CFormSizeConstraint component failure"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/app_settings.h"

namespace mw {

struct PixelPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const PixelPoint&) const = default;
};

struct PixelRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool operator==(const PixelRect&) const = default;
};

// The system's show commands that the placement rules name.
enum ShowCommand : std::int32_t {
  kShowHide = 0,
  kShowNormal = 1,
  kShowMinimized = 2,
  kShowMaximized = 3,
  kShow = 5,
};

// A window placement as the system reports and takes it.
struct WindowPlacementRecord {
  std::int32_t showCommand = kShowNormal;
  PixelPoint minPosition;
  PixelPoint maxPosition;
  PixelRect normal;
  bool operator==(const WindowPlacementRecord&) const = default;
};

// What GetPosition needs to know of a window and of the screen.
struct WindowFacts {
  bool visible = false;
  // A sizable border (also of a tool window): the stored size is restored.
  bool resizable = false;
  WindowPlacementRecord current;  // the window's placement now
  // The work areas of the monitors, in the coordinates of the placement.
  std::vector<PixelRect> workAreas;
  PixelRect desktop;  // the desktop window's rectangle (the primary monitor)
};

// The state a window that is not yet shown should open in.
enum class InitialWindowState { Unchanged, Normal, Minimized, Maximized };

// What to do with a window: set its own state first (when given), then apply
// the placement (when given).
struct PlacementPlan {
  std::optional<InitialWindowState> initialState;
  std::optional<WindowPlacementRecord> placement;
  bool operator==(const PlacementPlan&) const = default;
};

// The rectangle moved (and, for a resizable window, shrunk) as little as
// needed so that a monitor shows its top-left part: its top edge lies inside
// a work area and at least a title bar's worth of it across. With no work
// areas the rectangle is returned unchanged.
PixelRect KeepOnVisibleMonitor(const PixelRect& rect, const std::vector<PixelRect>& workAreas,
                               bool resizable);

class CFormRestore {
 public:
  // The store must outlive this object.
  void Init(CAppSettings* settings, bool centeredByDefault);
  CAppSettings* AppSettings() const { return settings_; }
  void SetAppSettings(CAppSettings* settings);  // 17562
  const std::string& KeyName() const { return keyName_; }
  void SetKeyName(std::string_view keyName);  // 17563
  bool CenteredByDefault = true;
  bool NeverStartMinimized = false;

  // Stores the placement under the window's name ("FPatchCreator").
  void SavePosition(std::string_view windowName, const WindowPlacementRecord& placement);

  // What to restore: the stored placement (kept on a visible monitor) or,
  // with nothing usable stored and CenteredByDefault, the window centred on
  // the desktop. A stored value that is not a number counts as not stored;
  // a stored rectangle without width or height is not used.
  PlacementPlan GetPosition(std::string_view windowName, const WindowFacts& window) const;

 private:
  std::string Section(std::string_view windowName) const;
  void RequireStore() const;

  CAppSettings* settings_ = nullptr;
  std::string keyName_ = "Windows settings";
};

// Half of the space left beside a window, rounded to the nearest integer
// (halves to the even one): the offset that centres it.
std::int32_t CentredOffset(std::int32_t space, std::int32_t size);

// Tracking-size limits of MINMAXINFO, in pixels.
struct TrackingLimits {
  PixelPoint minTrackSize;
  PixelPoint maxTrackSize;
};

class CFormSizeConstraint {
 public:
  // Pixels; 0 is no limit. A minimum must be positive and not above a set
  // maximum (17585 / 17584); a maximum positive and not below a set minimum
  // (17583 / 17582). A refused value leaves the old one.
  std::int32_t MinWidth() const { return minWidth_; }
  std::int32_t MinHeight() const { return minHeight_; }
  std::int32_t MaxWidth() const { return maxWidth_; }
  std::int32_t MaxHeight() const { return maxHeight_; }
  void SetMinWidth(std::int32_t width);
  void SetMinHeight(std::int32_t height);
  void SetMaxWidth(std::int32_t width);
  void SetMaxHeight(std::int32_t height);

  // Sets each tracking-size component whose limit is above 0.
  void Apply(TrackingLimits& limits) const;

 private:
  std::int32_t minWidth_ = 0;
  std::int32_t minHeight_ = 0;
  std::int32_t maxWidth_ = 0;
  std::int32_t maxHeight_ = 0;
};

}  // namespace mw
