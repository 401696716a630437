// The tab strip's mouse rules: press selects or arms a button, move tracks the
// hot button or reorders the pressed tab, release clicks.
#include "programs/controls/tab_area_window.h"

namespace mw::controls {

namespace {

int ShiftState() {
  int shift = 0;
  if (::GetKeyState(VK_SHIFT) < 0) shift |= 1;
  if (::GetKeyState(VK_CONTROL) < 0) shift |= 2;
  if (::GetKeyState(VK_MENU) < 0) shift |= 4;
  return shift;
}

int ButtonMask(int mk) { return mk == MK_LBUTTON ? 1 : mk == MK_RBUTTON ? 2 : 4; }

}  // namespace

namespace {
std::vector<bool> EnabledFlags(TabList& tabs) {
  std::vector<bool> enabled;
  for (int i = 1; i <= tabs.Count(); ++i) enabled.push_back(tabs.At(i).Enabled);
  return enabled;
}
}  // namespace

void TabAreaWindow::OnPress(int button, long x, long y, WPARAM) {
  const int selected = tabs_.Selected();
  const StripButtonStates states =
      ButtonStates(geometry_, offset_, selected >= 1 && tabs_.At(selected).CanClose);
  const StripButton hit = ButtonAt(geometry_, states, allowScroll_, x, y);
  if (hit != StripButton::kNone && button == MK_LBUTTON) {
    pressedButton_ = hotButton_ = hit;
    ::SetCapture(Window());
    Redraw();
    if (hit == StripButton::kScrollLeft) ScrollLeft();
    if (hit == StripButton::kScrollRight) ScrollRight();
    return;
  }
  const int index = TabAt(geometry_, EnabledFlags(tabs_), x, y, offset_);
  if (index > 0) {
    pressedTab_ = index;
    reorder_ = {};
    tabs_.Select(index);
    ::SetCapture(Window());
    Redraw();
  }
}

void TabAreaWindow::OnMove(long x, long y, WPARAM keys) {
  if (pressedTab_ > 0 && (keys & MK_LBUTTON)) {
    if (auto target = ReorderTarget(geometry_, pressedTab_, x, y, offset_, reorder_)) {
      tabs_.Move(pressedTab_, *target);
      pressedTab_ = *target;
      tabs_.Select(*target);
      Redraw();
    }
    return;
  }
  const int selected = tabs_.Selected();
  const StripButtonStates states =
      ButtonStates(geometry_, offset_, selected >= 1 && tabs_.At(selected).CanClose);
  const StripButton hit = ButtonAt(geometry_, states, allowScroll_, x, y);
  if (hit != hotButton_) {
    hotButton_ = hit;
    if (hit != StripButton::kNone) {
      ::SetCapture(Window());
    } else if (pressedButton_ == StripButton::kNone && ::GetCapture() == Window()) {
      ::ReleaseCapture();
    }
    Redraw();
  } else if (hit != StripButton::kNone && hit == pressedButton_) {
    if (hit == StripButton::kScrollLeft) ScrollLeft();
    if (hit == StripButton::kScrollRight) ScrollRight();
  }
  // The tool tip text follows the mouse.
  std::string tip;
  if (hit == StripButton::kScrollLeft) tip = "Scroll Left";
  if (hit == StripButton::kScrollRight) tip = "Scroll Right";
  if (hit == StripButton::kClose) tip = "Close";
  if (hit == StripButton::kNone) {
    const int index = TabAt(geometry_, EnabledFlags(tabs_), x, y, offset_);
    if (index > 0) tip = tabs_.At(index).ToolTipText;
  }
  tip_ = tip;
}

void TabAreaWindow::OnRelease(int button, long x, long y, WPARAM) {
  if (::GetCapture() == Window()) ::ReleaseCapture();
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  if (pressedButton_ != StripButton::kNone) {
    const StripButton pressed = pressedButton_;
    pressedButton_ = StripButton::kNone;
    const int selected = tabs_.Selected();
    const StripButtonStates states =
        ButtonStates(geometry_, offset_, selected >= 1 && tabs_.At(selected).CanClose);
    const bool over = ButtonAt(geometry_, states, allowScroll_, x, y) == pressed;
    Redraw();
    if (over) {
      if (pressed == StripButton::kScrollLeft) ScrollLeft();
      if (pressed == StripButton::kScrollRight) ScrollRight();
      if (pressed == StripButton::kClose) CloseSelected();
    }
    return;
  }
  if (pressedTab_ > 0) {
    pressedTab_ = 0;
    const int index = TabAt(geometry_, EnabledFlags(tabs_), x, y, offset_);
    RaiseTabEvent(index, [&](cTab& tab) {
      site_->TabClick(*this, tab, ButtonMask(button), ShiftState(), fx, fy);
    });
    return;
  }
  if (site_) site_->TabBarClick(*this, ButtonMask(button), ShiftState(), fx, fy);
}

void TabAreaWindow::CloseSelected() {
  const int selected = tabs_.Selected();
  if (selected < 1) return;
  bool cancel = false;
  RaiseTabEvent(selected, [&](cTab& tab) { site_->TabClose(*this, tab, cancel); });
  if (cancel) return;
  // The handler may have changed the tabs; close the one it was asked about.
  if (selected <= tabs_.Count()) RemoveAt(selected);
}

}  // namespace mw::controls
