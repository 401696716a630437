// VsTabArea: a strip of tabs whose selected tab's panel fills the client area.
// The tabs and the geometry live in TabList, LayOutStrip and the pinnable
// layout functions; this window measures, draws off-screen and turns mouse
// messages and timers into their rules. Its members are defined by concern:
//   tab_area_properties.cpp  properties, storage, the tabs' operations
//   tab_area_window.cpp      layout and drawing of the strip, messages
//   tab_area_mouse.cpp       the strip's mouse and the tool tip
//   tab_area_pin.cpp         pinnable mode: title bar, collapsed strip, sliding
//
// The builder's own copy (class "QvPatchManager.VsTabArea") is the same window
// without pinnable mode, hot tracking or drag reordering, handling the mouse
// entirely when a button goes down.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/controls/library_error_report.h"
#include "core/controls/tab_pin_layout.h"
#include "programs/controls/control_window.h"
#include "programs/controls/gdi.h"

namespace mw::controls {

// An icon loaded from the library's resources, destroyed with its owner.
class OwnedIcon {
 public:
  OwnedIcon() = default;
  OwnedIcon(const OwnedIcon&) = delete;
  OwnedIcon& operator=(const OwnedIcon&) = delete;
  ~OwnedIcon() { reset(); }
  HICON get() const { return icon_; }
  void reset(HICON icon = nullptr) {
    if (icon_) ::DestroyIcon(icon_);
    icon_ = icon;
  }

 private:
  HICON icon_ = nullptr;
};

class TabAreaWindow final : public ControlWindow, public IVsTabArea {
 public:
  TabAreaWindow(HWND window, IControlSite* site, bool builderCopy);
  ~TabAreaWindow() override;

  IControl& Control() override { return *this; }
  HWND hwnd() const override { return Window(); }
  const char* ClassName() const override { return "VsTabArea"; }
  void SetSite(IControlSite* site) override { site_ = site; }
  void InitNew() override;
  void Load(IPropertyStore& s) override;
  void Save(IPropertyStore& s) override;

  bool Pinned() const override { return pinned_; }
  void SetPinned(bool v) override;
  bool Pinnable() const override { return pinnable_; }
  void SetPinnable(bool v) override;
  bool Shown() const override { return shown_; }
  void SetShown(bool v) override;
  RECT ClientRectangle() const override { return clientRect_; }
  void SetImageList(HIMAGELIST handle) override;
  void SetImageListControl(IImageListControl* control) override;
  std::uint32_t BackColor() const override { return backColour_; }
  void SetBackColor(std::uint32_t v) override;
  std::uint32_t ForeColor() const override { return foreColour_; }
  void SetForeColor(std::uint32_t v) override;
  FontSpec Font() const override { return font_; }
  void SetFont(const FontSpec& v) override;
  FontSpec SelectedFont() const override { return selectedFont_; }
  void SetSelectedFont(const FontSpec& v) override;
  void ScrollLeft() override;
  void ScrollRight() override;
  bool ShowTabs() const override { return showTabs_; }
  void SetShowTabs(bool v) override;
  bool ShowCloseButton() const override { return showCloseButton_; }
  void SetShowCloseButton(bool v) override;
  bool AllowScroll() const override { return allowScroll_; }
  void SetAllowScroll(bool v) override;
  std::int32_t UnpinnedWidth() const override { return unpinnedWidth_; }
  void SetUnpinnedWidth(std::int32_t v) override;
  EMDITabAlign TabAlign() const override { return tabAlign_; }
  void SetTabAlign(EMDITabAlign v) override;
  long ScrollOffset() const override { return offset_; }

  int TabCount() const override { return tabs_.Count(); }
  std::int32_t TabIdAt(const TabKey& key, HostError& error) const override;
  std::int32_t AddTab(const TabKey& key, const TabKey& keyBefore, const std::string& caption,
                      std::int32_t iconIndex, HostError& error) override;
  void RemoveTab(const TabKey& key, HostError& error) override;
  void ClearTabs() override;
  std::int32_t SelectedTabId() const override;
  TabFieldValue TabValue(std::int32_t id, TabField field) override;
  void SetTabValue(std::int32_t id, TabField field, const TabFieldValue& value) override;
  HWND TabPanel(std::int32_t id) override;
  void SetTabPanel(std::int32_t id, HWND panel) override;
  bool TabSelectedFlag(std::int32_t id) override;
  void SelectTab(std::int32_t id) override;
  int TabIndex(std::int32_t id) override;
  void SetTabIndex(std::int32_t id, int index, HostError& error) override;
  RECT TabRectangle(std::int32_t id) override;
  std::string ErrorSource() const override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static constexpr UINT_PTR kTitleHotTimer = 1;  // 25 ms while a title-bar button is hot
  static constexpr UINT_PTR kSlideInTimer = 2;   // 1000 ms while the panel is slid out

  static ControlTrap Trap(const char* procedure) {
    return ControlTrap("VsTabArea", procedure, true);
  }
  template <class Operation>
  static void Capture(HostError& error, Operation&& operation) {
    try {
      operation();
    } catch (const CError& e) {
      error = {e.Number(), e.Source(), e.Description()};
    }
  }

  // Tabs and panels.
  TabRecord* Find(std::int32_t id, const char* owner);
  HWND PanelOf(std::int32_t id) const;
  void RemoveAt(int index);
  std::vector<bool> EnabledFlags() const;
  bool SelectedCanClose() const;
  void RaiseTabEvent(int index, const std::function<void(cTab&)>& raise);
  void HidePanels();
  void SizePanels();

  // Layout and drawing.
  void RecomputeTabHeight();
  void Redraw();
  void DrawStrip(HDC dc);
  void DrawStripButton(HDC dc, const Rect& r, StripButton which, bool enabled);
  void DrawTabIcon(HDC dc, const TabRecord& tab, long x, long y);
  SIZE IconSize() const;
  bool HasImages() const { return imageList_ != nullptr || imageControl_ != nullptr; }

  // The strip's mouse (tab_area_mouse.cpp).
  void OnPress(int button, long x, long y);
  void OnMove(long x, long y, WPARAM keys);
  void OnRelease(int button, long x, long y);
  void OnDoubleClick(long x, long y);
  void OnBuilderPress(int button, long x, long y);
  // Asks TabClose and closes the selected tab; false when there was none or
  // the handler cancelled.
  bool CloseSelected();
  void ShowTip(const std::string& text);

  // Pinnable mode (tab_area_pin.cpp).
  bool Collapsible() const;
  DockEdge Edge() const;
  Rect BoundsInParent() const;
  void MoveTo(const Rect& bounds);
  void LayOut();
  void Collapse();
  void SlideOut();
  void SlideIn();
  void TogglePin();
  void CloseFromTitleBar();
  void DrawTitleBar(HDC dc, const Rect& area);
  void DrawTitleButton(HDC dc, const Rect& r, TitleButton which, HICON icon);
  void DrawCollapsedStrip(HDC dc, const Rect& client);
  bool OnPinnableMove(long x, long y, WPARAM keys);
  bool OnPinnablePress(int button, long x, long y);
  bool OnPinnableRelease(long x, long y);
  void OnTitleHotTimer();
  void OnSlideInTimer();
  void LoadIcons();

  const bool builderCopy_;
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
  FontSpec font_;
  FontSpec selectedFont_;
  std::uint32_t backColour_ = kColourButtonFace;
  std::uint32_t foreColour_ = kColourWindowText;
  HIMAGELIST imageList_ = nullptr;
  IImageListControl* imageControl_ = nullptr;  // only when it draws the icons itself
  SIZE iconSize_{};
  HWND tipWindow_ = nullptr;
  std::string tip_;

  // Pinnable mode. The title bar and the collapsed cells are as last drawn.
  bool pinnable_ = false;
  bool pinned_ = true;
  bool shown_ = true;
  std::int32_t unpinnedWidth_ = 192;
  bool resizing_ = false;  // the control is moving itself; WM_SIZE leaves it be
  bool sliding_ = false;
  TitleBarGeometry title_;
  bool titleShown_ = false;
  TitleButton titleHot_ = TitleButton::kNone;
  TitleButton titlePressed_ = TitleButton::kNone;
  std::vector<Rect> cells_;
  OwnedIcon pinnedIcon_;
  OwnedIcon unpinnedIcon_;
  OwnedIcon closeIcon_;
};

}  // namespace mw::controls
