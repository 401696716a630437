/*
 * Draws the tab area and dispatches its window messages. Redraw is the hub: it measures captions,
 * lays out the strip, keeps the scroll offset in range, paints everything into an off-screen
 * surface and copies that to the window, while WM_PAINT only copies the surface again. A selection
 * change seen while drawing resizes the panels and is reported to the site after the drawing step.
 * SizePanels uses the clientRect_ that Redraw leaves behind, so it runs after Redraw, as WM_SIZE
 * does: it collapses, redraws, then sizes the panels.
 */
#include "programs/controls/tab_area_window.h"

#include <windowsx.h>

#include "programs/win/text.h"

namespace mw::controls {

namespace {

RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

void TabAreaWindow::RecomputeTabHeight() {
  // Measures the height of "Zg" in each font. Only a real change lays out again and raises a
  // resize, so setting an equal font costs one measurement.
  WindowDc dc(Window());
  auto heightOf = [&](const FontSpec& spec) {
    GdiObject<HFONT> font(CreateFontFor(spec));
    Selection selected(dc.get(), font.get());
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), L"Zg", 2, &size);
    return static_cast<long>(size.cy);
  };
  const long height =
      TabHeightFor(heightOf(font_), heightOf(selectedFont_), HasImages() ? iconSize_.cy : 0);
  if (height != tabHeight_) {
    tabHeight_ = height;
    LayOut();
    RaiseResize();
  }
}

// Lays out and draws the control into the off-screen surface, copies it to
// the screen, and raises TabSelected when the drawing noticed a new selection.
void TabAreaWindow::Redraw() {
  ControlTrap trap = Trap("drawTabs");
  bool selectionChanged = false;
  trap.Step([&] {
    const SIZE size = ClientPixels();
    WindowDc screen(Window());
    // The surface is asked to be 8 pixels larger than the client in each direction. If it cannot
    // be sized, nothing is drawn and no selection change is taken.
    if (!surface_.EnsureSize(screen.get(), size.cx + 8, size.cy + 8)) return;
    // Measure each caption in the font it is drawn with.
    GdiObject<HFONT> normal(CreateFontFor(font_));
    GdiObject<HFONT> bold(CreateFontFor(selectedFont_));
    std::vector<TabMeasure> measures;
    for (int i = 1; i <= tabs_.Count(); ++i) {
      const TabRecord& tab = tabs_.At(i);
      // The selected tab is measured in selectedFont_, the font DrawStrip draws it with, so its
      // width matches.
      Selection font(surface_.get(), i == tabs_.Selected() ? bold.get() : normal.get());
      SIZE text{};
      const std::wstring caption = win::Widen(tab.Caption);
      ::GetTextExtentPoint32W(surface_.get(), caption.c_str(), static_cast<int>(caption.size()),
                              &text);
      measures.push_back({text.cx, tab.IconIndex >= 0});
    }
    StripSettings settings;
    settings.client = {0, 0, size.cx, size.cy};
    settings.tabHeight = tabHeight_;
    settings.align = tabAlign_;
    settings.allowScroll = allowScroll_;
    settings.showCloseButton = showCloseButton_;
    settings.pinnable = pinnable_;
    geometry_ = LayOutStrip(settings, measures, HasImages() ? iconSize_.cx : 0);
    for (int i = 1; i <= tabs_.Count(); ++i)
      tabs_.At(i).stripRect = geometry_.tabs[static_cast<std::size_t>(i - 1)];

    // The flag taken here decides, after the step, whether panels are resized and TabSelected is
    // raised.
    selectionChanged = tabs_.TakeSelectionChange();
    if (selectionChanged && allowScroll_ && tabs_.Selected() >= 1) {
      // With scrolling on, a newly selected tab is brought into view. LimitScrollAtEnd then bounds
      // the offset by the last tab's right edge and the client width, and with scrolling off the
      // offset is forced to 0.
      offset_ = BringTabIntoView(geometry_.tabs[static_cast<std::size_t>(tabs_.Selected() - 1)],
                                 geometry_.strip, offset_);
    }
    if (!geometry_.tabs.empty()) {
      offset_ = LimitScrollAtEnd(geometry_.tabs.back().right, size.cx, allowScroll_, offset_);
    }
    if (!allowScroll_) offset_ = 0;

    const Rect window{0, 0, size.cx, size.cy};
    HDC dc = surface_.get();
    FillSolid(dc, ToRECT(window), ToColorRef(kColourButtonFace));
    // titleShown_ and cells_ are reset on every draw, so hit tests see only what this draw
    // produced.
    titleShown_ = false;
    cells_.clear();
    if (Collapsible()) {
      // The collapsed strip along the docked edge; while the panel is out,
      // the title bar above it.
      DrawCollapsedStrip(dc, window);
      // Collapsed and not out, the client area is empty, so SizePanels has no area to place a
      // panel in.
      clientRect_ = RECT{};
      if (shown_ || sliding_) {
        const Rect slide = SlideArea(window, Edge(), tabHeight_);
        DrawTitleBar(dc, slide);
        // The client area starts just below the title bar, inside the slide area.
        clientRect_ = {slide.left, title_.bar.bottom, slide.right, slide.bottom};
        FillSolid(dc, clientRect_, ToColorRef(backColour_));
      }
    } else {
      // A pinnable control that is not collapsible, as when pinned or in design mode, reserves a
      // band of tabHeight_ for its title bar.
      const bool title = pinnable_ && !builderCopy_;
      clientRect_ =
          ToRECT(TabClientArea(window, tabHeight_, tabAlign_, showTabs_, title ? tabHeight_ : 0));
      FillSolid(dc, clientRect_, ToColorRef(backColour_));
      if (showTabs_) DrawStrip(dc);
      if (title) DrawTitleBar(dc, window);
    }
    ::BitBlt(screen.get(), 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
  });
  if (selectionChanged) {
    // The newly selected tab's panel is shown and sized before the site hears of the selection.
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
  FillSolid(dc, ToRECT(s), StripColour(face));
  const bool bottom = tabAlign_ == TabAlignBottom;
  // This is the strip's edge next to the client area: its top row for bottom tabs, its bottom row
  // otherwise.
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
    // Tabs that start past availableEnd are not drawn, and one that crosses it is clipped there.
    // For example, with offset_ 50 and end 310, a tab at 300..380 draws at 250..310, marked cut,
    // without its right border.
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
    // The content is inset 8 pixels on each side, and the icon is drawn only if it fits with more
    // than 4 pixels to spare.
    if (HasImages() && tab.IconIndex >= 0 && iconSize_.cx + 4 < content.right - content.left) {
      DrawTabIcon(dc, tab, content.left + 2, (content.top + content.bottom - iconSize_.cy) / 2);
      content.left += iconSize_.cx + 4;
    }
    Selection font(dc, i == selected ? bold.get() : normal.get());
    ::SetTextColor(dc, i == selected ? ::GetSysColor(COLOR_WINDOWTEXT) : dark);
    const std::wstring caption = win::Widen(tab.Caption);
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &content,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX |
                    (geometry_.equalShare ? DT_END_ELLIPSIS : 0));
  }
  // The line joining the strip to the client area, open under the selected tab.
  const COLORREF joint = bottom ? dark : light;
  // With no visible selected tab, the joint runs along the whole strip. Otherwise it is broken
  // between selectedLeft and selectedRight, so the selected tab opens into the client area.
  if (selectedLeft < 0) {
    DrawLine(dc, s.left, edgeY, s.right - 1, edgeY, joint);
  } else {
    if (selectedLeft > s.left) DrawLine(dc, s.left, edgeY, selectedLeft - 1, edgeY, joint);
    if (selectedRight < s.right) DrawLine(dc, selectedRight, edgeY, s.right - 1, edgeY, joint);
  }

  const StripButtonStates states = ButtonStates(geometry_, offset_, SelectedCanClose());
  if (geometry_.scrollButtonsShown) {
    DrawStripButton(dc, geometry_.scrollLeftButton, StripButton::kScrollLeft,
                    states.scrollLeftEnabled);
    DrawStripButton(dc, geometry_.scrollRightButton, StripButton::kScrollRight,
                    states.scrollRightEnabled);
  }
  if (geometry_.closeButtonShown) {
    DrawStripButton(dc, geometry_.closeButton, StripButton::kClose, states.closeEnabled);
  }
}

// The glyphs are drawn with lines rather than taken from a symbol font, which
// not every system has.
void TabAreaWindow::DrawStripButton(HDC dc, const Rect& r, StripButton which, bool enabled) {
  // A disabled button never shows hot, and a button counts as pressed only while it is also hot.
  const bool hot = enabled && hotButton_ == which;
  const bool pressed = hot && pressedButton_ == which;
  Rect inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  // Pressing shifts the glyph one pixel down and right.
  if (pressed) inner = {inner.left + 1, inner.top + 1, inner.right + 1, inner.bottom + 1};
  // A disabled glyph: the face colour, a little darker.
  const COLORREF colour = enabled ? ::GetSysColor(COLOR_3DDKSHADOW)
                                  : BlendColours(::GetSysColor(COLOR_BTNFACE), 0, 200);
  if (which == StripButton::kClose) {
    for (const auto& [from, to] : CrossGlyph(inner)) {
      DrawLine(dc, from.x, from.y, to.x, to.y, colour);
      // The second line, one pixel to the right, makes each stroke of the cross two pixels thick.
      DrawLine(dc, from.x + 1, from.y, to.x + 1, to.y, colour);
    }
  } else {
    const auto corners = ArrowGlyph(inner, which == StripButton::kScrollLeft);
    POINT points[3];
    for (int i = 0; i < 3; ++i) points[i] = {corners[i].x, corners[i].y};
    GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, colour));
    GdiObject<HBRUSH> brush(::CreateSolidBrush(colour));
    Selection withPen(dc, pen.get());
    Selection withBrush(dc, brush.get());
    ::Polygon(dc, points, 3);
  }
  if (hot) {
    const COLORREF topLeft = ::GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
    const COLORREF bottomRight = ::GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
    DrawBevel(dc, r, topLeft, bottomRight);
  }
}

// An image-list control that draws its own images gets the image number
// (from 1) and the point in twips; a disabled tab's icon is drawn greyed.
void TabAreaWindow::DrawTabIcon(HDC dc, const TabRecord& tab, long x, long y) {
  if (imageControl_) {
    imageControl_->Draw(tab.IconIndex + 1, dc, PixelsToTwipsX(x), PixelsToTwipsY(y),
                        tab.Enabled ? 1 : 2);
    return;
  }
  if (tab.Enabled) {
    // An enabled tab is drawn straight from the list. A disabled one is drawn from an extracted
    // icon, which DrawState renders greyed with DSS_DISABLED; that icon is a new copy, so it is
    // destroyed afterwards.
    ImageList_Draw(imageList_, tab.IconIndex, dc, x, y, ILD_TRANSPARENT);
    return;
  }
  if (HICON icon = ImageList_GetIcon(imageList_, tab.IconIndex, ILD_NORMAL)) {
    ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 0, 0,
                 DST_ICON | DSS_DISABLED);
    ::DestroyIcon(icon);
  }
}

void TabAreaWindow::HidePanels() {
  // Hides every child window, not only those registered in panels_.
  for (HWND child = ::GetWindow(Window(), GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::ShowWindow(child, SW_HIDE);
  }
}

// The selected tab's panel fills the client area; every other contained
// control is hidden. A collapsed control shows no panel.
void TabAreaWindow::SizePanels() {
  Trap("pSizePanels").Step([&] {
    const std::int32_t selectedId = SelectedTabId();
    HWND shown = selectedId >= 0 ? PanelOf(selectedId) : nullptr;
    // A collapsed control that is neither out nor sliding shows no panel, so the loop below hides
    // them all.
    if (Collapsible() && !shown_ && !sliding_) shown = nullptr;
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

LRESULT TabAreaWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const long x = GET_X_LPARAM(lParam);
  const long y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_SIZE:
      // Collapse is skipped during a MoveTo, during a slide and while the panel is out. Panels are
      // sized only when a client area exists.
      if (!resizing_ && Collapsible() && !shown_ && !sliding_) Collapse();
      Redraw();
      if (!Collapsible() || shown_ || sliding_) SizePanels();
      RaiseResize();
      return 0;
    case WM_ERASEBKGND:
      // Erasing is suppressed because WM_PAINT copies the whole surface, and an erase first would
      // only flicker.
      return 1;
    case WM_PAINT: {
      PaintDc paint(Window());
      const SIZE size = ClientPixels();
      // Before the first successful Redraw there is no surface, and nothing is copied.
      if (surface_.get())
        ::BitBlt(paint.get(), 0, 0, size.cx, size.cy, surface_.get(), 0, 0, SRCCOPY);
      return 0;
    }
    case WM_LBUTTONDOWN:
      OnPress(MK_LBUTTON, x, y);
      return 0;
    case WM_RBUTTONDOWN:
      OnPress(MK_RBUTTON, x, y);
      return 0;
    case WM_MBUTTONDOWN:
      OnPress(MK_MBUTTON, x, y);
      return 0;
    case WM_MOUSEMOVE:
      OnMove(x, y, wParam);
      return 0;
    case WM_LBUTTONUP:
      OnRelease(MK_LBUTTON, x, y);
      return 0;
    case WM_RBUTTONUP:
      OnRelease(MK_RBUTTON, x, y);
      return 0;
    case WM_MBUTTONUP:
      OnRelease(MK_MBUTTON, x, y);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(x, y);
      return 0;
    case WM_TIMER:
      if (wParam == kTitleHotTimer) OnTitleHotTimer();
      if (wParam == kSlideInTimer) OnSlideInTimer();
      return 0;
    case WM_DESTROY:
      ::KillTimer(Window(), kTitleHotTimer);
      ::KillTimer(Window(), kSlideInTimer);
      // The timers, the tooltip window and the surface are released, and the message then falls
      // through to the base handler.
      if (tipWindow_) ::DestroyWindow(tipWindow_);
      tipWindow_ = nullptr;
      surface_.Release();
      break;
  }
  return ControlWindow::OnMessage(message, wParam, lParam);
}

ControlWindow* CreateTabAreaWindow(HWND window, IControlSite* site) {
  return new TabAreaWindow(window, site, false);
}

ControlWindow* CreateBuilderTabAreaWindow(HWND window, IControlSite* site) {
  // The builder copy flag keeps this instance from loading icons, storing pin properties or
  // collapsing.
  return new TabAreaWindow(window, site, true);
}

}  // namespace mw::controls
