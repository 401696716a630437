// QvLinkEx: a caption that behaves like a hyperlink, and ctlUpDown: a number
// stepped by a pair of arrows.
#include <windowsx.h>

#include "core/controls/library_error_report.h"
#include "core/controls/link_model.h"
#include "core/controls/up_down_model.h"
#include "programs/controls/control_window.h"
#include "programs/controls/cursors.h"
#include "programs/controls/gdi.h"
#include "programs/win/text.h"

namespace mw::controls {

namespace {

// Id of the timer that polls the pointer while the control is shown at run time.
constexpr UINT_PTR kHoverTimer = 1;
// Posted from WM_SHOWWINDOW so that Shown runs once the window already carries WS_VISIBLE.
constexpr UINT kShownMessage = WM_APP + 1;

// Draws its caption in a colour and underline that Tick recomputes from pointer position and
// focus, and raises Click on mouse up, on the click keys and on the access key. The window's size
// always follows the caption through FitToLabel, and each property setter reports to the site with
// NotifyChanged.
class LinkWindow final : public ControlWindow, public ILinkEx {
 public:
  LinkWindow(HWND window, IControlSite* site) : ControlWindow(window) {
    site_ = site;
    // The ambient font is taken once here; Load replaces it with the stored font, which itself
    // defaults to the ambient one.
    if (site_) font_ = site_->AmbientFont();
  }
  ~LinkWindow() override = default;

  IControl& Control() override { return *this; }
  HWND hwnd() const override { return Window(); }
  const char* ClassName() const override { return "QvLinkEx"; }
  void SetSite(IControlSite* site) override { site_ = site; }

  // Each assignment runs as its own trap step under the named procedure; FitToLabel and Shown run
  // outside the trap.
  void InitNew() override {
    ControlTrap trap("QvLinkEx", "UserControl_InitProperties");
    trap.Step([&] { caption_ = kLinkNewCaption; });
    trap.Step([&] { defaultColour_ = kLinkDefaultColour; });
    trap.Step([&] { selectedColour_ = kLinkSelectedColour; });
    FitToLabel();
    Shown();
  }
  void Load(IPropertyStore& s) override {
    ControlTrap trap("QvLinkEx", "UserControl_ReadProperties");
    // Font defaults to the site's ambient font, or to an empty FontSpec without a site; Save
    // passes the same default when writing.
    const FontSpec ambient = site_ ? site_->AmbientFont() : FontSpec{};
    trap.Step([&] { backColour_ = ReadColour(s, "BackColor", kColourButtonFace); });
    trap.Step([&] { foreColour_ = ReadColour(s, "ForeColor", kColourButtonText); });
    trap.Step([&] { enabled_ = ReadProperty(s, "Enabled", true); });
    trap.Step([&] { font_ = ReadProperty(s, "Font", ambient); });
    // BackStyle and BorderStyle are stored as 32-bit integers and narrowed to 16 bits through
    // SaturateToInt16.
    trap.Step([&] { backStyle_ = SaturateToInt16(ReadProperty<std::int32_t>(s, "BackStyle", 1)); });
    trap.Step(
        [&] { borderStyle_ = SaturateToInt16(ReadProperty<std::int32_t>(s, "BorderStyle", 0)); });
    trap.Step(
        [&] { caption_ = ReadProperty<std::string>(s, "Caption", kLinkStoredCaptionDefault); });
    trap.Step([&] { selectedColour_ = ReadColour(s, "SelectedColor", kLinkSelectedColour); });
    trap.Step([&] { defaultColour_ = ReadColour(s, "DefaultColor", kLinkDefaultColour); });
    // Load ends like InitNew: the window is sized to the caption and the hover timer starts when
    // allowed.
    FitToLabel();
    Shown();
  }
  void Save(IPropertyStore& s) override {
    ControlTrap trap("QvLinkEx", "UserControl_WriteProperties");
    const FontSpec ambient = site_ ? site_->AmbientFont() : FontSpec{};
    trap.Step([&] { WriteColour(s, "BackColor", backColour_, kColourButtonFace); });
    trap.Step([&] { WriteColour(s, "ForeColor", foreColour_, kColourButtonText); });
    trap.Step([&] { WriteProperty(s, "Enabled", enabled_, true); });
    trap.Step([&] { WriteProperty(s, "Font", font_, ambient); });
    trap.Step([&] { WriteProperty<std::int32_t>(s, "BackStyle", backStyle_, 1); });
    trap.Step([&] { WriteProperty<std::int32_t>(s, "BorderStyle", borderStyle_, 0); });
    trap.Step(
        [&] { WriteProperty<std::string>(s, "Caption", caption_, kLinkStoredCaptionDefault); });
    trap.Step([&] { WriteColour(s, "SelectedColor", selectedColour_, kLinkSelectedColour); });
    trap.Step([&] { WriteColour(s, "DefaultColor", defaultColour_, kLinkDefaultColour); });
  }

  std::uint32_t BackColor() const override { return backColour_; }
  void SetBackColor(std::uint32_t v) override { SetLabel(backColour_, v, "BackColor"); }
  std::uint32_t ForeColor() const override { return foreColour_; }
  void SetForeColor(std::uint32_t v) override {
    SetLabel(foreColour_, v, "ForeColor");
    // Until the first Tick the caption is drawn in the fore colour; after that Tick owns
    // shownColour_ and a new fore colour only repaints.
    if (!ticked_) shownColour_ = v;
  }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool v) override { SetLabel(enabled_, v, "Enabled"); }
  FontSpec Font() const override { return font_; }
  void SetFont(const FontSpec& v) override { SetLabel(font_, v, "Font"); }
  std::int16_t BackStyle() const override { return backStyle_; }
  void SetBackStyle(std::int16_t v) override { SetLabel(backStyle_, v, "BackStyle"); }
  std::int16_t BorderStyle() const override { return borderStyle_; }
  void SetBorderStyle(std::int16_t v) override { SetLabel(borderStyle_, v, "BorderStyle"); }
  void Refresh() override {
    ControlTrap trap("QvLinkEx", "Refresh");
    // RDW_UPDATENOW makes the repaint happen before Refresh returns.
    trap.Step([&] { ::RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
  }
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& v) override {
    ControlTrap trap("QvLinkEx", "Caption");
    trap.Step([&] { caption_ = v; });
    // The window is resized to the new caption before the change is reported.
    trap.Step([&] { FitToLabel(); });
    trap.Step([&] { NotifyChanged("Caption"); });
  }
  std::uint32_t SelectedColor() const override { return selectedColour_; }
  void SetSelectedColor(std::uint32_t v) override {
    ControlTrap trap("QvLinkEx", "SelectedColor");
    // No repaint here; the new colour shows once a Tick picks it for the caption.
    trap.Step([&] { selectedColour_ = v; });
    trap.Step([&] { NotifyChanged("SelectedColor"); });
  }
  std::uint32_t DefaultColor() const override { return defaultColour_; }
  void SetDefaultColor(std::uint32_t v) override {
    ControlTrap trap("QvLinkEx", "DefaultColor");
    trap.Step([&] { defaultColour_ = v; });
    trap.Step([&] { NotifyChanged("DefaultColor"); });
  }
  void AccessKeyPress(int characterCode) override {
    ControlTrap trap("QvLinkEx", "UserControl_AccessKeyPress");
    trap.Step([&] {
      // IsLinkAccessKeyClick decides which codes click; enabled_ is not checked on this path.
      if (IsLinkAccessKeyClick(characterCode)) RaiseClick();
    });
  }
  // The colour the caption is actually drawn with, as opposed to ForeColor.
  std::uint32_t CaptionColour() const override { return shownColour_; }
  bool CaptionUnderlined() const override { return underlined_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SIZE:
        // Any resize snaps back to the caption size; FitToLabel's SetWindowPos sends WM_SIZE
        // again, and that second pass finds the size matching and stops.
        FitToLabel();
        return 0;
      case WM_SHOWWINDOW:
        if (wParam) {
          // WS_VISIBLE is set only after this message.
          ::PostMessageA(Window(), kShownMessage, 0, 0);
        } else {
          // Hiding stops the polling; showing again restarts it through the posted message.
          StopTimer();
        }
        // Falls through to the base handling.
        break;
      case WM_DESTROY:
        StopTimer();
        break;
      case kShownMessage:
        Shown();
        return 0;
      case WM_TIMER:
        if (wParam == kHoverTimer) Tick();
        return 0;
      case WM_SETCURSOR:
        ::SetCursor(LinkHandCursor());
        // Returning TRUE keeps default processing from replacing the hand cursor.
        return TRUE;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        ::SetFocus(Window());
        return 0;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP: {
        ControlTrap trap("QvLinkEx", "Label1_MouseUp");
        // A disabled label takes no mouse events.
        trap.Step([&] {
          if (enabled_) RaiseClick();
        });
        return 0;
      }
      case WM_GETDLGCODE: {
        // lParam may be null for a plain query. Return and Space key-downs are claimed so that
        // dialog navigation does not consume them and they reach WM_KEYDOWN.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && msg->message == WM_KEYDOWN &&
            (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE)) {
          return DLGC_WANTMESSAGE;
        }
        return DLGC_WANTCHARS;
      }
      case WM_KEYDOWN: {
        ControlTrap trap("QvLinkEx", "UserControl_KeyDown");
        trap.Step([&] {
          if (IsLinkClickKey(static_cast<int>(wParam))) RaiseClick();
        });
        return 0;
      }
      case WM_SETFOCUS:
        // No repaint here; the focus state reaches the drawing on the next Tick.
        focused_ = true;
        return 0;
      case WM_KILLFOCUS:
        focused_ = false;
        return 0;
      case WM_ERASEBKGND:
        // Erasing is skipped; Draw fills the background itself only when backStyle_ is nonzero.
        return 1;
      case WM_PAINT: {
        PaintDc paint(Window());
        Draw(paint.get());
        return 0;
      }
    }
    return ControlWindow::OnMessage(message, wParam, lParam);
  }

 private:
  // Colours are stored as signed 32-bit values and cast back, so the bits round-trip: 0xFFFFFFFF
  // is stored as -1 and read back unchanged.
  static std::uint32_t ReadColour(IPropertyStore& s, const char* name, std::uint32_t d) {
    return static_cast<std::uint32_t>(
        ReadProperty<std::int32_t>(s, name, static_cast<std::int32_t>(d)));
  }
  static void WriteColour(IPropertyStore& s, const char* name, std::uint32_t v, std::uint32_t d) {
    WriteProperty<std::int32_t>(s, name, static_cast<std::int32_t>(v),
                                static_cast<std::int32_t>(d));
  }

  // Shared setter for properties that only change drawing: assign, invalidate with erase, then
  // report, each as a separate trap step under the property's name.
  template <class T>
  void SetLabel(T& field, const T& value, const char* name) {
    ControlTrap trap("QvLinkEx", name);
    trap.Step([&] { field = value; });
    trap.Step([&] { ::InvalidateRect(Window(), nullptr, TRUE); });
    trap.Step([&] { NotifyChanged(name); });
  }

  void RaiseClick() {
    if (site_) site_->Click(*this);
  }

  // The label sizes itself to its caption; the control takes the label's size.
  void FitToLabel() {
    WindowDc dc(Window());
    GdiObject<HFONT> font(CreateFontFor(font_));
    Selection selected(dc.get(), font.get());
    SIZE text{};
    const std::wstring caption = win::Widen(caption_);
    ::GetTextExtentPoint32W(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &text);
    const int border = borderStyle_ != 0 ? 2 : 0;
    const SIZE now = ClientPixels();
    // Only a differing size triggers SetWindowPos, which ends the WM_SIZE round trip.
    if (now.cx != text.cx + 2 * border || now.cy != text.cy + 2 * border) {
      ::SetWindowPos(Window(), nullptr, 0, 0, text.cx + 2 * border, text.cy + 2 * border,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::InvalidateRect(Window(), nullptr, TRUE);
  }

  void Shown() {
    // Without a site runTime_ is false, so no timer starts.
    runTime_ = site_ ? site_->UserMode() : false;
    // The control's own visibility: its form may still be hidden.
    const bool visible = (::GetWindowLongA(Window(), GWL_STYLE) & WS_VISIBLE) != 0;
    // timer_ guards against a second SetTimer when Shown runs both from InitNew or Load and from
    // the posted message.
    if (runTime_ && visible && !timer_) {
      // A failed SetTimer returns 0 and leaves timer_ false, so a later Shown tries again.
      timer_ = ::SetTimer(Window(), kHoverTimer, kLinkHoverTickMs, nullptr) != 0;
    }
  }

  void StopTimer() {
    if (timer_) ::KillTimer(Window(), kHoverTimer);
    timer_ = false;
  }

  void Tick() {
    POINT pt{};
    // If the cursor position cannot be read, the look stays as it was.
    if (!::GetCursorPos(&pt)) return;
    ::ScreenToClient(Window(), &pt);
    const SIZE size = ClientPixels();
    // The hit test works in twips, converting x and y separately because the flag selects the
    // horizontal or vertical scale.
    const bool over = PointerOverLink(PixelsToTwips(pt.x, true), PixelsToTwips(pt.y, false),
                                      PixelsToTwips(size.cx, true), PixelsToTwips(size.cy, false));
    const LinkLook look = LinkLookAfterTick(over, focused_, defaultColour_, selectedColour_);
    // Set even when nothing changes; from here on SetForeColor no longer alters shownColour_.
    ticked_ = true;
    if (look.underline != underlined_ || look.colour != shownColour_) {
      underlined_ = look.underline;
      shownColour_ = look.colour;
      ::InvalidateRect(Window(), nullptr, TRUE);
    }
  }

  void Draw(HDC dc) {
    RECT r{};
    ::GetClientRect(Window(), &r);
    // With backStyle_ 0 nothing is painted behind the text, since WM_ERASEBKGND is swallowed.
    if (backStyle_ != 0) FillSolid(dc, r, ToColorRef(backColour_));
    // BF_ADJUST shrinks r to inside the edge, so the text is placed within the border.
    if (borderStyle_ != 0) ::DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FontSpec spec = font_;
    // The hover underline is added to the font's own underline and never removes it.
    spec.underline = spec.underline || underlined_;
    GdiObject<HFONT> font(CreateFontFor(spec));
    Selection selected(dc, font.get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, enabled_ ? ToColorRef(shownColour_) : ::GetSysColor(COLOR_GRAYTEXT));
    const std::wstring caption = win::Widen(caption_);
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
                DT_SINGLELINE | DT_NOPREFIX);
  }

  std::uint32_t backColour_ = kColourButtonFace;
  std::uint32_t foreColour_ = kColourButtonText;
  bool enabled_ = true;
  FontSpec font_;
  std::int16_t backStyle_ = 1;
  std::int16_t borderStyle_ = 0;
  std::string caption_ = kLinkStoredCaptionDefault;
  std::uint32_t selectedColour_ = kLinkSelectedColour;
  std::uint32_t defaultColour_ = kLinkDefaultColour;
  // Starts equal to the default fore colour so the first paint matches ForeColor.
  std::uint32_t shownColour_ = kColourButtonText;
  bool underlined_ = false;
  bool ticked_ = false;
  bool focused_ = false;
  bool runTime_ = false;
  bool timer_ = false;
};

// A vertical scrollbar child fills the control; scroll messages step or place an UpDownModel, and
// each change of the model's value is mirrored onto the bar by SyncBar and reported to the site's
// Change.
class UpDownWindow final : public ControlWindow, public IUpDown {
 public:
  UpDownWindow(HWND window, IControlSite* site) : ControlWindow(window) {
    site_ = site;
    const SIZE size = ClientPixels();
    // The bar is created at the client size current at construction; later sizes come through Fit.
    bar_ = ::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, size.cx,
                             size.cy, window, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    SyncBar();
  }

  IControl& Control() override { return *this; }
  HWND hwnd() const override { return Window(); }
  const char* ClassName() const override { return "ctlUpDown"; }
  void SetSite(IControlSite* site) override { site_ = site; }
  void InitNew() override {
    // Resets the model to its defaults and shows them on the bar.
    model_ = UpDownModel();
    SyncBar();
  }
  void Load(IPropertyStore& s) override {
    ControlTrap trap("ctlUpDown", "UserControl_ReadProperties");
    trap.Step([&] { model_.Load(s); });
    trap.Step([&] { SyncBar(); });
  }
  void Save(IPropertyStore& s) override {
    ControlTrap trap("ctlUpDown", "UserControl_WriteProperties");
    trap.Step([&] { model_.Save(s); });
  }

  std::int32_t Value() const override { return model_.Value(); }
  void SetValue(std::int32_t v) override {
    ControlTrap trap("ctlUpDown", "Value");
    bool moved = false;
    // NotifyChanged fires for every assignment; Change only when the model reports the value
    // moved.
    trap.Step([&] { moved = model_.SetValue(v); });
    trap.Step([&] { NotifyChanged("Value"); });
    if (moved) Changed();
  }
  std::int32_t MinValue() const override { return model_.MinValue(); }
  void SetMinValue(std::int32_t v) override {
    Limit("MinValue", [&] { return model_.SetMinValue(v); });
  }
  std::int32_t MaxValue() const override { return model_.MaxValue(); }
  void SetMaxValue(std::int32_t v) override {
    Limit("MaxValue", [&] { return model_.SetMaxValue(v); });
  }
  std::int32_t Step() const override { return model_.Step(); }
  void SetStep(std::int32_t v) override {
    // A new step never moves the value, so Limit raises no Change for it.
    Limit("Step", [&] {
      model_.SetStep(v);
      return false;
    });
  }
  bool Enabled() const override { return model_.enabled; }
  void SetEnabled(bool v) override {
    ControlTrap trap("ctlUpDown", "Enabled");
    trap.Step([&] { model_.enabled = v; });
    // The bar is enabled or disabled at once; SyncBar repeats this from the model later.
    trap.Step([&] { ::EnableWindow(bar_, v); });
    trap.Step([&] { NotifyChanged("Enabled"); });
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SIZE:
        Fit();
        return 0;
      case WM_VSCROLL: {
        ControlTrap trap("ctlUpDown", "VScroll1_Change");
        bool moved = false;
        trap.Step([&] {
          // Line and page commands move by the same amount; the upper arrow steps up.
          switch (LOWORD(wParam)) {
            case SB_LINEUP:
            case SB_PAGEUP:
              moved = model_.StepUp();
              break;
            case SB_LINEDOWN:
            case SB_PAGEDOWN:
              moved = model_.StepDown();
              break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
              // The thumb position arrives as 16 bits; the cast to short keeps negative positions
              // negative, so 0xFFFF becomes -1.
              moved = model_.SetPosition(static_cast<short>(HIWORD(wParam)));
              break;
            default:
              break;
          }
        });
        if (moved) Changed();
        return 0;
      }
    }
    return ControlWindow::OnMessage(message, wParam, lParam);
  }

 private:
  // Shared path for range and step setters: run the write, resync the bar even when the value
  // stayed because the range may have changed, report the property, then raise Change if the value
  // moved.
  template <class Write>
  void Limit(const char* name, Write&& write) {
    ControlTrap trap("ctlUpDown", name);
    bool moved = false;
    trap.Step([&] { moved = write(); });
    trap.Step([&] { SyncBar(); });
    trap.Step([&] { NotifyChanged(name); });
    if (moved) Changed();
  }

  void Changed() {
    SyncBar();
    if (site_) site_->Change(*this);
  }

  void SyncBar() {
    if (!bar_) return;
    // Min and max may be set in either order; the bar's range is always low to high, so min 10 and
    // max 0 give a range of 0 to 10.
    const int low = std::min(model_.MinValue(), model_.MaxValue());
    const int high = std::max(model_.MinValue(), model_.MaxValue());
    ::SetScrollRange(bar_, SB_CTL, low, high, FALSE);
    ::SetScrollPos(bar_, SB_CTL, model_.Position(), TRUE);
    ::EnableWindow(bar_, model_.enabled);
  }

  // Never taller than 480 twips; the bar fills the control.
  void Fit() {
    const SIZE size = ClientPixels();
    // UpDownHeight works in twips; when its height is smaller the window shrinks and returns, and
    // the resulting WM_SIZE comes back here to move the bar.
    const long cap = TwipsToPixelsY(UpDownHeight(PixelsToTwips(size.cy, false)));
    if (cap < size.cy) {
      ::SetWindowPos(Window(), nullptr, 0, 0, size.cx, cap,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
    if (bar_) ::MoveWindow(bar_, 0, 0, size.cx, size.cy, TRUE);
  }

  UpDownModel model_;
  HWND bar_ = nullptr;
};

}  // namespace

ControlWindow* CreateLinkWindow(HWND window, IControlSite* site) {
  // The caller receives a new heap object wrapping the already created window.
  return new LinkWindow(window, site);
}
ControlWindow* CreateUpDownWindow(HWND window, IControlSite* site) {
  return new UpDownWindow(window, site);
}

}  // namespace mw::controls
