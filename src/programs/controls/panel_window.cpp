// ctlPanel (a container framed by eight lines), ctlBorder (one system edge)
// and ctlLogo (the maker's word mark).
#include <optional>
#include <string>

#include "core/controls/library_error_report.h"
#include "platform/win32/registry_win32.h"
#include "programs/controls/control_window.h"
#include "programs/controls/gdi.h"
#include "programs/win/text.h"

namespace mw::controls {

namespace {

// Paints the parent's background into a child's DC, so that a transparent
// control shows what lies behind it.
void PaintParentBackground(HWND window, HDC dc) {
  // The child's origin mapped into parent coordinates: a child at (20, 30) in its parent gives
  // origin (20, 30).
  HWND parent = ::GetParent(window);
  POINT origin{0, 0};
  ::MapWindowPoints(window, parent, &origin, 1);
  POINT previous{};
  ::OffsetWindowOrgEx(dc, origin.x, origin.y, &previous);
  ::SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ::SetWindowOrgEx(dc, previous.x, previous.y, nullptr);
}

// A container whose background is either a solid colour or the parent's background, with up to
// eight frame lines painted on top; borderType_ selects the frame look through PanelFrameFor.
class PanelWindow final : public ControlWindow, public IPanel {
 public:
  PanelWindow(HWND window, IControlSite* site) : ControlWindow(window) { site_ = site; }

  IControl& Control() override { return *this; }
  HWND hwnd() const override { return Window(); }
  const char* ClassName() const override { return "ctlPanel"; }
  void SetSite(IControlSite* site) override { site_ = site; }
  // A new panel keeps the field defaults: inset frame, transparent background.
  void InitNew() override {}
  void Load(IPropertyStore& s) override {
    // An unknown border type is still stored, but ApplyFrame keeps the previous look.
    borderType_ = SaturateToInt16(ReadProperty<std::int32_t>(s, "BorderType", dbpnInset));
    backColor_ = static_cast<std::uint32_t>(
        ReadProperty<std::int32_t>(s, "BackColor", static_cast<std::int32_t>(kColourButtonFace)));
    backStyle_ =
        static_cast<dbpnBackStyles>(ReadProperty<std::int32_t>(s, "BackStyle", dbpnTransparent));
    ApplyFrame();
  }
  void Save(IPropertyStore& s) override {
    WriteProperty<std::int32_t>(s, "BorderType", borderType_, dbpnInset);
    WriteProperty<std::int32_t>(s, "BackColor", static_cast<std::int32_t>(backColor_),
                                static_cast<std::int32_t>(kColourButtonFace));
    WriteProperty<std::int32_t>(s, "BackStyle", backStyle_, dbpnTransparent);
  }

  std::int16_t BorderType() const override { return borderType_; }
  void SetBorderType(std::int16_t v) override {
    // BorderType reports this value even when ApplyFrame rejected it and the frame stayed as it
    // was.
    borderType_ = v;
    ApplyFrame();
    ::InvalidateRect(Window(), nullptr, TRUE);
    NotifyChanged("BorderType");
  }
  std::uint32_t BackColor() const override { return backColor_; }
  void SetBackColor(std::uint32_t v) override {
    backColor_ = v;
    ::InvalidateRect(Window(), nullptr, TRUE);
    NotifyChanged("BackColor");
  }
  dbpnBackStyles BackStyle() const override { return backStyle_; }
  void SetBackStyle(dbpnBackStyles v) override {
    backStyle_ = v;
    ::InvalidateRect(Window(), nullptr, TRUE);
    NotifyChanged("BackStyle");
  }
  void Refresh() override {
    ApplyFrame();
    ::RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SIZE:
        // A resize is passed on to the site; the frame is repainted in WM_PAINT from the new size.
        RaiseResize();
        return 0;
      case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT r{};
        ::GetClientRect(Window(), &r);
        // Any back style other than dbpnOpaque shows the parent's background.
        if (backStyle_ == dbpnOpaque) {
          FillSolid(dc, r, ToColorRef(backColor_));
        } else {
          PaintParentBackground(Window(), dc);
        }
        return 1;
      }
      case WM_PAINT: {
        PaintDc paint(Window());
        DrawFrame(paint.get());
        return 0;
      }
    }
    return ControlWindow::OnMessage(message, wParam, lParam);
  }

 private:
  // Another value than the five styles leaves the frame as it was.
  void ApplyFrame() {
    if (auto look = PanelFrameFor(borderType_)) look_ = *look;
  }

  void DrawFrame(HDC dc) {
    const SIZE size = ClientPixels();
    // Line positions are computed in twips from the client size, then each endpoint is converted
    // back to pixels.
    const PanelLines lines =
        PanelLinePositions(PixelsToTwips(size.cx, true), PixelsToTwips(size.cy, false));
    auto draw = [&](PanelLine line, std::uint32_t colour) {
      const FrameLine& l = lines[line];
      DrawLine(dc, TwipsToPixelsX(l.x1), TwipsToPixelsY(l.y1), TwipsToPixelsX(l.x2),
               TwipsToPixelsY(l.y2), ToColorRef(colour));
    };
    // The outer lines take the look's colours; the inner lines use fixed colours.
    if (look_.outerShown) {
      draw(lnTop, look_.outerTopLeft);
      draw(lnLeft, look_.outerTopLeft);
      draw(lnBottom, look_.outerBottomRight);
      draw(lnRight, look_.outerBottomRight);
    }
    if (look_.innerShown) {
      draw(lnTopE, kInnerTopLeftColour);
      draw(lnLeftE, kInnerTopLeftColour);
      draw(lnBottomE, kInnerBottomRightColour);
      draw(lnRightE, kInnerBottomRightColour);
    }
  }

  std::int16_t borderType_ = dbpnInset;
  std::uint32_t backColor_ = kColourButtonFace;
  dbpnBackStyles backStyle_ = dbpnTransparent;
  // Starts as the inset frame, matching borderType_'s default.
  PanelFrameLook look_ = *PanelFrameFor(dbpnInset);
};

// The per-user branch of the border's last used values.
std::string BorderSettingsKey() {
  return std::string("Software\\") + kBorderSettingsApplication + "\\" + kBorderSettingsSection;
}

// A missing value, a value that is not a string, or text std::stoi rejects yields
// kLastBorderDefault. stoi reads leading digits, so "12abc" gives 12; a number outside int range
// throws out_of_range and also gives the default.
std::int32_t ReadLastBorderValue(const char* key) {
  platform::Win32Registry registry;
  const auto value =
      registry.QueryValue(platform::RegistryRoot::CurrentUser, BorderSettingsKey(), key);
  if (!value || value->type != platform::RegistryValue::Type::String) return kLastBorderDefault;
  try {
    return std::stoi(value->text);
  } catch (...) {
    return kLastBorderDefault;
  }
}

// Draws one system edge with DrawEdge onto an off-screen surface, rebuilt by Redraw on resize,
// load and init, and copies it to the window in WM_PAINT. The setters remember their value under
// the user's registry key so a new border starts from the last choice.
class BorderWindow final : public ControlWindow, public IBorder {
 public:
  BorderWindow(HWND window, IControlSite* site) : ControlWindow(window) { site_ = site; }

  IControl& Control() override { return *this; }
  HWND hwnd() const override { return Window(); }
  const char* ClassName() const override { return "ctlBorder"; }
  void SetSite(IControlSite* site) override { site_ = site; }
  void InitNew() override {
    ControlTrap trap("ctlBorder", "UserControl_InitProperties");
    // A new border starts from the last used side and type, not from zero.
    trap.Step([&] { sideMask_ = ReadLastBorderValue(kLastBorderSideKey); });
    trap.Step([&] { edgeType_ = ReadLastBorderValue(kLastBorderTypeKey); });
    Redraw();
  }
  void Load(IPropertyStore& s) override {
    ControlTrap trap("ctlBorder", "UserControl_ReadProperties");
    // Stored values are the raw DrawEdge flags; the defaults of 0 mean no edge is drawn.
    trap.Step([&] { sideMask_ = ReadProperty<std::int32_t>(s, "BorderSide", 0); });
    trap.Step([&] { edgeType_ = ReadProperty<std::int32_t>(s, "BorderType", 0); });
    Redraw();
  }
  void Save(IPropertyStore& s) override {
    ControlTrap trap("ctlBorder", "UserControl_WriteProperties");
    trap.Step([&] { WriteProperty<std::int32_t>(s, "BorderSide", sideMask_, 0); });
    trap.Step([&] { WriteProperty<std::int32_t>(s, "BorderType", edgeType_, 0); });
  }

  // The public property number is derived from the stored edge flags on each read.
  std::int32_t BorderType() const override { return BorderTypeFromEdge(edgeType_); }
  void SetBorderType(const std::int32_t& v) override {
    ControlTrap trap("ctlBorder", "BorderType");
    const auto edge = EdgeTypeFor(v);
    // A value EdgeTypeFor rejects changes nothing and reports nothing.
    if (!edge) return;
    trap.Step([&] { edgeType_ = *edge; });
    trap.Step([&] { Remember(kLastBorderTypeKey, edgeType_); });
    trap.Step([&] { NotifyChanged("BorderType"); });
  }
  std::int32_t BorderSide() const override { return BorderSideFromMask(sideMask_); }
  void SetBorderSide(const std::int32_t& v) override {
    ControlTrap trap("ctlBorder", "BorderSide");
    const auto mask = SideMaskFor(v);
    if (!mask) return;
    trap.Step([&] { sideMask_ = *mask; });
    trap.Step([&] { Remember(kLastBorderSideKey, sideMask_); });
    trap.Step([&] { NotifyChanged("BorderSide"); });
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SIZE:
        Redraw();
        return 0;
      case WM_ERASEBKGND:
        // Erasing is skipped; the copied surface covers the client area.
        return 1;
      case WM_PAINT: {
        PaintDc paint(Window());
        // The surface can be empty when EnsureSize failed, and then nothing is drawn.
        if (surface_.get()) {
          const SIZE size = ClientPixels();
          ::BitBlt(paint.get(), 0, 0, size.cx, size.cy, surface_.get(), 0, 0, SRCCOPY);
        }
        return 0;
      }
    }
    return ControlWindow::OnMessage(message, wParam, lParam);
  }

 private:
  static void Remember(const char* key, std::int32_t value) {
    platform::Win32Registry registry;
    registry.SetString(platform::RegistryRoot::CurrentUser, BorderSettingsKey(), key,
                       std::to_string(value));
  }

  // The drawing persists on a surface until the next resize.
  void Redraw() {
    ControlTrap trap("ctlBorder", "UserControl_Resize");
    trap.Step([&] {
      const SIZE size = ClientPixels();
      WindowDc screen(Window());
      // The old surface is dropped so EnsureSize builds one at the new size.
      surface_.Release();
      // A zero width or height is raised to 1 pixel so a surface can still be made.
      if (!surface_.EnsureSize(screen.get(), size.cx > 0 ? size.cx : 1, size.cy > 0 ? size.cy : 1))
        return;
      RECT all{0, 0, surface_.Width(), surface_.Height()};
      FillSolid(surface_.get(), all, ::GetSysColor(COLOR_BTNFACE));
      // The edge rectangle passes through twips and back, which can differ from the client size by
      // rounding.
      RECT edge{0, 0, TwipsToPixelsX(PixelsToTwips(size.cx, true)),
                TwipsToPixelsY(PixelsToTwips(size.cy, false))};
      // Edge type 0 leaves only the button face colour.
      if (edgeType_ != 0) {
        ::DrawEdge(surface_.get(), &edge, static_cast<UINT>(edgeType_),
                   static_cast<UINT>(sideMask_));
      }
      ::InvalidateRect(Window(), nullptr, FALSE);
    });
  }

  std::int32_t edgeType_ = 0;
  std::int32_t sideMask_ = 0;
  MemoryDc surface_;
};

// A fixed-size word mark drawn as stacked text labels over the parent's background; it has no
// properties, so Save writes nothing.
class LogoWindow final : public ControlWindow, public IControl {
 public:
  LogoWindow(HWND window, IControlSite* site) : ControlWindow(window) { site_ = site; }

  IControl& Control() override { return *this; }
  HWND hwnd() const override { return Window(); }
  const char* ClassName() const override { return "ctlLogo"; }
  void SetSite(IControlSite* site) override { site_ = site; }
  void InitNew() override { FitSize(); }
  void Load(IPropertyStore&) override { FitSize(); }
  void Save(IPropertyStore&) override {}

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      PaintParentBackground(Window(), reinterpret_cast<HDC>(wParam));
      return 1;
    }
    if (message == WM_PAINT) {
      PaintDc paint(Window());
      Draw(paint.get());
      return 0;
    }
    return ControlWindow::OnMessage(message, wParam, lParam);
  }

 private:
  void FitSize() {
    ::SetWindowPos(Window(), nullptr, 0, 0, TwipsToPixelsX(3645), TwipsToPixelsY(630),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void Draw(HDC dc) {
    struct Label {
      const char* caption;
      bool large;
      std::uint32_t colour;
      // Positions are in twips from the client origin; a negative top starts the text above the
      // client area.
      long left, top;
    };
    const char* small = "from www.loomstack.example";
    // From the bottom of the stacking order up, so later labels lie on top.
    const Label labels[] = {
        {"Loomstack", true, 0x00A0A0A0, 30, -45},
        {"Loomstack", true, 0x00F0F0F0, 45, -15},
        {"Loomstack", true, 0x00F0F0F0, 60, -30},
        {"Loomstack", true, 0x00A0A0A0, 45, -45},
        {"Loomstack", true, kColourButtonFace, 45, -30},
        {small, false, kColour3dHighlight, 480, 390},
        {small, false, kColourButtonShadow, 465, 375},
    };
    // Both fonts are created once per paint and shared by all the labels.
    GdiObject<HFONT> large(CreateFontFor({"Tahoma", 18, true}));
    GdiObject<HFONT> normal(CreateFontFor({"Tahoma", 8.25}));
    ::SetBkMode(dc, TRANSPARENT);
    for (const Label& label : labels) {
      // The Selection restores the previous font after each label.
      Selection font(dc, label.large ? large.get() : normal.get());
      ::SetTextColor(dc, ToColorRef(label.colour));
      const std::wstring caption = win::Widen(label.caption);
      ::TextOutW(dc, TwipsToPixelsX(label.left), TwipsToPixelsY(label.top), caption.c_str(),
                 static_cast<int>(caption.size()));
    }
  }
};

}  // namespace

ControlWindow* CreatePanelWindow(HWND window, IControlSite* site) {
  return new PanelWindow(window, site);
}
ControlWindow* CreateBorderWindow(HWND window, IControlSite* site) {
  return new BorderWindow(window, site);
}
ControlWindow* CreateLogoWindow(HWND window, IControlSite* site) {
  return new LogoWindow(window, site);
}

}  // namespace mw::controls
