// VsTabArea: a strip of tabs whose selected tab's panel fills the client area.
// The tabs and the strip's geometry live in TabList and LayOutStrip; this
// window measures, draws off-screen and turns mouse messages into their rules.
// Its members are defined in tab_area_window.cpp (state, drawing) and
// tab_area_mouse.cpp (mouse).
#pragma once

#include <functional>

#include <algorithm>
#include <vector>

#include "core/controls/library_error_report.h"
#include "programs/controls/control_window.h"
#include "programs/controls/gdi.h"

namespace mw::controls {

class TabAreaWindow final : public ControlWindow, public IVsTabArea {
 public:
  TabAreaWindow(HWND window, IControlSite* site)
      : ControlWindow(window), tabs_(CurrentControlErrorRouting().programName + ".VsTabArea") {
    site_ = site;
    if (site_) font_ = selectedFont_ = site_->AmbientFont();
  }

  IControl& Control() override { return *this; }
  HWND hwnd() const override { return Window(); }
  const char* ClassName() const override { return "VsTabArea"; }
  void SetSite(IControlSite* site) override { site_ = site; }

  void InitNew() override {
    Trap("UserControl_InitProperties").Step([&] {
      tabAlign_ = TabAlignBottom;
      allowScroll_ = false;
      showCloseButton_ = false;
      RecomputeTabHeight();
      Redraw();
    });
  }
  void Load(IPropertyStore& s) override {
    ControlTrap trap = Trap("UserControl_ReadProperties");
    const FontSpec ambient = site_ ? site_->AmbientFont() : FontSpec{};
    trap.Step([&] {
      tabAlign_ =
          static_cast<EMDITabAlign>(ReadProperty<std::int32_t>(s, "TabAlign", TabAlignBottom));
    });
    trap.Step([&] { allowScroll_ = ReadProperty(s, "AllowScroll", true); });
    trap.Step([&] { showCloseButton_ = ReadProperty(s, "ShowCloseButton", true); });
    trap.Step([&] { showTabs_ = ReadProperty(s, "ShowTabs", true); });
    trap.Step([&] { font_ = ReadProperty(s, "Font", ambient); });
    trap.Step([&] { selectedFont_ = ReadProperty(s, "SelectedFont", ambient); });
    trap.Step([&] { backColour_ = ReadColour(s, "BackColor", kColourButtonFace); });
    trap.Step([&] { foreColour_ = ReadColour(s, "ForeColor", kColourWindowText); });
    trap.Step([&] { pinnable_ = ReadProperty(s, "Pinnable", false); });
    trap.Step([&] { pinned_ = ReadProperty(s, "Pinned", true); });
    trap.Step([&] { unpinnedWidth_ = ReadProperty<std::int32_t>(s, "UnpinnedWidth", 192); });
    trap.Step([&] { RecomputeTabHeight(); });
    trap.Step([&] { Redraw(); });
  }
  void Save(IPropertyStore& s) override {
    ControlTrap trap = Trap("UserControl_WriteProperties");
    const FontSpec ambient = site_ ? site_->AmbientFont() : FontSpec{};
    trap.Step([&] { WriteProperty<std::int32_t>(s, "TabAlign", tabAlign_, TabAlignBottom); });
    trap.Step([&] { WriteProperty(s, "AllowScroll", allowScroll_, true); });
    trap.Step([&] { WriteProperty(s, "ShowCloseButton", showCloseButton_, true); });
    trap.Step([&] { WriteProperty(s, "ShowTabs", showTabs_, true); });
    trap.Step([&] { WriteProperty(s, "Font", font_, ambient); });
    trap.Step([&] { WriteProperty(s, "SelectedFont", selectedFont_, ambient); });
    trap.Step([&] { WriteColour(s, "BackColor", backColour_, kColourButtonFace); });
    trap.Step([&] { WriteColour(s, "ForeColor", foreColour_, kColourWindowText); });
    trap.Step([&] { WriteProperty(s, "Pinnable", pinnable_, false); });
    trap.Step([&] { WriteProperty(s, "Pinned", pinned_, true); });
    trap.Step([&] { WriteProperty<std::int32_t>(s, "UnpinnedWidth", unpinnedWidth_, 192); });
  }

  bool Pinned() const override { return pinned_; }
  void SetPinned(bool v) override {
    pinned_ = v;
    NotifyChanged("Pinned");
  }
  bool Pinnable() const override { return pinnable_; }
  void SetPinnable(bool v) override {
    pinnable_ = v;
    NotifyChanged("Pinnable");
    Redraw();
  }
  bool Shown() const override { return shown_; }
  void SetShown(bool v) override { shown_ = v; }
  RECT ClientRectangle() const override { return clientRect_; }
  void SetImageList(HIMAGELIST handle) override {
    Trap("ImageList").Step([&] {
      imageList_ = handle;
      iconWidth_ = iconHeight_ = 0;
      int cx = 0;
      int cy = 0;
      if (handle && ImageList_GetIconSize(handle, &cx, &cy)) {
        iconWidth_ = cx;
        iconHeight_ = cy;
      }
      RecomputeTabHeight();
      Redraw();
    });
  }
  std::uint32_t BackColor() const override { return backColour_; }
  void SetBackColor(std::uint32_t v) override {
    if (v != backColour_) {
      backColour_ = v;
      Redraw();
    }
    NotifyChanged("BackColor");
  }
  std::uint32_t ForeColor() const override { return foreColour_; }
  void SetForeColor(std::uint32_t v) override {
    foreColour_ = v;
    NotifyChanged("ForeColor");
  }
  FontSpec Font() const override { return font_; }
  void SetFont(const FontSpec& v) override {
    font_ = v;
    RecomputeTabHeight();
    Redraw();
    NotifyChanged("Font");
  }
  FontSpec SelectedFont() const override { return selectedFont_; }
  void SetSelectedFont(const FontSpec& v) override {
    selectedFont_ = v;
    RecomputeTabHeight();
    Redraw();
    NotifyChanged("SelectedFont");
  }
  void ScrollLeft() override {
    offset_ = ScrollLeftOffset(geometry_.tabs, ClientPixels().cx, offset_);
    Redraw();
  }
  void ScrollRight() override {
    offset_ = ScrollRightOffset(geometry_.tabs, ClientPixels().cx, allowScroll_, offset_);
    Redraw();
  }
  bool ShowTabs() const override { return showTabs_; }
  void SetShowTabs(bool v) override {
    showTabs_ = v;
    Redraw();
    SizePanels();
    NotifyChanged("ShowTabs");
  }
  bool ShowCloseButton() const override { return showCloseButton_; }
  void SetShowCloseButton(bool v) override {
    showCloseButton_ = v;
    Redraw();
    SizePanels();
    NotifyChanged("ShowCloseButton");
  }
  bool AllowScroll() const override { return allowScroll_; }
  void SetAllowScroll(bool v) override {
    allowScroll_ = v;
    if (!v) offset_ = 0;
    Redraw();
    NotifyChanged("AllowScroll");
  }
  std::int32_t UnpinnedWidth() const override { return unpinnedWidth_; }
  void SetUnpinnedWidth(std::int32_t v) override {
    unpinnedWidth_ = v;
    NotifyChanged("UnpinnedWidth");
  }
  EMDITabAlign TabAlign() const override { return tabAlign_; }
  void SetTabAlign(EMDITabAlign v) override {
    tabAlign_ = v;
    Redraw();
    SizePanels();
    NotifyChanged("TabAlign");
  }
  long ScrollOffset() const override { return offset_; }

  int TabCount() const override { return tabs_.Count(); }
  std::int32_t TabIdAt(const TabKey& key, HostError& error) const override {
    std::int32_t id = -1;
    Capture(error, [&] { id = tabs_.At(tabs_.IndexOf(key)).id; });
    return id;
  }
  std::int32_t AddTab(const TabKey& key, const TabKey& keyBefore, const std::string& caption,
                      std::int32_t iconIndex, HostError& error) override {
    std::int32_t id = -1;
    Capture(error, [&] { id = tabs_.At(tabs_.Add(key, keyBefore, caption, iconIndex)).id; });
    if (id >= 0) Redraw();
    return id;
  }
  void RemoveTab(const TabKey& key, HostError& error) override {
    int index = 0;
    Capture(error, [&] { index = tabs_.IndexOf(key); });
    if (index > 0) RemoveAt(index);
  }
  void ClearTabs() override {
    for (int i = tabs_.Count(); i >= 1; --i) RemoveAt(i);
  }
  std::int32_t SelectedTabId() const override {
    return tabs_.Selected() >= 1 ? tabs_.At(tabs_.Selected()).id : -1;
  }
  TabFieldValue TabValue(std::int32_t id, TabField field) override {
    TabRecord* tab = Find(id, "cTab");
    if (!tab) return std::string();
    switch (field) {
      case TabField::Caption:
        return tab->Caption;
      case TabField::ToolTipText:
        return tab->ToolTipText;
      case TabField::IconIndex:
        return tab->IconIndex;
      case TabField::Key:
        return tab->Key;
      case TabField::ItemData:
        return tab->ItemData;
      case TabField::Tag:
        return tab->Tag;
      case TabField::CanClose:
        return tab->CanClose;
      case TabField::Enabled:
        return tab->Enabled;
    }
    return std::string();
  }
  void SetTabValue(std::int32_t id, TabField field, const TabFieldValue& value) override {
    TabRecord* tab = Find(id, "cTab");
    if (!tab) return;
    Trap("SetTabValue").Step([&] {
      switch (field) {
        case TabField::Caption:
          tab->Caption = std::get<std::string>(value);
          break;
        case TabField::ToolTipText:
          tab->ToolTipText = std::get<std::string>(value);
          return;
        case TabField::IconIndex:
          tab->IconIndex = std::get<std::int32_t>(value);
          break;
        case TabField::Key:
          return;
        case TabField::ItemData:
          tab->ItemData = std::get<std::int32_t>(value);
          return;
        case TabField::Tag:
          tab->Tag = std::get<std::string>(value);
          return;
        case TabField::CanClose:
          tab->CanClose = std::get<bool>(value);
          break;
        case TabField::Enabled:
          tab->Enabled = std::get<bool>(value);
          break;
      }
      Redraw();
    });
  }
  HWND TabPanel(std::int32_t id) override {
    const int index = tabs_.IndexOfId(id);
    return index > 0 ? PanelOf(id) : nullptr;
  }
  void SetTabPanel(std::int32_t id, HWND panel) override {
    if (!Find(id, "cTab")) return;
    Trap("SetPanel").Step([&] {
      if (HWND previous = PanelOf(id)) ::ShowWindow(previous, SW_HIDE);
      ::SetParent(panel, Window());
      panels_.erase(
          std::remove_if(panels_.begin(), panels_.end(), [&](auto& p) { return p.first == id; }),
          panels_.end());
      panels_.emplace_back(id, panel);
      if (SelectedTabId() == id) {
        SizePanels();
      } else {
        ::ShowWindow(panel, SW_HIDE);
      }
    });
  }
  bool TabSelectedFlag(std::int32_t id) override {
    return Find(id, "cTab") && SelectedTabId() == id;
  }
  void SelectTab(std::int32_t id) override {
    const int index = tabs_.IndexOfId(id);
    if (index > 0 && index != tabs_.Selected()) {
      tabs_.Select(index);
      Redraw();
    }
  }
  int TabIndex(std::int32_t id) override { return Find(id, "cTab") ? tabs_.IndexOfId(id) : 0; }
  void SetTabIndex(std::int32_t id, int index, HostError& error) override {
    const int from = tabs_.IndexOfId(id);
    Capture(error, [&] {
      if (from == 0) tabs_.Raise(kErrSubscriptOutOfRange);
      tabs_.Move(from, index);
    });
    Redraw();
  }
  RECT TabRectangle(std::int32_t id) override {
    const int index = tabs_.IndexOfId(id);
    if (index < 1 || static_cast<std::size_t>(index) > geometry_.tabs.size()) return RECT{};
    const Rect& r = geometry_.tabs[static_cast<std::size_t>(index - 1)];
    return RECT{r.left - offset_, r.top, r.right - offset_, r.bottom};
  }
  std::string ErrorSource() const override {
    return CurrentControlErrorRouting().programName + ".VsTabArea";
  }

 public:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class TabAreaMouse;
  static ControlTrap Trap(const char* procedure) {
    return ControlTrap("VsTabArea", procedure, true);
  }
  static std::uint32_t ReadColour(IPropertyStore& s, const char* name, std::uint32_t d) {
    return static_cast<std::uint32_t>(
        ReadProperty<std::int32_t>(s, name, static_cast<std::int32_t>(d)));
  }
  static void WriteColour(IPropertyStore& s, const char* name, std::uint32_t v, std::uint32_t d) {
    WriteProperty<std::int32_t>(s, name, static_cast<std::int32_t>(v),
                                static_cast<std::int32_t>(d));
  }
  template <class Operation>
  static void Capture(HostError& error, Operation&& operation) {
    try {
      operation();
    } catch (const CError& e) {
      error = {e.Number(), e.Source(), e.Description()};
    }
  }

  TabRecord* Find(std::int32_t id, const char* owner) {
    const int index = tabs_.IndexOfId(id);
    if (index > 0) return &tabs_.At(index);
    // A handle of a removed tab: reported, and the property reads as empty.
    ControlTrap(owner, "Tab", true)
        .ReportFailure({kErrSubscriptOutOfRange, "Subscript out of range"});
    return nullptr;
  }
  HWND PanelOf(std::int32_t id) const {
    for (const auto& [tabId, panel] : panels_) {
      if (tabId == id) return ::IsWindow(panel) ? panel : nullptr;
    }
    return nullptr;
  }

  void RemoveAt(int index) {
    const std::int32_t id = tabs_.At(index).id;
    if (HWND panel = PanelOf(id)) ::ShowWindow(panel, SW_HIDE);
    tabs_.RemoveAt(index);
    Redraw();
  }

  void RecomputeTabHeight();
  void Redraw();
  void DrawStrip(HDC dc);
  void DrawButton(HDC dc, const RECT& r, const char* glyph, int points, bool enabled,
                  StripButton which);
  void SizePanels();
  void RaiseTabEvent(int index, const std::function<void(cTab&)>& raise);
  void OnPress(int button, long x, long y, WPARAM keys);
  void OnMove(long x, long y, WPARAM keys);
  void OnRelease(int button, long x, long y, WPARAM keys);
  void CloseSelected();

  TabList tabs_;
  StripGeometry geometry_;
  std::vector<std::pair<std::int32_t, HWND>> panels_;
  MemoryDc surface_;
  RECT clientRect_{};
  long offset_ = 0;
  long tabHeight_ = kInitialTabHeight;
  int pressedTab_ = 0;
  StripButton hotButton_ = StripButton::kNone;
  StripButton pressedButton_ = StripButton::kNone;
  ReorderGuard reorder_;
  EMDITabAlign tabAlign_ = TabAlignBottom;
  bool allowScroll_ = false;
  bool showCloseButton_ = false;
  bool showTabs_ = true;
  bool pinnable_ = false;
  bool pinned_ = true;
  bool shown_ = true;
  std::int32_t unpinnedWidth_ = 192;
  FontSpec font_;
  FontSpec selectedFont_;
  std::uint32_t backColour_ = kColourButtonFace;
  std::uint32_t foreColour_ = kColourWindowText;
  HIMAGELIST imageList_ = nullptr;
  int iconWidth_ = 0;
  int iconHeight_ = 0;
  std::string tip_;
};

}  // namespace mw::controls
