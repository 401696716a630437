// The tab area's pinnable mode. Pinned, a title bar with the selected tab's
// caption, a close and a pin button lies above the client area. Unpinned (at
// run time only), the control collapses to a strip of cells along its docked
// edge; hovering a cell slides the panel out, and it slides back in once the
// mouse has left the control for a timer tick.
#include <algorithm>

#include "programs/controls/tab_area_window.h"
#include "programs/win/text.h"

namespace mw::controls {

namespace {

// Converts the library's Rect to a Win32 RECT field by field, for the GDI calls below that take a
// RECT pointer.
RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Side in pixels of the title-bar icons. It is used both to load them and to centre them in their
// buttons.
constexpr int kIconSide = 16;
// Icon resource numbers in the controls module, loaded by LoadIcons with MAKEINTRESOURCEA.
constexpr int kPinnedIcon = 64;
constexpr int kUnpinnedIcon = 65;
constexpr int kCloseIcon = 66;

// The collapsed cells' length along the strip without an image list.
constexpr long kCellIconExtentWithoutImages = 16;

}  // namespace

// Every layout, drawing and mouse path branches on this. The control collapses only when it is
// pinnable, currently unpinned and not a builder copy, and its site reports user mode. With no
// site it counts as being in user mode.
bool TabAreaWindow::Collapsible() const {
  return pinnable_ && !pinned_ && !builderCopy_ && (site_ ? site_->UserMode() : true);
}

// Without a site there is no alignment, so the edge is kNone, and CollapsedBounds and SlidBounds
// receive that value as is.
DockEdge TabAreaWindow::Edge() const {
  return site_ ? DockEdgeFromAlign(site_->Align()) : DockEdge::kNone;
}

// GetWindowRect gives screen coordinates. Mapping the RECT's two corners, seen as two POINTs, into
// the parent's client gives the rectangle that SetWindowPos expects.
Rect TabAreaWindow::BoundsInParent() const {
  RECT r{};
  ::GetWindowRect(Window(), &r);
  ::MapWindowPoints(nullptr, ::GetParent(Window()), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

// Moves the control without letting the resize collapse it again.
void TabAreaWindow::MoveTo(const Rect& bounds) {
  // The flag is set only across the SetWindowPos call, because WM_SIZE is sent synchronously from
  // inside it and the WM_SIZE handler skips Collapse while the flag is set.
  resizing_ = true;
  ::SetWindowPos(Window(), nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  resizing_ = false;
}

void TabAreaWindow::LoadIcons() {
  // A builder copy never draws the title bar, because Redraw requires !builderCopy_ for it, so no
  // icons are loaded for it. A failed load leaves a null handle, which DrawTitleButton skips.
  if (builderCopy_) return;
  auto load = [](int number) {
    return static_cast<HICON>(::LoadImageA(ControlsModule(), MAKEINTRESOURCEA(number), IMAGE_ICON,
                                           kIconSide, kIconSide, LR_DEFAULTCOLOR));
  };
  pinnedIcon_.reset(load(kPinnedIcon));
  unpinnedIcon_.reset(load(kUnpinnedIcon));
  closeIcon_.reset(load(kCloseIcon));
}

void TabAreaWindow::LayOut() {
  // When collapsible, the slide-in timer is stopped and the panels are hidden before Collapse
  // shrinks the window to its strip. The redraw then recomputes the geometry and clientRect_,
  // which SizePanels uses to place the selected panel, or to hide it when collapsed.
  ControlTrap trap = Trap("pLayout");
  if (Collapsible()) {
    trap.Step([&] {
      ::KillTimer(Window(), kSlideInTimer);
      shown_ = false;
      HidePanels();
      Collapse();
    });
  }
  trap.Step([&] { Redraw(); });
  trap.Step([&] { SizePanels(); });
}

void TabAreaWindow::Collapse() {
  // Collapse moves the window only when the collapsed rectangle differs, so repeated layouts issue
  // no redundant moves or WM_SIZE messages.
  const Rect bounds = BoundsInParent();
  const Rect collapsed = CollapsedBounds(bounds, Edge(), tabHeight_);
  if (collapsed != bounds) MoveTo(collapsed);
}

// The control comes to the front and grows from its collapsed edge towards
// the form's inside, the title bar and the panel following each step.
void TabAreaWindow::SlideOut() {
  ControlTrap trap = Trap("pSlideOut");
  // While sliding_ is set and shown_ is still false, Redraw draws the title bar and client area,
  // and SizePanels keeps the selected panel.
  sliding_ = true;
  trap.Step([&] {
    const std::int32_t selectedId = SelectedTabId();
    HWND panel = selectedId >= 0 ? PanelOf(selectedId) : nullptr;
    // Every child except the selected tab's panel is hidden before the animation, so only that
    // panel is repainted at each step.
    for (HWND child = ::GetWindow(Window(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (child != panel) ::ShowWindow(child, SW_HIDE);
    }
    ::SetWindowPos(Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const DockEdge edge = Edge();
    // Each step starts from the collapsed rectangle, so the values from SlideOutExtents are
    // absolute extents, not increments.
    const Rect collapsed = CollapsedBounds(BoundsInParent(), edge, tabHeight_);
    for (long extent : SlideOutExtents(tabHeight_, unpinnedWidth_)) {
      // MoveTo keeps WM_SIZE from collapsing the control mid-slide. UpdateWindow then paints each
      // step at once, rather than only the last one.
      MoveTo(SlidBounds(collapsed, edge, extent));
      ::UpdateWindow(Window());
    }
    if (panel) ::SetFocus(panel);
  });
  sliding_ = false;
  trap.Step([&] {
    // The one-second timer starts polling whether the mouse has left the control; OnSlideInTimer
    // slides the panel in once it has.
    shown_ = true;
    ::SetTimer(Window(), kSlideInTimer, 1000, nullptr);
  });
}

void TabAreaWindow::SlideIn() {
  ::KillTimer(Window(), kSlideInTimer);
  HidePanels();
  // shown_ must be false before LayOut, so that LayOut's collapsible branch collapses the window
  // again and the redraw leaves out the title bar.
  shown_ = false;
  LayOut();
}

void TabAreaWindow::TogglePin() {
  ControlTrap trap = Trap("pTogglePin");
  // Unpinning collapses the control at once through LayOut. The site hears UnPinned after the
  // step.
  if (pinned_) {
    trap.Step([&] {
      pinned_ = false;
      shown_ = false;
      ::KillTimer(Window(), kSlideInTimer);
      HidePanels();
      LayOut();
      NotifyChanged("Pinned");
    });
    if (site_) site_->UnPinned(*this);
    return;
  }
  trap.Step([&] {
    pinned_ = true;
    shown_ = true;
    ::KillTimer(Window(), kSlideInTimer);
    const DockEdge edge = Edge();
    // The new bounds come from collapsing to an extent of 0 and then sliding out by
    // unpinnedWidth_, the same extent that SetUnpinnedWidth applies.
    MoveTo(SlidBounds(CollapsedBounds(BoundsInParent(), edge, 0), edge, unpinnedWidth_));
    tabs_.ForgetSeenSelection();
    LayOut();
    NotifyChanged("Pinned");
  });
  if (site_) site_->Pinned(*this);
}

void TabAreaWindow::CloseFromTitleBar() {
  // After a close, an empty collection is laid out with no panels. Otherwise a collapsed control
  // slides out again, so that the newly selected tab's panel appears. A pinned control needs
  // neither.
  if (!CloseSelected()) return;
  if (tabs_.Count() == 0) {
    HidePanels();
    LayOut();
  } else if (Collapsible()) {
    SlideOut();
  }
}

void TabAreaWindow::SetShown(bool v) {
  // This has no effect unless the control is collapsible, and a call with the current state does
  // nothing. Hot and pressed title buttons are cleared before sliding in, so no stale highlight is
  // drawn when the panel next slides out.
  if (!Collapsible()) return;
  if (!v && shown_) {
    titleHot_ = titlePressed_ = TitleButton::kNone;
    SlideIn();
  } else if (v && !shown_) {
    Redraw();
    SlideOut();
  }
}

void TabAreaWindow::SetUnpinnedWidth(std::int32_t v) {
  unpinnedWidth_ = v;
  NotifyChanged("UnpinnedWidth");
  const DockEdge edge = Edge();
  // Only left- and right-docked controls are resized at once. Unlike MoveTo, this SetWindowPos
  // leaves resizing_ clear, so a collapsible control that is not shown collapses again in its
  // WM_SIZE.
  if (pinnable_ && !pinned_ && (edge == DockEdge::kLeft || edge == DockEdge::kRight)) {
    const Rect bounds = SlidBounds(CollapsedBounds(BoundsInParent(), edge, 0), edge, v);
    ::SetWindowPos(Window(), nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TabAreaWindow::DrawTitleBar(HDC dc, const Rect& area) {
  const bool closeShown = showCloseButton_ && SelectedCanClose();
  // TitleButtonAt hit-tests title_ on moves, presses and timer ticks. titleShown_, which each
  // Redraw clears, tells those handlers whether title_ is current.
  title_ = LayOutTitleBar(area, tabHeight_, closeShown);
  titleShown_ = true;
  const RECT bar = ToRECT(title_.bar);
  FillSolid(dc, bar, ToColorRef(kColourButtonFace));
  ::FrameRect(dc, &bar,
              GdiObject<HBRUSH>(::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW))).get());
  // Selected() counts from 1; a value below 1 means no selection, and the bar then shows no
  // caption.
  if (tabs_.Selected() >= 1) {
    const std::string caption = tabs_.At(tabs_.Selected()).Caption + " ";
    GdiObject<HFONT> font(CreateFontFor(font_));
    Selection selected(dc, font.get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    RECT text = ToRECT(title_.caption);
    const std::wstring wide = win::Widen(caption);
    ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_WORD_ELLIPSIS);
  }
  // The close button appears only when ShowCloseButton is on and the selected tab can close. The
  // pin button's icon shows the current pin state.
  if (closeShown) DrawTitleButton(dc, title_.closeButton, TitleButton::kClose, closeIcon_.get());
  DrawTitleButton(dc, title_.pinButton, TitleButton::kPin,
                  pinned_ ? pinnedIcon_.get() : unpinnedIcon_.get());
}

void TabAreaWindow::DrawTitleButton(HDC dc, const Rect& r, TitleButton which, HICON icon) {
  const bool hot = titleHot_ == which;
  // A button counts as pressed only while it is also hot, so dragging off a pressed button draws
  // it flat.
  const bool pressed = hot && titlePressed_ == which;
  if (hot) {
    const COLORREF topLeft = ::GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    const COLORREF bottomRight = ::GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    DrawBevel(dc, r, topLeft, bottomRight);
  }
  if (!icon) return;
  // Pressing swaps the bevel colours and moves the icon one more pixel. For example, a 20-pixel
  // button centres a 16-pixel icon at 2, so the icon is drawn at 3 normally and at 4 when pressed.
  const int shift = pressed ? 2 : 1;
  ::DrawIconEx(dc, r.left + (r.Width() - kIconSide) / 2 + shift,
               r.top + (r.Height() - kIconSide) / 2 + shift, icon, kIconSide, kIconSide, 0, nullptr,
               DI_NORMAL);
}

// One framed cell per tab along the docked edge; the selected cell also
// shows its caption, turned to run down a vertical strip.
void TabAreaWindow::DrawCollapsedStrip(HDC dc, const Rect& client) {
  const DockEdge edge = Edge();
  const bool vertical = IsVerticalStrip(edge);
  const Rect band = CollapsedBand(client, edge, tabHeight_);
  FillSolid(dc, ToRECT(band), StripColour(ToColorRef(kColourButtonFace)));

  GdiObject<HFONT> normal(CreateFontFor(font_));
  LOGFONTW turned{};
  ::GetObjectW(normal.get(), sizeof turned, &turned);
  // Escapement is in tenths of a degree counter-clockwise, so 2700 turns the caption to run
  // downwards.
  turned.lfEscapement = turned.lfOrientation = 2700;
  GdiObject<HFONT> down(::CreateFontIndirectW(&turned));
  // Both values are measured in the normal font. widest is passed to the strip layout, and
  // textHeight centres the caption across its cell.
  long widest = 0;
  long textHeight = 0;
  {
    Selection font(dc, normal.get());
    for (int i = 1; i <= tabs_.Count(); ++i) {
      const std::wstring caption = win::Widen(tabs_.At(i).Caption);
      SIZE size{};
      ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
      widest = std::max(widest, static_cast<long>(size.cx));
      textHeight = std::max(textHeight, static_cast<long>(size.cy));
    }
  }
  // Along a vertical strip the icon's height takes room along the cell; otherwise its width does.
  const long iconExtent =
      HasImages() ? (vertical ? iconSize_.cy : iconSize_.cx) : kCellIconExtentWithoutImages;
  cells_ =
      LayOutCollapsedStrip(band, vertical, iconExtent, widest, tabs_.Count(), tabs_.Selected());
  GdiObject<HBRUSH> frame(::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW)));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  for (int i = 1; i <= tabs_.Count(); ++i) {
    const Rect& cell = cells_[static_cast<std::size_t>(i - 1)];
    const TabRecord& tab = tabs_.At(i);
    // The cell is kept in the tab record as well as in cells_, and TabRectangle reads cells_ when
    // collapsible.
    tabs_.At(i).collapsedRect = cell;
    const RECT box = ToRECT(cell);
    ::FrameRect(dc, &box, frame.get());
    // The icon is placed 4 pixels in from the cell's leading end and centred across the cell.
    if (HasImages() && tab.IconIndex >= 0) {
      if (vertical) {
        DrawTabIcon(dc, tab, cell.left + (cell.Width() - iconSize_.cx) / 2, cell.top + 4);
      } else {
        DrawTabIcon(dc, tab, cell.left + 4, cell.top + (cell.Height() - iconSize_.cy) / 2);
      }
    }
    // Only the selected cell gets a caption, starting 8 pixels past the icon extent. For example,
    // in a vertical cell 24 wide with textHeight 16, x is right minus 4.
    if (i != tabs_.Selected()) continue;
    const std::wstring caption = win::Widen(tab.Caption);
    const int length = static_cast<int>(caption.size());
    if (vertical) {
      // Turned clockwise, the text's top faces right: its origin is the
      // right-hand corner.
      Selection font(dc, down.get());
      ::TextOutW(dc, cell.right - (cell.Width() - textHeight) / 2, cell.top + iconExtent + 8,
                 caption.c_str(), length);
    } else {
      Selection font(dc, normal.get());
      ::TextOutW(dc, cell.left + iconExtent + 8, cell.top + (cell.Height() - textHeight) / 2,
                 caption.c_str(), length);
    }
  }
}

// Returns false when the control is not pinnable, or when no title button is under the pointer and
// the control is not collapsible; otherwise it returns true.
bool TabAreaWindow::OnPinnableMove(long x, long y, WPARAM keys) {
  if (!pinnable_) return false;
  if (titleShown_) {
    const TitleButton over = TitleButtonAt(title_, x, y);
    if (over != titleHot_) {
      titleHot_ = over;
      // The 25 ms timer lets OnTitleHotTimer clear the highlight after the pointer leaves the
      // window, since no move messages arrive from outside it.
      if (over != TitleButton::kNone) ::SetTimer(Window(), kTitleHotTimer, 25, nullptr);
      Redraw();
    }
    if (over != TitleButton::kNone) {
      ShowTip(std::string(TitleButtonTip(over)));
      return true;
    }
  }
  if (!Collapsible()) return false;
  const int cell = CollapsedCellAt(cells_, x, y);
  ShowTip(cell > 0 ? tabs_.At(cell).ToolTipText : std::string());
  // Hovering an enabled cell with no button held selects that cell, and slides out for a different
  // cell or when hidden. A held button stops this, so a drag across cells does not switch tabs.
  const bool buttonDown = (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
  if (cell > 0 && !buttonDown && tabs_.At(cell).Enabled) {
    const bool other = cell != tabs_.Selected();
    tabs_.Select(cell);
    Redraw();
    if (other || !shown_) SlideOut();
  }
  return true;
}

bool TabAreaWindow::OnPinnablePress(int button, long x, long y) {
  if (!pinnable_) return false;
  const TitleButton hit = titleShown_ ? TitleButtonAt(title_, x, y) : TitleButton::kNone;
  if (hit != TitleButton::kNone && button == MK_LBUTTON) {
    // The capture keeps the release coming to this window even off its edge, so OnPinnableRelease
    // can clear the pressed state.
    titlePressed_ = titleHot_ = hit;
    ::SetCapture(Window());
    Redraw();
    return true;
  }
  // A collapsed control has no strip to press.
  return Collapsible();
}

bool TabAreaWindow::OnPinnableRelease(long x, long y) {
  if (!pinnable_) return false;
  // The action runs only if the button is released over the same button it pressed; a release
  // elsewhere cancels the press. The pressed state is cleared and redrawn first, because TogglePin
  // and CloseFromTitleBar can lay out or collapse the control again.
  if (titlePressed_ == TitleButton::kNone) return Collapsible();
  const TitleButton pressed = titlePressed_;
  titlePressed_ = TitleButton::kNone;
  const bool over = TitleButtonAt(title_, x, y) == pressed;
  Redraw();
  if (over) {
    if (pressed == TitleButton::kClose) CloseFromTitleBar();
    if (pressed == TitleButton::kPin) TogglePin();
  }
  return true;
}

void TabAreaWindow::OnTitleHotTimer() {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(Window(), &cursor);
  // Polls the cursor in client coordinates. The timer stops once no button is hot or the pointer
  // has left the hot one, and it redraws only if a highlight was actually cleared.
  if (titleHot_ == TitleButton::kNone || TitleButtonAt(title_, cursor.x, cursor.y) != titleHot_) {
    ::KillTimer(Window(), kTitleHotTimer);
    if (titleHot_ != TitleButton::kNone) {
      titleHot_ = TitleButton::kNone;
      Redraw();
    }
  }
}

void TabAreaWindow::OnSlideInTimer() {
  // The timer stops itself once the control is no longer collapsible or has already slid in.
  if (!Collapsible() || !shown_) {
    ::KillTimer(Window(), kSlideInTimer);
    return;
  }
  // While a title button is pressed, or the left button is down anywhere (the high bit of
  // GetAsyncKeyState), the slide-in waits for a later tick.
  if (titlePressed_ != TitleButton::kNone || (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) {
    return;
  }
  POINT cursor{};
  RECT window{};
  ::GetCursorPos(&cursor);
  ::GetWindowRect(Window(), &window);
  // The cursor and the window rectangle are both in screen coordinates, so PtInRect compares them
  // directly.
  if (!::PtInRect(&window, cursor)) SlideIn();
}

}  // namespace mw::controls
