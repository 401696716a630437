// The Splitter control: two panes found by their tags, a draggable bar, or one
// docked pane whose edge is the bar. The rules live in SplitterModel.
#include <windowsx.h>

#include "core/controls/library_error_report.h"
#include "programs/controls/control_window.h"
#include "programs/controls/cursors.h"
#include "programs/controls/gdi.h"
#include "programs/win/text.h"

namespace mw::controls {

namespace {

// The Splitter's window object: model_ holds the properties and the two-pane drag, every layout
// finds the panes again by their tags and moves them to the boxes the model returns, and the mouse
// handlers drive either the model's bar drag (two panes) or a move of the whole control (single
// pane).
class SplitterWindow final : public ControlWindow, public ISplitter {
 public:
  // The client size in twips becomes the model's creation size before Load runs, so SplitterTop
  // and SplitterLeft start from that size.
  SplitterWindow(HWND window, IControlSite* site) : ControlWindow(window) {
    site_ = site;
    const SIZE size = ClientPixels();
    model_.SetCreationSize(PixelsToTwips(size.cx, true), PixelsToTwips(size.cy, false));
  }

  IControl& Control() override { return *this; }
  HWND hwnd() const override { return Window(); }
  const char* ClassName() const override { return "Splitter"; }
  void SetSite(IControlSite* site) override { site_ = site; }

  // Only the sizes and the orientation are set here; every other property keeps the value it had
  // at construction.
  void InitNew() override {
    SplitterProperties& p = model_.properties;
    p.MinHorizontalSize = p.MinVerticalSize = 300;
    p.SplitterHeight = p.SplitterWidth = 30;
    p.SplitterOrientation = vbuHorizontal;
  }

  // Each property falls back to a default-constructed SplitterProperties when the store lacks it.
  void Load(IPropertyStore& s) override {
    SplitterProperties& p = model_.properties;
    const SplitterProperties d;
    p.BackColor = static_cast<std::uint32_t>(
        ReadProperty<std::int32_t>(s, "BackColor", static_cast<std::int32_t>(d.BackColor)));
    p.Enabled = ReadProperty(s, "Enabled", d.Enabled);
    p.Style = static_cast<vbuSplitterStyle>(ReadProperty<std::int32_t>(s, "Style", d.Style));
    // Numbers are read as 32-bit values and narrowed by Read16, so an out-of-range stored value
    // cannot wrap.
    p.MinHorizontalSize = Read16(s, "MinHorizontalSize", d.MinHorizontalSize);
    p.MinVerticalSize = Read16(s, "MinVerticalSize", d.MinVerticalSize);
    p.SplitterHeight = Read16(s, "SplitterHeight", d.SplitterHeight);
    p.SplitterWidth = Read16(s, "SplitterWidth", d.SplitterWidth);
    // The position falls back to the value derived from the creation size, not to the struct's
    // default.
    p.SplitterTop = Read16(s, "SplitterTop", p.SplitterTop);
    p.SplitterLeft = Read16(s, "SplitterLeft", p.SplitterLeft);
    p.SplitterOrientation = static_cast<vbuSplitterOrientation>(
        ReadProperty<std::int32_t>(s, "SplitterOrientation", d.SplitterOrientation));
    p.MinTopSplit = Read16(s, "MinTopSplit", d.MinTopSplit);
    p.MinBottomSplit = Read16(s, "MinBottomSplit", d.MinBottomSplit);
    p.OppositeSplitSizeLock = ReadProperty(s, "OppositeSplitSizeLock", d.OppositeSplitSizeLock);
    p.PutNodge = ReadProperty(s, "PutNodge", d.PutNodge);
    p.NodgeSize = Read16(s, "NodgeSize", d.NodgeSize);
  }

  // Each value is written together with the default it is compared against; for the bar position
  // that default comes from a fresh model given the current size, the same way the constructor
  // derives it.
  void Save(IPropertyStore& s) override {
    const SplitterProperties& p = model_.properties;
    const SplitterProperties d;
    SplitterModel fresh;
    fresh.SetCreationSize(WidthTwips(), HeightTwips());
    WriteProperty<std::int32_t>(s, "BackColor", static_cast<std::int32_t>(p.BackColor),
                                static_cast<std::int32_t>(d.BackColor));
    WriteProperty(s, "Enabled", p.Enabled, d.Enabled);
    WriteProperty<std::int32_t>(s, "Style", p.Style, d.Style);
    WriteProperty<std::int32_t>(s, "MinHorizontalSize", p.MinHorizontalSize, d.MinHorizontalSize);
    WriteProperty<std::int32_t>(s, "MinVerticalSize", p.MinVerticalSize, d.MinVerticalSize);
    WriteProperty<std::int32_t>(s, "SplitterHeight", p.SplitterHeight, d.SplitterHeight);
    WriteProperty<std::int32_t>(s, "SplitterWidth", p.SplitterWidth, d.SplitterWidth);
    WriteProperty<std::int32_t>(s, "SplitterTop", p.SplitterTop, fresh.properties.SplitterTop);
    WriteProperty<std::int32_t>(s, "SplitterLeft", p.SplitterLeft, fresh.properties.SplitterLeft);
    WriteProperty<std::int32_t>(s, "SplitterOrientation", p.SplitterOrientation,
                                d.SplitterOrientation);
    WriteProperty<std::int32_t>(s, "MinTopSplit", p.MinTopSplit, d.MinTopSplit);
    WriteProperty<std::int32_t>(s, "MinBottomSplit", p.MinBottomSplit, d.MinBottomSplit);
    WriteProperty(s, "OppositeSplitSizeLock", p.OppositeSplitSizeLock, d.OppositeSplitSizeLock);
    WriteProperty(s, "PutNodge", p.PutNodge, d.PutNodge);
    WriteProperty<std::int32_t>(s, "NodgeSize", p.NodgeSize, d.NodgeSize);
  }

  void SizeControls() override { Layout(); }
  // The repaint is forced before the layout, so the background is filled before the panes move.
  void Refresh() override {
    ::InvalidateRect(Window(), nullptr, TRUE);
    ::UpdateWindow(Window());
    Layout();
  }
  SplitterProperties Properties() const override { return model_.properties; }

  void SetBackColor(std::uint32_t v) override {
    model_.properties.BackColor = v;
    NotifyChanged("BackColor");
    ::InvalidateRect(Window(), nullptr, TRUE);
  }
  // Ending a running bar drag here settles the bar and lays out the panes; OnPress refuses new
  // drags while disabled.
  void SetEnabled(bool v) override {
    model_.properties.Enabled = v;
    if (!v && model_.Dragging()) EndDrag();
    NotifyChanged("Enabled");
  }
  // The model gets the current size so it can place the bar for the new style.
  void SetStyle(vbuSplitterStyle v) override {
    model_.ApplyStyle(v, WidthTwips(), HeightTwips());
    NotifyChanged("Style");
    Layout();
  }
  void SetMinHorizontalSize(std::int16_t v) override {
    StoreAndLayOut(model_.properties.MinHorizontalSize, v, "MinHorizontalSize", false);
  }
  void SetMinVerticalSize(std::int16_t v) override {
    StoreAndLayOut(model_.properties.MinVerticalSize, v, "MinVerticalSize", false);
  }
  void SetSplitterHeight(std::int16_t v) override {
    StoreAndLayOut(model_.properties.SplitterHeight, v, "SplitterHeight", true);
  }
  void SetSplitterWidth(std::int16_t v) override {
    StoreAndLayOut(model_.properties.SplitterWidth, v, "SplitterWidth", true);
  }
  void SetSplitterTop(std::int16_t v) override {
    StoreAndLayOut(model_.properties.SplitterTop, v, "SplitterTop", true);
  }
  void SetSplitterLeft(std::int16_t v) override {
    StoreAndLayOut(model_.properties.SplitterLeft, v, "SplitterLeft", true);
  }
  // A refused orientation only shows the model's message: no property changes, no notice, no
  // layout.
  void SetSplitterOrientation(vbuSplitterOrientation v) override {
    if (auto refusal = model_.OrientationRefusal(v)) {
      ::MessageBoxW(Window(), win::Widen(*refusal).c_str(),
                    win::Widen(SplitterModel::kRefusalTitle).c_str(), MB_OK);
      return;
    }
    model_.ApplyOrientation(v);
    NotifyChanged("SplitterOrientation");
    Layout();
  }
  // These three setters only store and notify; the new values take effect at the next layout or
  // drag.
  void SetMinTopSplit(std::int16_t v) override {
    model_.properties.MinTopSplit = v;
    NotifyChanged("MinTopSplit");
  }
  void SetMinBottomSplit(std::int16_t v) override {
    model_.properties.MinBottomSplit = v;
    NotifyChanged("MinBottomSplit");
  }
  void SetOppositeSplitSizeLock(bool v) override {
    model_.properties.OppositeSplitSizeLock = v;
    NotifyChanged("OppositeSplitSizeLock");
  }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // The model is told of the resize before it computes the new layout.
      case WM_SIZE:
        RaiseResize();
        model_.MarkResized();
        Layout();
        return 0;
      // Returning 1 tells Windows the background is erased; the whole client area takes BackColor.
      case WM_ERASEBKGND: {
        RECT r{};
        ::GetClientRect(Window(), &r);
        FillSolid(reinterpret_cast<HDC>(wParam), r, ToColorRef(model_.properties.BackColor));
        return 1;
      }
      // Off the bar the message falls through to the default handling, which sets the ordinary
      // cursor.
      case WM_SETCURSOR:
        if (OverBar()) {
          ::SetCursor(SplitterCursor(model_.properties.SplitterOrientation == vbuVertical));
          return TRUE;
        }
        break;
      case WM_LBUTTONDOWN:
        OnPress(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
      case WM_MOUSEMOVE:
        OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
      case WM_LBUTTONUP:
        OnRelease();
        return 0;
      // When another window takes the capture mid-drag, the drag ends as if the button had been
      // released.
      case WM_CAPTURECHANGED:
        if (model_.Dragging() || singleDrag_) OnRelease();
        return 0;
    }
    return ControlWindow::OnMessage(message, wParam, lParam);
  }

 private:
  static std::int16_t Read16(IPropertyStore& s, const char* name, std::int16_t d) {
    return SaturateToInt16(ReadProperty<std::int32_t>(s, name, d));
  }

  // positionSet marks the bar position or size as set explicitly, and this happens before the
  // layout that uses it.
  void StoreAndLayOut(std::int16_t& field, std::int16_t value, const char* name, bool positionSet) {
    field = value;
    NotifyChanged(name);
    if (positionSet) model_.MarkPositionSet();
    Layout();
  }

  // The child's screen rectangle is mapped into this control's client coordinates, then turned
  // into a twips box of left, top, width and height.
  std::optional<Box> PaneRect(HWND child) const {
    if (!child) return std::nullopt;
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
    return Box{PixelsToTwips(r.left, true), PixelsToTwips(r.top, false),
               PixelsToTwips(r.right - r.left, true), PixelsToTwips(r.bottom - r.top, false)};
  }

  // Only direct children are walked, in z-order; the first child tagged "Pane0" and the first
  // tagged "Pane1" win, later duplicates are ignored, and the walk stops once both are found.
  // Without a site no pane is found.
  void FindPanes(HWND& first, HWND& second) {
    first = second = nullptr;
    if (!site_) return;
    for (HWND child = ::GetWindow(Window(), GW_CHILD); child && !(first && second);
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      const std::string tag = site_->TagOf(*this, child);
      if (tag.empty()) continue;
      if (!first && tag == "Pane0")
        first = child;
      else if (!second && tag == "Pane1")
        second = child;
    }
  }

  // A pane that is missing reaches the model as nullopt. The bar box is kept for hit tests and the
  // cursor, and Resize is raised after every layout.
  void Layout() {
    HWND first = nullptr;
    HWND second = nullptr;
    FindPanes(first, second);
    const SplitterLayout layout =
        model_.Layout(WidthTwips(), HeightTwips(), PaneRect(first), PaneRect(second));
    MovePane(first, layout.firstPane);
    MovePane(second, layout.secondPane);
    barImage_ = layout.barImage;
    RaiseResize();
  }

  // Negative sizes from the model become zero pixels; a box 15 twips wide by -30 twips high is
  // moved with height 0.
  static void MovePane(HWND pane, const std::optional<Box>& box) {
    // A pane that refuses its size keeps it; the layout goes on.
    if (!pane || !box) return;
    const long width = TwipsToPixelsX(box->width);
    const long height = TwipsToPixelsY(box->height);
    ::MoveWindow(pane, TwipsToPixelsX(box->left), TwipsToPixelsY(box->top), width < 0 ? 0 : width,
                 height < 0 ? 0 : height, TRUE);
  }

  // The cursor position is read directly because WM_SETCURSOR carries no coordinates.
  bool OverBar() const {
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(Window(), &pt);
    return InBarImage(pt.x, pt.y);
  }

  // The test is half-open: a bar at left 1000 and width 30 takes x from 1000 up to, but not
  // including, 1030 twips.
  bool InBarImage(long x, long y) const {
    const long tx = PixelsToTwips(x, true);
    const long ty = PixelsToTwips(y, false);
    return tx >= barImage_.left && tx < barImage_.Right() && ty >= barImage_.top &&
           ty < barImage_.Bottom();
  }

  // Capture keeps the moves and the release coming when the mouse leaves the control. Two panes
  // hand the drag to the model; the single-pane styles remember the press point in twips for
  // DragEdge.
  void OnPress(long x, long y) {
    if (!model_.properties.Enabled || !InBarImage(x, y)) return;
    ::SetCapture(Window());
    if (model_.properties.Style == vbuDoublePane) {
      model_.BeginDrag(PixelsToTwips(x, true), PixelsToTwips(y, false), barImage_);
    } else {
      singleDrag_ = true;
      pressX_ = PixelsToTwips(x, true);
      pressY_ = PixelsToTwips(y, false);
    }
  }

  // SplitBarMoved is raised and the layout redone only when DragTo reports that the bar moved.
  void OnMove(long x, long y) {
    if (model_.Dragging()) {
      if (model_.DragTo(PixelsToTwips(x, true), PixelsToTwips(y, false), WidthTwips(),
                        HeightTwips())) {
        if (site_) site_->SplitBarMoved(*this);
        Layout();
      }
    } else if (singleDrag_) {
      DragEdge(PixelsToTwips(x, true), PixelsToTwips(y, false));
    }
  }

  // singleDrag_ is cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise call
  // OnRelease again.
  void OnRelease() {
    if (model_.Dragging()) {
      EndDrag();
    }
    singleDrag_ = false;
    if (::GetCapture() == Window()) ::ReleaseCapture();
  }

  void EndDrag() {
    model_.EndDrag(WidthTwips(), HeightTwips());
    Layout();
  }

  // In the single-pane styles the control itself is the pane and its bar is its edge. The
  // control's rectangle is taken in the parent's client twips. For the left and right styles the
  // edge is control.left + SplitterLeft + the mouse's travel: left 1000, SplitterLeft 2000,
  // pressed at 2010 and now at 2110 gives 3100.
  void DragEdge(long x, long y) {
    HWND parent = ::GetParent(Window());
    RECT own{};
    ::GetWindowRect(Window(), &own);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
    RECT container{};
    ::GetClientRect(parent, &container);
    const Box control{PixelsToTwips(own.left, true), PixelsToTwips(own.top, false),
                      PixelsToTwips(own.right - own.left, true),
                      PixelsToTwips(own.bottom - own.top, false)};
    const SplitterProperties& p = model_.properties;
    const bool vertical = p.Style == vbuSinglePaneLeft || p.Style == vbuSinglePaneRight;
    const long edge = vertical ? control.left + p.SplitterLeft + (x - pressX_)
                               : control.top + p.SplitterTop + (y - pressY_);
    const long containerSize =
        vertical ? PixelsToTwips(container.right, true) : PixelsToTwips(container.bottom, false);
    const Box moved = SinglePaneEdgeDrag(p.Style, control, edge, containerSize, p);
    if (moved == control) return;
    // The press point stays under the mouse as the edge follows it.
    if (p.Style == vbuSinglePaneRight) pressX_ += moved.width - control.width;
    if (p.Style == vbuSinglePaneBottom) pressY_ += moved.height - control.height;
    ::MoveWindow(Window(), TwipsToPixelsX(moved.left), TwipsToPixelsY(moved.top),
                 TwipsToPixelsX(moved.width), TwipsToPixelsY(moved.height), TRUE);
  }

  // barImage_ is the bar's box from the last layout in client twips; pressX_ and pressY_ are in
  // client twips and serve only the single-pane drag.
  SplitterModel model_;
  Box barImage_;
  bool singleDrag_ = false;
  long pressX_ = 0;
  long pressY_ = 0;
};

}  // namespace

// The site may be nullptr; until SetSite supplies one, no panes are found and no SplitBarMoved is
// raised.
ControlWindow* CreateSplitterWindow(HWND window, IControlSite* site) {
  return new SplitterWindow(window, site);
}

}  // namespace mw::controls
