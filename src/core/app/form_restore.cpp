/*
 * Stores a window's placement under "<KeyName>\<window>" in the settings store, and turns the
 * stored values back into a plan. The plan holds either a checked placement moved onto a visible
 * monitor, or, when nothing usable is stored and centring is on, the current placement centred on
 * the desktop. CFormRestore needs Init or SetAppSettings before SavePosition or GetPosition, which
 * otherwise raise the not-initialized error; both run their work through GuardComponent with the
 * restore-failure code. CFormSizeConstraint checks its minimum and maximum track sizes against
 * each other, and Apply writes only those that were set.
 */
#include "core/app/form_restore.h"

#include <algorithm>
#include <limits>

#include "core/common/error.h"

namespace mw {

namespace {
constexpr std::string_view kRestoreClass = "CFormRestore";
constexpr std::uint32_t kErrNotInitialized = 17561;
constexpr std::uint32_t kErrInvalidAppSettings = 17562;
constexpr std::uint32_t kErrInvalidKeyName = 17563;
constexpr std::uint32_t kErrRestoreFailure = 17564;

constexpr std::string_view kConstraintClass = "CFormSizeConstraint";
constexpr std::uint32_t kErrInvalidMaxHeight = 17582;
constexpr std::uint32_t kErrInvalidMaxWidth = 17583;
constexpr std::uint32_t kErrInvalidMinHeight = 17584;
constexpr std::uint32_t kErrInvalidMinWidth = 17585;

// How much of a window's top edge must lie on a monitor for the user to
// grab the caption and move it: a caption's height down, this much across.
constexpr std::int32_t kGripHeight = 24;
constexpr std::int32_t kGripWidth = 100;

// The largest show command the system knows (SW_FORCEMINIMIZE).
constexpr std::int32_t kLastShowCommand = 11;

// The length shared by two spans, zero when they are apart; for example, [0,100] and [80,300] give
// 20. It is computed in 64 bits so far-off coordinates cannot overflow.
std::int64_t Overlap(std::int32_t a1, std::int32_t a2, std::int32_t b1, std::int32_t b2) {
  return std::max<std::int64_t>(0, std::int64_t{std::min(a2, b2)} - std::max(a1, b1));
}

// True when the top edge lies inside the area, with a grip height below it, and overlaps it across
// by at least 100 pixels, or by the whole width when the window is narrower.
bool CaptionReachable(const PixelRect& rect, const PixelRect& area) {
  const std::int64_t across = Overlap(rect.left, rect.right, area.left, area.right);
  return rect.top >= area.top && std::int64_t{rect.top} + kGripHeight <= area.bottom &&
         across >= std::min<std::int64_t>(kGripWidth, rect.Width());
}

// The nearer of the two ends of an area where a span of `size` starting at
// `start` fits; the area's start when it does not fit at all.
std::int32_t ClampStart(std::int32_t start, std::int32_t size, std::int32_t low,
                        std::int32_t high) {
  // With the area 0..1920 and size 800, a start of 1500 becomes 1120 and a start of -50 becomes 0;
  // a size of 2000 does not fit, so it starts at 0.
  if (std::int64_t{high} - low <= size) return low;
  return std::clamp(start, low, high - size);
}

std::int64_t DistanceSquared(const PixelRect& a, const PixelRect& b) {
  // Doubled centres (sums of the two edges) avoid halving; the result is only used to compare
  // areas.
  const std::int64_t dx = (std::int64_t{a.left} + a.right) - (std::int64_t{b.left} + b.right);
  const std::int64_t dy = (std::int64_t{a.top} + a.bottom) - (std::int64_t{b.top} + b.bottom);
  return dx * dx + dy * dy;
}

// The three show commands that IsMinimizedShow also tests become Minimized unless neverMinimized;
// 3 becomes Maximized, 8 and 10 leave the state unchanged, and the rest become Normal.
InitialWindowState StateFor(std::int32_t show, bool neverMinimized) {
  switch (show) {
    case 2:
    case 6:
    case 7:
      return neverMinimized ? InitialWindowState::Normal : InitialWindowState::Minimized;
    case 3:
      return InitialWindowState::Maximized;
    case 8:
    case 10:
      return InitialWindowState::Unchanged;
    default:
      return InitialWindowState::Normal;
  }
}

bool IsMinimizedShow(std::int32_t show) { return show == 2 || show == 6 || show == 7; }
}  // namespace

PixelRect KeepOnVisibleMonitor(const PixelRect& rect, const std::vector<PixelRect>& workAreas,
                               bool resizable) {
  // A placement stays untouched when there are no work areas, or when its caption can be grabbed
  // on any monitor.
  if (workAreas.empty()) return rect;
  for (const PixelRect& area : workAreas) {
    if (CaptionReachable(rect, area)) return rect;
  }
  // The monitor that shows most of it, else the nearest one.
  const PixelRect* target = &workAreas.front();
  // Starting at -1 makes the first area win the first comparison, so the target is always set.
  // Between areas with equal overlap, including none, the nearer centre wins.
  std::int64_t bestOverlap = -1;
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  for (const PixelRect& area : workAreas) {
    const std::int64_t overlap = Overlap(rect.left, rect.right, area.left, area.right) *
                                 Overlap(rect.top, rect.bottom, area.top, area.bottom);
    const std::int64_t distance = DistanceSquared(rect, area);
    if (overlap > bestOverlap || (overlap == bestOverlap && distance < bestDistance)) {
      target = &area;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  std::int32_t width = rect.Width();
  std::int32_t height = rect.Height();
  // Only a resizable window is shrunk to the monitor. A fixed one keeps its size, and ClampStart
  // puts it at the area's start when it is too large to fit.
  if (resizable) {
    width = std::min(width, target->Width());
    height = std::min(height, target->Height());
  }
  const std::int32_t left = ClampStart(rect.left, width, target->left, target->right);
  const std::int32_t top = ClampStart(rect.top, height, target->top, target->bottom);
  return PixelRect{left, top, left + width, top + height};
}

std::int32_t CentredOffset(std::int32_t space, std::int32_t size) {
  const std::int64_t twice = std::int64_t{space} - size;
  // Half the difference, with an exact half rounded to the even integer. For example, space 1920
  // and size 801 give 559.5, which becomes 560; a difference of -3 gives -2.
  std::int64_t half = twice / 2;
  // An odd difference lies halfway between two integers: take the even one.
  if (twice % 2 != 0 && half % 2 != 0) half += twice > 0 ? 1 : -1;
  return static_cast<std::int32_t>(half);
}

void CFormRestore::Init(CAppSettings* settings, bool centeredByDefault) {
  SetAppSettings(settings);
  CenteredByDefault = centeredByDefault;
}

void CFormRestore::SetAppSettings(CAppSettings* settings) {
  if (settings == nullptr) {
    RaiseComponentError(kRestoreClass, kErrInvalidAppSettings, "Invalid AppSettings object");
  }
  settings_ = settings;
}

void CFormRestore::SetKeyName(std::string_view keyName) {
  // An empty key name is rejected, because Section builds every settings section from it.
  if (keyName.empty()) RaiseComponentError(kRestoreClass, kErrInvalidKeyName, "Invalid KeyName value");
  keyName_ = std::string(keyName);
}

std::string CFormRestore::Section(std::string_view windowName) const {
  return keyName_ + "\\" + std::string(windowName);
}

void CFormRestore::RequireStore() const {
  if (settings_ == nullptr) {
    RaiseComponentError(kRestoreClass, kErrNotInitialized, "Object not properly initialized");
  }
}

void CFormRestore::SavePosition(std::string_view windowName,
                                const WindowPlacementRecord& placement) {
  RequireStore();
  GuardComponent(kRestoreClass, kErrRestoreFailure, [&] {
    const std::string section = Section(windowName);
    const auto save = [&](std::string_view key, std::int32_t value) {
      settings_->SaveSetting(section, key, std::to_string(value));
    };
    // Nine values are stored as decimal text, under the same keys that GetPosition reads back.
    save("WindowState", placement.showCommand);
    save("MinPosX", placement.minPosition.x);
    save("MinPosY", placement.minPosition.y);
    save("MaxPosX", placement.maxPosition.x);
    save("MaxPosY", placement.maxPosition.y);
    save("NormalPosLeft", placement.normal.left);
    save("NormalPosTop", placement.normal.top);
    save("NormalPosRight", placement.normal.right);
    save("NormalPosBottom", placement.normal.bottom);
  });
}

PlacementPlan CFormRestore::GetPosition(std::string_view windowName,
                                        const WindowFacts& window) const {
  RequireStore();
  return GuardComponent(kRestoreClass, kErrRestoreFailure, [&] {
    const std::string section = Section(windowName);
    const auto stored = [&](std::string_view key) {
      return AsNumber(settings_->GetSetting(section, key, SettingValue("")));
    };
    PlacementPlan plan;
    // A missing or unreadable "WindowState" gives -1, which stands for no stored placement.
    std::int32_t show = stored("WindowState").value_or(-1);

    // The rectangle decides whether a stored placement is usable at all: a
    // window restored to no size, or to a size read from garbage, would be
    // lost to the user.
    PixelRect normal;
    if (show >= 0) {
      const auto left = stored("NormalPosLeft");
      const auto top = stored("NormalPosTop");
      std::optional<std::int32_t> right;
      std::optional<std::int32_t> bottom;
      // A fixed-size window takes its size from the current window rather than from storage. For
      // example, a stored left 100 and top 50 with a current 400x300 give right 500 and bottom
      // 350.
      if (window.resizable) {
        right = stored("NormalPosRight");
        bottom = stored("NormalPosBottom");
      } else if (left && top) {
        right = static_cast<std::int32_t>(std::int64_t{*left} + window.current.normal.Width());
        bottom = static_cast<std::int32_t>(std::int64_t{*top} + window.current.normal.Height());
      }
      // All four edges must be present and give a positive width and height; otherwise the stored
      // placement is dropped as if nothing had been stored.
      if (left && top && right && bottom && *right > *left && *bottom > *top) {
        normal = PixelRect{*left, *top, *right, *bottom};
      } else {
        show = -1;
      }
    }

    if (show >= 0) {
      if (window.visible) {
        // For a visible window, a minimized command becomes normal when NeverStartMinimized is
        // set, and any command beyond the last known one becomes normal too.
        if (IsMinimizedShow(show) && NeverStartMinimized) show = kShowNormal;
        if (show > kLastShowCommand) show = kShowNormal;
      } else {
        // Restoring must not show the window before its load handler ends.
        plan.initialState = StateFor(show, NeverStartMinimized);
        show = kShowHide;
      }
      WindowPlacementRecord placement;
      placement.showCommand = show;
      // Missing minimized or maximized positions default to 0.
      placement.minPosition = {stored("MinPosX").value_or(0), stored("MinPosY").value_or(0)};
      placement.maxPosition = {stored("MaxPosX").value_or(0), stored("MaxPosY").value_or(0)};
      placement.normal = KeepOnVisibleMonitor(normal, window.workAreas, window.resizable);
      plan.placement = placement;
      return plan;
    }

    // The centred default applies only when the window is currently shown normally; otherwise the
    // plan comes back with no placement.
    if (CenteredByDefault && window.current.showCommand == kShowNormal) {
      WindowPlacementRecord placement = window.current;
      const std::int32_t width = placement.normal.Width();
      const std::int32_t height = placement.normal.Height();
      placement.normal.left = window.desktop.left + CentredOffset(window.desktop.Width(), width);
      placement.normal.top = window.desktop.top + CentredOffset(window.desktop.Height(), height);
      placement.normal.right = placement.normal.left + width;
      placement.normal.bottom = placement.normal.top + height;
      // It is passed as not resizable so the centred window keeps its size while it is moved onto
      // a monitor.
      placement.normal = KeepOnVisibleMonitor(placement.normal, window.workAreas, false);
      placement.showCommand = window.visible ? kShow : kShowHide;
      plan.placement = placement;
    }
    return plan;
  });
}

void CFormSizeConstraint::SetMinWidth(std::int32_t width) {
  // Each bound must be positive and consistent with its opposite bound when that one is set (a
  // value of 0 means unset); a minimum equal to the maximum is accepted.
  if (width <= 0 || (maxWidth_ > 0 && width > maxWidth_)) {
    RaiseComponentError(kConstraintClass, kErrInvalidMinWidth, "Invalid minimum width");
  }
  minWidth_ = width;
}

void CFormSizeConstraint::SetMinHeight(std::int32_t height) {
  if (height <= 0 || (maxHeight_ > 0 && height > maxHeight_)) {
    RaiseComponentError(kConstraintClass, kErrInvalidMinHeight, "Invalid minimum height");
  }
  minHeight_ = height;
}

void CFormSizeConstraint::SetMaxWidth(std::int32_t width) {
  if (width <= 0 || (minWidth_ > 0 && width < minWidth_)) {
    RaiseComponentError(kConstraintClass, kErrInvalidMaxWidth, "Invalid maximum width");
  }
  maxWidth_ = width;
}

void CFormSizeConstraint::SetMaxHeight(std::int32_t height) {
  if (height <= 0 || (minHeight_ > 0 && height < minHeight_)) {
    RaiseComponentError(kConstraintClass, kErrInvalidMaxHeight, "Invalid maximum height");
  }
  maxHeight_ = height;
}

void CFormSizeConstraint::Apply(TrackingLimits& limits) const {
  // Only bounds that were set override the limits; the others are left as they were passed in.
  if (minWidth_ > 0) limits.minTrackSize.x = minWidth_;
  if (minHeight_ > 0) limits.minTrackSize.y = minHeight_;
  if (maxWidth_ > 0) limits.maxTrackSize.x = maxWidth_;
  if (maxHeight_ > 0) limits.maxTrackSize.y = maxHeight_;
}

}  // namespace mw
