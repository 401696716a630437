#include "programs/controls/tab_area_window.h"

#include <windowsx.h>

namespace mw::controls {

void TabAreaWindow::RecomputeTabHeight() {
  WindowDc dc(Window());
  auto heightOf = [&](const FontSpec& spec) {
    GdiObject<HFONT> font(CreateFontFor(spec));
    Selection selected(dc.get(), font.get());
    SIZE size{};
    ::GetTextExtentPoint32A(dc.get(), "Zg", 2, &size);
    return static_cast<long>(size.cy);
  };
  const long height =
      TabHeightFor(heightOf(font_), heightOf(selectedFont_), imageList_ ? iconHeight_ : 0);
  if (height != tabHeight_) {
    tabHeight_ = height;
    SizePanels();
    RaiseResize();
  }
}

// Lays out and draws the strip into the off-screen surface, copies it to the
// screen, and raises TabSelected when the drawing noticed a new selection.
void TabAreaWindow::Redraw() {
  ControlTrap trap = Trap("drawTabs");
  bool selectionChanged = false;
  trap.Step([&] {
    const SIZE size = ClientPixels();
    WindowDc screen(Window());
    if (!surface_.EnsureSize(screen.get(), size.cx + 8, size.cy + 8)) return;
    // Measure each caption in the font it is drawn with.
    GdiObject<HFONT> normal(CreateFontFor(font_));
    GdiObject<HFONT> bold(CreateFontFor(selectedFont_));
    std::vector<TabMeasure> measures;
    for (int i = 1; i <= tabs_.Count(); ++i) {
      const TabRecord& tab = tabs_.At(i);
      Selection font(surface_.get(), i == tabs_.Selected() ? bold.get() : normal.get());
      SIZE text{};
      ::GetTextExtentPoint32A(surface_.get(), tab.Caption.c_str(),
                              static_cast<int>(tab.Caption.size()), &text);
      measures.push_back({text.cx, tab.IconIndex >= 0});
    }
    StripSettings settings;
    settings.client = {0, 0, size.cx, size.cy};
    settings.tabHeight = tabHeight_;
    settings.align = tabAlign_;
    settings.allowScroll = allowScroll_;
    settings.showCloseButton = showCloseButton_;
    settings.pinnable = pinnable_;
    geometry_ = LayOutStrip(settings, measures, imageList_ ? iconWidth_ : 0);
    for (int i = 1; i <= tabs_.Count(); ++i)
      tabs_.At(i).stripRect = geometry_.tabs[static_cast<std::size_t>(i - 1)];

    selectionChanged = tabs_.TakeSelectionChange();
    if (selectionChanged && allowScroll_ && tabs_.Selected() >= 1) {
      offset_ = BringTabIntoView(geometry_.tabs[static_cast<std::size_t>(tabs_.Selected() - 1)],
                                 geometry_.strip, offset_);
    }
    if (!geometry_.tabs.empty()) {
      offset_ = LimitScrollAtEnd(geometry_.tabs.back().right, size.cx, allowScroll_, offset_);
    }
    if (!allowScroll_) offset_ = 0;

    // The client area, then the strip.
    clientRect_ = {0, 0, size.cx, size.cy};
    if (showTabs_) {
      clientRect_.left += 1;
      clientRect_.right -= 1;
      if (tabAlign_ == TabAlignBottom) {
        clientRect_.bottom -= tabHeight_;
        clientRect_.top += 1;
      } else {
        clientRect_.top += tabHeight_;
        clientRect_.bottom -= 1;
      }
    }
    HDC dc = surface_.get();
    RECT all{0, 0, size.cx, size.cy};
    FillSolid(dc, all, ToColorRef(kColourButtonFace));
    FillSolid(dc, clientRect_, ToColorRef(backColour_));
    if (showTabs_) DrawStrip(dc);
    ::BitBlt(screen.get(), 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
  });
  if (selectionChanged) {
    SizePanels();
    const int selected = tabs_.Selected();
    if (site_) {
      if (selected >= 1) {
        cTab tab(this, Window(), tabs_.At(selected).id);
        site_->TabSelected(*this, &tab);
      } else {
        site_->TabSelected(*this, nullptr);
      }
    }
  }
}

void TabAreaWindow::DrawStrip(HDC dc) {
  const COLORREF face = ToColorRef(kColourButtonFace);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF dark = ::GetSysColor(COLOR_3DDKSHADOW);
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const RECT w{0, 0, ClientPixels().cx, ClientPixels().cy};
  // Frame of the window and face lines inside its left and right edges.
  ::FrameRect(dc, &w, GdiObject<HBRUSH>(::CreateSolidBrush(shadow)).get());
  DrawLine(dc, 1, 1, 1, w.bottom - 2, face);
  DrawLine(dc, w.right - 2, 1, w.right - 2, w.bottom - 2, face);

  const Rect& s = geometry_.strip;
  RECT strip{s.left, s.top, s.right, s.bottom};
  FillSolid(dc, strip, StripColour(face));
  const bool bottom = tabAlign_ == TabAlignBottom;
  const long edgeY = bottom ? s.top : s.bottom - 1;
  GdiObject<HFONT> normal(CreateFontFor(font_));
  GdiObject<HFONT> bold(CreateFontFor(selectedFont_));
  ::SetBkMode(dc, TRANSPARENT);
  const long end = geometry_.availableEnd;
  const int selected = tabs_.Selected();
  long selectedLeft = -1;
  long selectedRight = -1;
  for (int i = 1; i <= tabs_.Count(); ++i) {
    const TabRecord& tab = tabs_.At(i);
    const Rect& r = geometry_.tabs[static_cast<std::size_t>(i - 1)];
    const long left = r.left - offset_;
    if (left > end) break;
    const long right = std::min(r.right - offset_, end);
    const bool cut = r.right - offset_ > end;
    RECT box{left, r.top, right, r.bottom};
    if (i == selected) {
      FillSolid(dc, box, face);
      selectedLeft = left;
      selectedRight = right;
      if (bottom) {
        DrawLine(dc, left, r.bottom - 1, right - 1, r.bottom - 1, dark);
        DrawLine(dc, left, r.top, left, r.bottom - 1, light);
        if (!cut) DrawLine(dc, right - 1, r.top, right - 1, r.bottom - 1, dark);
      } else {
        DrawLine(dc, left, r.top, right - 1, r.top, light);
        DrawLine(dc, left, r.top, left, r.bottom - 1, light);
        if (!cut) DrawLine(dc, right - 1, r.top, right - 1, r.bottom - 1, dark);
      }
    } else if (!cut && i + 1 != selected) {
      DrawLine(dc, right - 1, r.top + 3, right - 1, r.bottom - 3, shadow);
    }
    RECT content{box.left + 8, box.top, box.right - 8, box.bottom};
    if (imageList_ && tab.IconIndex >= 0 && iconWidth_ + 4 < content.right - content.left) {
      const int y = (content.top + content.bottom - iconHeight_) / 2;
      ImageList_DrawEx(imageList_, tab.IconIndex, dc, content.left + 2, y, 0, 0, CLR_NONE, CLR_NONE,
                       tab.Enabled ? ILD_NORMAL : ILD_BLEND50);
      content.left += iconWidth_ + 4;
    }
    Selection font(dc, i == selected ? bold.get() : normal.get());
    ::SetTextColor(dc, i == selected ? ::GetSysColor(COLOR_WINDOWTEXT) : dark);
    ::DrawTextA(dc, tab.Caption.c_str(), static_cast<int>(tab.Caption.size()), &content,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX |
                    (geometry_.equalShare ? DT_END_ELLIPSIS : 0));
  }
  // The line joining the strip to the client area, open under the selected tab.
  const COLORREF joint = bottom ? dark : light;
  if (selectedLeft < 0) {
    DrawLine(dc, s.left, edgeY, s.right - 1, edgeY, joint);
  } else {
    if (selectedLeft > s.left) DrawLine(dc, s.left, edgeY, selectedLeft - 1, edgeY, joint);
    if (selectedRight < s.right) DrawLine(dc, selectedRight, edgeY, s.right - 1, edgeY, joint);
  }

  const bool canClose = selected >= 1 && tabs_.At(selected).CanClose;
  const StripButtonStates states = ButtonStates(geometry_, offset_, canClose);
  auto rect = [](const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; };
  if (geometry_.scrollButtonsShown) {
    DrawButton(dc, rect(geometry_.scrollLeftButton), "3", 10, states.scrollLeftEnabled,
               StripButton::kScrollLeft);
    DrawButton(dc, rect(geometry_.scrollRightButton), "4", 10, states.scrollRightEnabled,
               StripButton::kScrollRight);
  }
  if (geometry_.closeButtonShown) {
    DrawButton(dc, rect(geometry_.closeButton), "r", 8, states.closeEnabled, StripButton::kClose);
  }
}

void TabAreaWindow::DrawButton(HDC dc, const RECT& r, const char* glyph, int points, bool enabled,
                               StripButton which) {
  const bool hot = enabled && hotButton_ == which;
  const bool pressed = hot && pressedButton_ == which;
  RECT inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  if (pressed) ::OffsetRect(&inner, 1, 1);
  GdiObject<HFONT> marlett(CreateFontFor({"Marlett", static_cast<double>(points)}));
  Selection font(dc, marlett.get());
  // A disabled glyph: the face colour, a little darker.
  ::SetTextColor(dc, enabled ? ::GetSysColor(COLOR_3DDKSHADOW)
                             : BlendColours(::GetSysColor(COLOR_BTNFACE), 0, 200));
  ::DrawTextA(dc, glyph, 1, &inner, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  if (hot) {
    const COLORREF topLeft = ::GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
    const COLORREF bottomRight = ::GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
    DrawLine(dc, r.left, r.top, r.right - 1, r.top, topLeft);
    DrawLine(dc, r.left, r.top, r.left, r.bottom - 1, topLeft);
    DrawLine(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, bottomRight);
    DrawLine(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, bottomRight);
  }
}

// The selected tab's panel fills the client area; every other contained
// control is hidden.
void TabAreaWindow::SizePanels() {
  Trap("pSizePanels").Step([&] {
    const std::int32_t selectedId = SelectedTabId();
    HWND shown = selectedId >= 0 ? PanelOf(selectedId) : nullptr;
    for (HWND child = ::GetWindow(Window(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (child != shown) ::ShowWindow(child, SW_HIDE);
    }
    if (shown) {
      ::MoveWindow(shown, clientRect_.left, clientRect_.top,
                   clientRect_.right - clientRect_.left - 2, clientRect_.bottom - clientRect_.top,
                   TRUE);
      ::ShowWindow(shown, SW_SHOW);
    }
  });
}

void TabAreaWindow::RaiseTabEvent(int index, const std::function<void(cTab&)>& raise) {
  if (!site_ || index < 1 || index > tabs_.Count()) return;
  cTab tab(this, Window(), tabs_.At(index).id);
  raise(tab);
}

LRESULT TabAreaWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const long x = GET_X_LPARAM(lParam);
  const long y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_SIZE:
      Redraw();
      SizePanels();
      RaiseResize();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PaintDc paint(Window());
      const SIZE size = ClientPixels();
      if (surface_.get())
        ::BitBlt(paint.get(), 0, 0, size.cx, size.cy, surface_.get(), 0, 0, SRCCOPY);
      return 0;
    }
    case WM_LBUTTONDOWN:
      OnPress(MK_LBUTTON, x, y, wParam);
      return 0;
    case WM_RBUTTONDOWN:
      OnPress(MK_RBUTTON, x, y, wParam);
      return 0;
    case WM_MBUTTONDOWN:
      OnPress(MK_MBUTTON, x, y, wParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMove(x, y, wParam);
      return 0;
    case WM_LBUTTONUP:
      OnRelease(MK_LBUTTON, x, y, wParam);
      return 0;
    case WM_RBUTTONUP:
      OnRelease(MK_RBUTTON, x, y, wParam);
      return 0;
    case WM_MBUTTONUP:
      OnRelease(MK_MBUTTON, x, y, wParam);
      return 0;
    case WM_LBUTTONDBLCLK: {
      const int index = TabAt(
          geometry_,
          [&] {
            std::vector<bool> enabled;
            for (int i = 1; i <= tabs_.Count(); ++i) enabled.push_back(tabs_.At(i).Enabled);
            return enabled;
          }(),
          x, y, offset_);
      RaiseTabEvent(index, [&](cTab& tab) { site_->TabDoubleClick(*this, tab); });
      return 0;
    }
  }
  return ControlWindow::OnMessage(message, wParam, lParam);
}

ControlWindow* CreateTabAreaWindow(HWND window, IControlSite* site) {
  return new TabAreaWindow(window, site);
}

}  // namespace mw::controls
