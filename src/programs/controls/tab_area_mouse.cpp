// The tab strip's mouse rules: press selects or arms a button, move tracks the
// hot button or reorders the pressed tab, release clicks. The builder's copy
// does everything when the button goes down. The tool tip follows the mouse.
#include "programs/controls/tab_area_window.h"
#include "programs/win/text.h"

namespace mw::controls {

namespace {

// Bits follow the host's Shift argument: Shift 1, Ctrl 2, Alt 4, so Shift with Alt gives 5. A
// negative GetKeyState means the key is down.
int ShiftState() {
  int shift = 0;
  if (::GetKeyState(VK_SHIFT) < 0) shift |= 1;
  if (::GetKeyState(VK_CONTROL) < 0) shift |= 2;
  if (::GetKeyState(VK_MENU) < 0) shift |= 4;
  return shift;
}

// MK_LBUTTON gives 1, MK_RBUTTON 2, and any other flag, such as the middle button, 4.
int ButtonMask(int mk) { return mk == MK_LBUTTON ? 1 : mk == MK_RBUTTON ? 2 : 4; }

}  // namespace

// A left press on a strip button arms it and captures the mouse; the scroll buttons act at once,
// while the close button waits for the release over it. A press on a tab (indexes from 1) selects
// it and keeps it for reordering. A right press on a button falls through to the tab test.
void TabAreaWindow::OnPress(int button, long x, long y) {
  if (builderCopy_) {
    OnBuilderPress(button, x, y);
    return;
  }
  if (OnPinnablePress(button, x, y)) return;
  const StripButtonStates states = ButtonStates(geometry_, offset_, SelectedCanClose());
  const StripButton hit = ButtonAt(geometry_, states, allowScroll_, x, y);
  if (hit != StripButton::kNone && button == MK_LBUTTON) {
    pressedButton_ = hotButton_ = hit;
    ::SetCapture(Window());
    Redraw();
    if (hit == StripButton::kScrollLeft) ScrollLeft();
    if (hit == StripButton::kScrollRight) ScrollRight();
    return;
  }
  const int index = TabAt(geometry_, EnabledFlags(), x, y, offset_);
  if (index > 0) {
    pressedTab_ = index;
    reorder_ = {};
    tabs_.Select(index);
    ::SetCapture(Window());
    Redraw();
  }
}

// Everything happens on the press: the close button still goes through CloseSelected, so TabClose
// can cancel; a tab is selected and clicked at once.
void TabAreaWindow::OnBuilderPress(int button, long x, long y) {
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const StripButtonStates states = ButtonStates(geometry_, offset_, SelectedCanClose());
  const StripButton hit = ButtonAt(geometry_, states, allowScroll_, x, y);
  if (hit != StripButton::kNone && button == MK_LBUTTON) {
    if (hit == StripButton::kScrollLeft) ScrollLeft();
    if (hit == StripButton::kScrollRight) ScrollRight();
    if (hit == StripButton::kClose) CloseSelected();
    return;
  }
  const int index = TabAt(geometry_, EnabledFlags(), x, y, offset_);
  if (index > 0) {
    tabs_.Select(index);
    Redraw();
    RaiseTabEvent(index, [&](cTab& tab) {
      site_->TabClick(*this, tab, ButtonMask(button), ShiftState(), fx, fy);
    });
    return;
  }
  if (site_) site_->TabBarClick(*this, ButtonMask(button), ShiftState(), fx, fy);
}

// The tip is the button's own text, or over no button the tab's ToolTipText; the builder's copy
// stops after the tip.
void TabAreaWindow::OnMove(long x, long y, WPARAM keys) {
  if (!builderCopy_ && OnPinnableMove(x, y, keys)) return;
  const StripButtonStates states = ButtonStates(geometry_, offset_, SelectedCanClose());
  const StripButton hit = ButtonAt(geometry_, states, allowScroll_, x, y);
  std::string tip(StripButtonTip(hit));
  if (hit == StripButton::kNone) {
    const int index = TabAt(geometry_, EnabledFlags(), x, y, offset_);
    if (index > 0) tip = tabs_.At(index).ToolTipText;
  }
  ShowTip(tip);
  if (builderCopy_) return;

  // The dragged tab moves to the target index, and pressedTab_ follows it so the next move
  // measures from its new place.
  if (pressedTab_ > 0 && (keys & MK_LBUTTON)) {
    if (auto target = ReorderTarget(geometry_, pressedTab_, x, y, offset_, reorder_)) {
      tabs_.Move(pressedTab_, *target);
      pressedTab_ = *target;
      tabs_.Select(*target);
      Redraw();
    }
    return;
  }
  // Capture is taken while over a button so leaving it is seen; it is released on leaving only if
  // no button is held down.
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
}

// A pressed button acts only if the release lands on that same button: press close, release over a
// tab, and nothing closes.
void TabAreaWindow::OnRelease(int button, long x, long y) {
  if (builderCopy_) return;
  if (::GetCapture() == Window()) ::ReleaseCapture();
  if (OnPinnableRelease(x, y)) return;
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  if (pressedButton_ != StripButton::kNone) {
    const StripButton pressed = pressedButton_;
    pressedButton_ = StripButton::kNone;
    const StripButtonStates states = ButtonStates(geometry_, offset_, SelectedCanClose());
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
    const int index = TabAt(geometry_, EnabledFlags(), x, y, offset_);
    RaiseTabEvent(index, [&](cTab& tab) {
      site_->TabClick(*this, tab, ButtonMask(button), ShiftState(), fx, fy);
    });
    return;
  }
  // A release that follows no press on a button or a tab is a click on the bar.
  if (site_) site_->TabBarClick(*this, ButtonMask(button), ShiftState(), fx, fy);
}

void TabAreaWindow::OnDoubleClick(long x, long y) {
  if (Collapsible()) return;
  const int index = TabAt(geometry_, EnabledFlags(), x, y, offset_);
  RaiseTabEvent(index, [&](cTab& tab) { site_->TabDoubleClick(*this, tab); });
}

// Returns true only when a tab was closed; false when none is selected or the handler set cancel.
bool TabAreaWindow::CloseSelected() {
  const int selected = tabs_.Selected();
  if (selected < 1) return false;
  bool cancel = false;
  RaiseTabEvent(selected, [&](cTab& tab) { site_->TabClose(*this, tab, cancel); });
  if (cancel) return false;
  // The handler may have changed the tabs; close the one it was asked about.
  if (selected <= tabs_.Count()) RemoveAt(selected);
  return true;
}

// One tool of a tool-tip window covers the whole control; its text changes
// as the mouse moves, and an empty text shows no tip.
void TabAreaWindow::ShowTip(const std::string& text) {
  // Moves that keep the same text send nothing to the tip window.
  if (text == tip_) return;
  tip_ = text;
  Trap("ToolTipText").Step([&] {
    // lpszText points into wideTip, which lives until the message below has been sent.
    std::wstring wideTip = win::Widen(tip_);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes the tool the whole window, and TTF_SUBCLASS lets the tip window watch the
    // mouse itself, so no relayed events are needed.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Window();
    tool.uId = reinterpret_cast<UINT_PTR>(Window());
    tool.lpszText = wideTip.data();
    // The tip window is created on the first change of text, owned by the control window; later
    // changes only update the tool's text.
    if (!tipWindow_) {
      tipWindow_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                     WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window(), nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
      if (!tipWindow_) throw CError(kErrOutOfMemory, "", "The tool tip cannot be created");
      ::SendMessageW(tipWindow_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    } else {
      ::SendMessageW(tipWindow_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  });
}

}  // namespace mw::controls
