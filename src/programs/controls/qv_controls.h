// The controls of QvSupportCtls as a host program sees them.
//
// Each control is a Win32 window whose class name is its programmatic
// identifier ("QvSupportCtls.Splitter", "QvSupportCtls.ctlPanel", ...). A host
// creates one with QvCreateControl (or CreateWindowExA with a ControlCreation
// as lpParam) and reaches its properties through the interface that
// QvControlFromWindow returns; it casts to the interface named by ClassName().
// The control object lives as long as its window.
//
// The host implements IControlSite (its container's part: tags of contained
// controls, ambient user mode, the docking edge, property-changed notices and
// the controls' events) and IPropertyStore (load and save by stored names).
//
// Errors meant for the host (the tab collection's 9, 13 and 457) are thrown
// as CError in the host's own module by the inline wrappers below; every other
// failure goes to the library's error report and the control goes on.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <variant>

#include "core/common/error.h"
#include "core/controls/panel_frame.h"
#include "core/controls/property_store.h"
#include "core/controls/splitter_layout.h"
#include "core/controls/tab_list.h"
#include "core/controls/tab_strip_layout.h"

namespace mw::controls {

class IControl;
class IImageListControl;
class ISplitter;
class IVsTabArea;
class cTab;

class IControlSite {
 public:
  virtual ~IControlSite() = default;
  // The extender's Tag of a control contained in `control`.
  virtual std::string TagOf(IControl& /*control*/, HWND /*child*/) { return {}; }
  // Ambient user mode: false in design mode.
  virtual bool UserMode() { return true; }
  // The extender's docking edge: 0 none, 1 top, 2 bottom, 3 left, 4 right.
  virtual int Align() { return 0; }
  virtual FontSpec AmbientFont() { return {}; }
  virtual void PropertyChanged(IControl& /*control*/, const char* /*name*/) {}

  // Events.
  virtual void Resize(IControl& /*control*/) {}
  virtual void SplitBarMoved(ISplitter& /*splitter*/) {}
  virtual void Click(IControl& /*link*/) {}
  virtual void Change(IControl& /*upDown*/) {}
  // tab: nullptr when no tab is left.
  virtual void TabSelected(IVsTabArea& /*area*/, cTab* /*tab*/) {}
  virtual void TabClose(IVsTabArea& /*area*/, cTab& /*tab*/, bool& /*bCancel*/) {}
  virtual void TabClick(IVsTabArea&, cTab&, int /*iButton*/, int /*Shift*/, float /*x*/,
                        float /*y*/) {}
  virtual void TabBarClick(IVsTabArea&, int /*iButton*/, int /*Shift*/, float /*x*/, float /*y*/) {}
  virtual void TabDoubleClick(IVsTabArea&, cTab&) {}
  virtual void Pinned(IVsTabArea&) {}
  virtual void UnPinned(IVsTabArea&) {}
};

class IControl {
 public:
  virtual HWND hwnd() const = 0;
  // "Splitter", "ctlPanel", "ctlBorder", "VsTabArea", "QvLinkEx", "ctlUpDown", "ctlLogo".
  virtual const char* ClassName() const = 0;
  // Placed new on a form: the initial values of a new control.
  virtual void InitNew() = 0;
  // Loaded from / saved to the host's store.
  virtual void Load(IPropertyStore& store) = 0;
  virtual void Save(IPropertyStore& store) = 0;
  virtual void SetSite(IControlSite* site) = 0;

 protected:
  ~IControl() = default;
};

class ISplitter : public IControl {
 public:
  virtual void SizeControls() = 0;
  virtual void Refresh() = 0;
  virtual SplitterProperties Properties() const = 0;
  virtual void SetBackColor(std::uint32_t value) = 0;
  virtual void SetEnabled(bool value) = 0;
  virtual void SetStyle(vbuSplitterStyle value) = 0;
  virtual void SetMinHorizontalSize(std::int16_t value) = 0;
  virtual void SetMinVerticalSize(std::int16_t value) = 0;
  virtual void SetSplitterHeight(std::int16_t value) = 0;
  virtual void SetSplitterWidth(std::int16_t value) = 0;
  virtual void SetSplitterTop(std::int16_t value) = 0;
  virtual void SetSplitterLeft(std::int16_t value) = 0;
  virtual void SetSplitterOrientation(vbuSplitterOrientation value) = 0;
  virtual void SetMinTopSplit(std::int16_t value) = 0;
  virtual void SetMinBottomSplit(std::int16_t value) = 0;
  virtual void SetOppositeSplitSizeLock(bool value) = 0;

 protected:
  ~ISplitter() = default;
};

class IPanel : public IControl {
 public:
  virtual std::int16_t BorderType() const = 0;
  virtual void SetBorderType(std::int16_t value) = 0;
  virtual std::uint32_t BackColor() const = 0;
  virtual void SetBackColor(std::uint32_t value) = 0;
  virtual dbpnBackStyles BackStyle() const = 0;
  virtual void SetBackStyle(dbpnBackStyles value) = 0;
  virtual void Refresh() = 0;

 protected:
  ~IPanel() = default;
};

class IBorder : public IControl {
 public:
  virtual std::int32_t BorderType() const = 0;
  virtual void SetBorderType(const std::int32_t& value) = 0;
  virtual std::int32_t BorderSide() const = 0;
  virtual void SetBorderSide(const std::int32_t& value) = 0;

 protected:
  ~IBorder() = default;
};

class ILinkEx : public IControl {
 public:
  virtual std::uint32_t BackColor() const = 0;
  virtual void SetBackColor(std::uint32_t value) = 0;
  virtual std::uint32_t ForeColor() const = 0;
  virtual void SetForeColor(std::uint32_t value) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool value) = 0;
  virtual FontSpec Font() const = 0;
  virtual void SetFont(const FontSpec& value) = 0;
  virtual std::int16_t BackStyle() const = 0;
  virtual void SetBackStyle(std::int16_t value) = 0;
  virtual std::int16_t BorderStyle() const = 0;
  virtual void SetBorderStyle(std::int16_t value) = 0;
  virtual void Refresh() = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& value) = 0;
  virtual std::uint32_t SelectedColor() const = 0;
  virtual void SetSelectedColor(std::uint32_t value) = 0;
  virtual std::uint32_t DefaultColor() const = 0;
  virtual void SetDefaultColor(std::uint32_t value) = 0;
  // The host passes an access-key press (its character code).
  virtual void AccessKeyPress(int characterCode) = 0;
  // What the caption shows now, for hosts and tests.
  virtual std::uint32_t CaptionColour() const = 0;
  virtual bool CaptionUnderlined() const = 0;

 protected:
  ~ILinkEx() = default;
};

class IUpDown : public IControl {
 public:
  virtual std::int32_t Value() const = 0;
  virtual void SetValue(std::int32_t value) = 0;
  virtual std::int32_t MinValue() const = 0;
  virtual void SetMinValue(std::int32_t value) = 0;
  virtual std::int32_t MaxValue() const = 0;
  virtual void SetMaxValue(std::int32_t value) = 0;
  virtual std::int32_t Step() const = 0;
  virtual void SetStep(std::int32_t value) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool value) = 0;

 protected:
  ~IUpDown() = default;
};

// An image-list control of the host's form, implemented by the host. Its
// members answer false when they fail; nothing is thrown across the library.
class IImageListControl {
 public:
  // The object's type name; "ImageList" for a genuine image-list control.
  virtual std::string TypeName() const = 0;
  // The operating-system image list it holds.
  virtual bool GetImageListHandle(HIMAGELIST& handle) = 0;
  // The number of its images (numbered from 1) and their size in pixels.
  virtual int ListImagesCount() = 0;
  virtual int ImageWidth() = 0;
  virtual int ImageHeight() = 0;
  // Draws image `number` (from 1) into dc with its top left corner at
  // (xTwips, yTwips); style 0 normal, 1 transparent, 2 selected, 3 focus.
  // dc may be nullptr (a probe that draws nothing).
  virtual bool Draw(int number, HDC dc, long xTwips, long yTwips, int style) = 0;

 protected:
  ~IImageListControl() = default;
};

// An error for the host, carried across the library's boundary as data and
// thrown on the host's side (see ThrowIfFailed).
struct HostError {
  std::int32_t number = 0;
  std::string source;
  std::string description;
};
inline void ThrowIfFailed(const HostError& error) {
  if (error.number != 0) throw CError(error.number, error.source, error.description);
}

// One tab's fields, read and written together by the handles below.
enum class TabField { Caption, ToolTipText, IconIndex, Key, ItemData, Tag, CanClose, Enabled };
using TabFieldValue = std::variant<std::string, std::int32_t, bool>;

class IVsTabArea : public IControl {
 public:
  virtual bool Pinned() const = 0;
  virtual void SetPinned(bool value) = 0;
  virtual bool Pinnable() const = 0;
  virtual void SetPinnable(bool value) = 0;
  virtual bool Shown() const = 0;
  virtual void SetShown(bool value) = 0;
  virtual RECT ClientRectangle() const = 0;
  // The image list, as a handle or as the host's image-list control (which
  // must outlive its use by the control or be replaced first).
  virtual void SetImageList(HIMAGELIST handle) = 0;
  virtual void SetImageListControl(IImageListControl* control) = 0;
  virtual std::uint32_t BackColor() const = 0;
  virtual void SetBackColor(std::uint32_t value) = 0;
  virtual std::uint32_t ForeColor() const = 0;
  virtual void SetForeColor(std::uint32_t value) = 0;
  virtual FontSpec Font() const = 0;
  virtual void SetFont(const FontSpec& value) = 0;
  virtual FontSpec SelectedFont() const = 0;
  virtual void SetSelectedFont(const FontSpec& value) = 0;
  virtual void ScrollLeft() = 0;
  virtual void ScrollRight() = 0;
  virtual bool ShowTabs() const = 0;
  virtual void SetShowTabs(bool value) = 0;
  virtual bool ShowCloseButton() const = 0;
  virtual void SetShowCloseButton(bool value) = 0;
  virtual bool AllowScroll() const = 0;
  virtual void SetAllowScroll(bool value) = 0;
  virtual std::int32_t UnpinnedWidth() const = 0;
  virtual void SetUnpinnedWidth(std::int32_t value) = 0;
  virtual EMDITabAlign TabAlign() const = 0;
  virtual void SetTabAlign(EMDITabAlign value) = 0;
  virtual long ScrollOffset() const = 0;

  // The collection's and the tabs' operations, by tab identifier. Those with
  // a HostError leave it set instead of throwing.
  virtual int TabCount() const = 0;
  virtual std::int32_t TabIdAt(const TabKey& key, HostError& error) const = 0;
  virtual std::int32_t AddTab(const TabKey& key, const TabKey& keyBefore,
                              const std::string& caption, std::int32_t iconIndex,
                              HostError& error) = 0;
  virtual void RemoveTab(const TabKey& key, HostError& error) = 0;
  virtual void ClearTabs() = 0;
  virtual std::int32_t SelectedTabId() const = 0;  // -1 when none
  virtual TabFieldValue TabValue(std::int32_t id, TabField field) = 0;
  virtual void SetTabValue(std::int32_t id, TabField field, const TabFieldValue& value) = 0;
  virtual HWND TabPanel(std::int32_t id) = 0;
  virtual void SetTabPanel(std::int32_t id, HWND panel) = 0;
  virtual bool TabSelectedFlag(std::int32_t id) = 0;
  virtual void SelectTab(std::int32_t id) = 0;
  virtual int TabIndex(std::int32_t id) = 0;
  virtual void SetTabIndex(std::int32_t id, int index, HostError& error) = 0;
  // Where a tab lies in the strip as last drawn, in client pixels (scrolling
  // applied), or its cell in the collapsed strip while collapsed; empty for
  // an unknown tab.
  virtual RECT TabRectangle(std::int32_t id) = 0;
  // The source of errors raised for the host ("<program>.VsTabArea").
  virtual std::string ErrorSource() const = 0;

 protected:
  ~IVsTabArea() = default;
};

// A tab as handed to the host: the control, its window and the tab's
// identifier. It reaches the control only while the window exists.
class cTab {
 public:
  cTab(IVsTabArea* area, HWND window, std::int32_t id) : area_(area), window_(window), id_(id) {}

  std::string Caption() const { return Text(TabField::Caption); }
  void SetCaption(const std::string& v) { Set(TabField::Caption, v); }
  std::string ToolTipText() const { return Text(TabField::ToolTipText); }
  void SetToolTipText(const std::string& v) { Set(TabField::ToolTipText, v); }
  std::int32_t IconIndex() const { return Number(TabField::IconIndex); }
  void SetIconIndex(std::int32_t v) { Set(TabField::IconIndex, v); }
  std::string Key() const { return Text(TabField::Key); }
  std::int32_t ItemData() const { return Number(TabField::ItemData); }
  void SetItemData(std::int32_t v) { Set(TabField::ItemData, v); }
  std::string Tag() const { return Text(TabField::Tag); }
  void SetTag(const std::string& v) { Set(TabField::Tag, v); }
  bool CanClose() const { return Flag(TabField::CanClose); }
  void SetCanClose(bool v) { Set(TabField::CanClose, v); }
  bool Enabled() const { return Flag(TabField::Enabled); }
  void SetEnabled(bool v) { Set(TabField::Enabled, v); }
  HWND Panel() const { return Area()->TabPanel(id_); }
  void SetPanel(HWND panel) { Area()->SetTabPanel(id_, panel); }
  bool Selected() const { return Area()->TabSelectedFlag(id_); }
  void SetSelected(bool) { Area()->SelectTab(id_); }
  int Index() const { return Area()->TabIndex(id_); }
  void SetIndex(int index) {
    HostError error;
    Area()->SetTabIndex(id_, index, error);
    ThrowIfFailed(error);
  }
  std::int32_t Id() const { return id_; }

 private:
  IVsTabArea* Area() const {
    if (!::IsWindow(window_))
      throw CError(kErrSubscriptOutOfRange, ProgramName() + ".VsTabArea", "Subscript out of range");
    return area_;
  }
  std::string Text(TabField f) const {
    TabFieldValue v = Area()->TabValue(id_, f);
    const std::string* text = std::get_if<std::string>(&v);
    return text ? *text : std::string();
  }
  std::int32_t Number(TabField f) const {
    TabFieldValue v = Area()->TabValue(id_, f);
    const std::int32_t* number = std::get_if<std::int32_t>(&v);
    return number ? *number : 0;
  }
  bool Flag(TabField f) const {
    TabFieldValue v = Area()->TabValue(id_, f);
    const bool* flag = std::get_if<bool>(&v);
    return flag ? *flag : false;
  }
  void Set(TabField f, const TabFieldValue& v) { Area()->SetTabValue(id_, f, v); }

  IVsTabArea* area_;
  HWND window_;
  std::int32_t id_;
};

// The tabs of a tab area. Without its window it does nothing (Count 0).
class cTabCollection {
 public:
  explicit cTabCollection(IVsTabArea* area) : area_(area), window_(area->hwnd()) {}

  int Count() const { return Alive() ? area_->TabCount() : 0; }
  cTab Item(const TabKey& key) const {
    HostError error;
    const std::int32_t id = Alive() ? area_->TabIdAt(key, error) : -1;
    ThrowIfFailed(error);
    return cTab(area_, window_, id);
  }
  void Remove(const TabKey& key) {
    if (!Alive()) return;
    HostError error;
    area_->RemoveTab(key, error);
    ThrowIfFailed(error);
  }
  cTab Add(const TabKey& key = {}, const TabKey& keyBefore = {}, const std::string& caption = {},
           std::int32_t iconIndex = -1) {
    HostError error;
    const std::int32_t id = Alive() ? area_->AddTab(key, keyBefore, caption, iconIndex, error) : -1;
    ThrowIfFailed(error);
    return cTab(area_, window_, id);
  }
  void Clear() {
    if (Alive()) area_->ClearTabs();
  }

 private:
  bool Alive() const { return ::IsWindow(window_) != FALSE; }
  IVsTabArea* area_;
  HWND window_;
};

// What CreateWindowExA takes as lpParam for a control window (optional).
struct ControlCreation {
  IControlSite* site = nullptr;
};

// The library's exports, by name (GetProcAddress) or linked directly.
extern "C" {
// Creates a control by programmatic identifier as a child of parent, at
// (x, y) with the size cx by cy pixels; store nullptr places it new, else it
// is loaded from the store. nullptr for an unknown identifier.
typedef IControl* (*QvCreateControlProc)(const char* progId, HWND parent, int x, int y, int cx,
                                         int cy, int id, IControlSite* site, IPropertyStore* store);
// The control of a control window, or nullptr.
typedef IControl* (*QvControlFromWindowProc)(HWND window);
}

}  // namespace mw::controls
