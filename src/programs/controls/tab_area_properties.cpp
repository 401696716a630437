// The tab area's properties, its storage in the host's store, and the
// operations of its tab collection and tab handles.
#include <algorithm>

#include "programs/controls/tab_area_window.h"

namespace mw::controls {

namespace {

std::uint32_t ReadColour(IPropertyStore& s, const char* name, std::uint32_t d) {
  // Colours are stored as signed 32-bit values, and the casts in both directions keep the bit
  // pattern, so any colour round-trips.
  return static_cast<std::uint32_t>(
      ReadProperty<std::int32_t>(s, name, static_cast<std::int32_t>(d)));
}
void WriteColour(IPropertyStore& s, const char* name, std::uint32_t v, std::uint32_t d) {
  WriteProperty<std::int32_t>(s, name, static_cast<std::int32_t>(v), static_cast<std::int32_t>(d));
}

}  // namespace

TabAreaWindow::TabAreaWindow(HWND window, IControlSite* site, bool builderCopy)
    : ControlWindow(window),
      builderCopy_(builderCopy),
      tabs_(CurrentControlErrorRouting().programName + ".VsTabArea") {
  // tabs_ is named with the same program name joined with .VsTabArea that ErrorSource returns.
  // Both fonts start from the site's ambient font; with no site they keep their member defaults.
  site_ = site;
  if (site_) font_ = selectedFont_ = site_->AmbientFont();
}

TabAreaWindow::~TabAreaWindow() = default;

void TabAreaWindow::InitNew() {
  ControlTrap trap = Trap("UserControl_InitProperties");
  // A new control starts with bottom tabs, no scrolling and no close button. Load instead defaults
  // AllowScroll and ShowCloseButton to true, so a new control and a loaded one that lacks these
  // properties differ.
  trap.Step([&] {
    tabAlign_ = TabAlignBottom;
    allowScroll_ = false;
    showCloseButton_ = false;
  });
  // The icons and the tab height must be ready before the first redraw uses them.
  trap.Step([&] { LoadIcons(); });
  trap.Step([&] { RecomputeTabHeight(); });
  trap.Step([&] { Redraw(); });
}

void TabAreaWindow::Load(IPropertyStore& s) {
  ControlTrap trap = Trap("UserControl_ReadProperties");
  const FontSpec ambient = site_ ? site_->AmbientFont() : FontSpec{};
  trap.Step([&] {
    tabAlign_ =
        static_cast<EMDITabAlign>(ReadProperty<std::int32_t>(s, "TabAlign", TabAlignBottom));
  });
  trap.Step([&] { allowScroll_ = ReadProperty(s, "AllowScroll", true); });
  trap.Step([&] { showCloseButton_ = ReadProperty(s, "ShowCloseButton", true); });
  trap.Step([&] { showTabs_ = ReadProperty(s, "ShowTabs", true); });
  // The fonts default to the ambient font, so a form that never set them follows the host's font.
  trap.Step([&] { font_ = ReadProperty(s, "Font", ambient); });
  trap.Step([&] { selectedFont_ = ReadProperty(s, "SelectedFont", ambient); });
  trap.Step([&] { backColour_ = ReadColour(s, "BackColor", kColourButtonFace); });
  trap.Step([&] { foreColour_ = ReadColour(s, "ForeColor", kColourWindowText); });
  // A builder copy neither reads nor writes the pin properties. It keeps the member defaults and
  // never collapses, since Collapsible requires !builderCopy_.
  if (!builderCopy_) {
    trap.Step([&] { pinnable_ = ReadProperty(s, "Pinnable", false); });
    trap.Step([&] { pinned_ = ReadProperty(s, "Pinned", true); });
    trap.Step([&] { unpinnedWidth_ = ReadProperty<std::int32_t>(s, "UnpinnedWidth", 192); });
  }
  // Order matters here: icons first, then the tab height from the fonts just read, then LayOut,
  // which may collapse an unpinned control.
  trap.Step([&] { LoadIcons(); });
  trap.Step([&] { RecomputeTabHeight(); });
  trap.Step([&] { LayOut(); });
}

void TabAreaWindow::Save(IPropertyStore& s) {
  ControlTrap trap = Trap("UserControl_WriteProperties");
  const FontSpec ambient = site_ ? site_->AmbientFont() : FontSpec{};
  // Each property is written with the same default that Load reads it with, so stored and loaded
  // values stay symmetric; for example, UnpinnedWidth uses 192 in both.
  trap.Step([&] { WriteProperty<std::int32_t>(s, "TabAlign", tabAlign_, TabAlignBottom); });
  trap.Step([&] { WriteProperty(s, "AllowScroll", allowScroll_, true); });
  trap.Step([&] { WriteProperty(s, "ShowCloseButton", showCloseButton_, true); });
  trap.Step([&] { WriteProperty(s, "ShowTabs", showTabs_, true); });
  trap.Step([&] { WriteProperty(s, "Font", font_, ambient); });
  trap.Step([&] { WriteProperty(s, "SelectedFont", selectedFont_, ambient); });
  trap.Step([&] { WriteColour(s, "BackColor", backColour_, kColourButtonFace); });
  trap.Step([&] { WriteColour(s, "ForeColor", foreColour_, kColourWindowText); });
  if (!builderCopy_) {
    trap.Step([&] { WriteProperty(s, "Pinnable", pinnable_, false); });
    trap.Step([&] { WriteProperty(s, "Pinned", pinned_, true); });
    trap.Step([&] { WriteProperty<std::int32_t>(s, "UnpinnedWidth", unpinnedWidth_, 192); });
  }
}

void TabAreaWindow::SetPinnable(bool v) {
  if (builderCopy_) return;
  // This only redraws. A newly pinnable, unpinned control collapses at its next LayOut or WM_SIZE.
  pinnable_ = v;
  NotifyChanged("Pinnable");
  Redraw();
}

void TabAreaWindow::SetPinned(bool v) {
  if (builderCopy_) return;
  // Unlike TogglePin, this only stores the flag and lays out. The window is not slid out to
  // unpinnedWidth_, and the site's Pinned or UnPinned is not called.
  pinned_ = v;
  NotifyChanged("Pinned");
  if (pinnable_) LayOut();
}

void TabAreaWindow::SetBackColor(std::uint32_t v) {
  if (v != backColour_) {
    backColour_ = v;
    Redraw();
  }
  // The change is announced even when the value is unchanged; only the redraw is skipped.
  NotifyChanged("BackColor");
}

void TabAreaWindow::SetForeColor(std::uint32_t v) {
  foreColour_ = v;
  NotifyChanged("ForeColor");
}

void TabAreaWindow::SetFont(const FontSpec& v) {
  font_ = v;
  // The tab height depends on both fonts, so it is recomputed first, which may lay out again and
  // raise a resize.
  RecomputeTabHeight();
  Redraw();
  NotifyChanged("Font");
}

void TabAreaWindow::SetSelectedFont(const FontSpec& v) {
  selectedFont_ = v;
  RecomputeTabHeight();
  Redraw();
  NotifyChanged("SelectedFont");
}

void TabAreaWindow::ScrollLeft() {
  // offset_ is the horizontal scroll in pixels that is subtracted from each tab's strip rectangle
  // when it is drawn and reported.
  offset_ = ScrollLeftOffset(geometry_.tabs, ClientPixels().cx, offset_);
  Redraw();
}

void TabAreaWindow::ScrollRight() {
  offset_ = ScrollRightOffset(geometry_.tabs, ClientPixels().cx, allowScroll_, offset_);
  Redraw();
}

void TabAreaWindow::SetShowTabs(bool v) {
  showTabs_ = v;
  Redraw();
  SizePanels();
  NotifyChanged("ShowTabs");
}

void TabAreaWindow::SetShowCloseButton(bool v) {
  showCloseButton_ = v;
  Redraw();
  SizePanels();
  NotifyChanged("ShowCloseButton");
}

void TabAreaWindow::SetAllowScroll(bool v) {
  allowScroll_ = v;
  // Turning scrolling off puts the first tab back at the strip's start.
  if (!v) offset_ = 0;
  Redraw();
  NotifyChanged("AllowScroll");
}

void TabAreaWindow::SetTabAlign(EMDITabAlign v) {
  tabAlign_ = v;
  Redraw();
  SizePanels();
  NotifyChanged("TabAlign");
}

// A handle forgets the previous handle and control. A control is probed by
// drawing its first image nowhere and asked for its handle; it draws the
// icons itself only when it is a genuine image-list control whose image count
// differs from its handle's (the handle then does not hold its images).
void TabAreaWindow::SetImageList(HIMAGELIST handle) {
  // A raw handle clears any image-list control, so DrawTabIcon goes through ImageList_Draw. The
  // icon size stays 0 by 0 when the handle is null or the size query fails.
  Trap("ImageList").Step([&] {
    imageControl_ = nullptr;
    imageList_ = handle;
    iconSize_ = {};
    int cx = 0;
    int cy = 0;
    if (handle && ImageList_GetIconSize(handle, &cx, &cy)) iconSize_ = {cx, cy};
    RecomputeTabHeight();
    // A left- or right-docked control is laid out again even when RecomputeTabHeight found no
    // height change and so skipped its own LayOut.
    if (Edge() == DockEdge::kLeft || Edge() == DockEdge::kRight) LayOut();
    Redraw();
  });
}

void TabAreaWindow::SetImageListControl(IImageListControl* control) {
  ControlTrap trap = Trap("ImageList");
  trap.Step([&] {
    imageControl_ = nullptr;
    imageList_ = nullptr;
    iconSize_ = {};
    if (!control) return;
    control->Draw(1, nullptr, 0, 0, 1);
    HIMAGELIST handle = nullptr;
    // A failed query or a null handle leaves the control with no images at all.
    if (!control->GetImageListHandle(handle) || !handle) return;
    imageList_ = handle;
    if (control->TypeName() == "ImageList" &&
        control->ListImagesCount() != ImageList_GetImageCount(handle)) {
      imageControl_ = control;
      // When the control draws its own images, its image size is used rather than the handle's.
      iconSize_ = {control->ImageWidth(), control->ImageHeight()};
    } else {
      int cx = 0;
      int cy = 0;
      if (ImageList_GetIconSize(handle, &cx, &cy)) iconSize_ = {cx, cy};
    }
  });
  trap.Step([&] {
    RecomputeTabHeight();
    if (Edge() == DockEdge::kLeft || Edge() == DockEdge::kRight) LayOut();
  });
  trap.Step([&] { Redraw(); });
}

std::int32_t TabAreaWindow::TabIdAt(const TabKey& key, HostError& error) const {
  std::int32_t id = -1;
  // If the key lookup raises, id stays -1 and the failure goes into error through Capture.
  Capture(error, [&] { id = tabs_.At(tabs_.IndexOf(key)).id; });
  return id;
}

std::int32_t TabAreaWindow::AddTab(const TabKey& key, const TabKey& keyBefore,
                                   const std::string& caption, std::int32_t iconIndex,
                                   HostError& error) {
  std::int32_t id = -1;
  Capture(error, [&] { id = tabs_.At(tabs_.Add(key, keyBefore, caption, iconIndex)).id; });
  // The redraw happens only when a tab was added; -1 tells the caller that nothing was added.
  if (id >= 0) Redraw();
  return id;
}

void TabAreaWindow::RemoveTab(const TabKey& key, HostError& error) {
  int index = 0;
  // index stays 0 if the lookup raises, and then nothing is removed.
  Capture(error, [&] { index = tabs_.IndexOf(key); });
  if (index > 0) RemoveAt(index);
}

void TabAreaWindow::ClearTabs() {
  // Removal runs from the last tab down, so the indices of the tabs still to be removed do not
  // shift. Each removal hides its panel and redraws.
  for (int i = tabs_.Count(); i >= 1; --i) RemoveAt(i);
}

std::int32_t TabAreaWindow::SelectedTabId() const {
  return tabs_.Selected() >= 1 ? tabs_.At(tabs_.Selected()).id : -1;
}

TabFieldValue TabAreaWindow::TabValue(std::int32_t id, TabField field) {
  TabRecord* tab = Find(id, "cTab");
  // A removed tab's handle reads as an empty string whatever the field, after Find has reported
  // the failure.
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

void TabAreaWindow::SetTabValue(std::int32_t id, TabField field, const TabFieldValue& value) {
  TabRecord* tab = Find(id, "cTab");
  if (!tab) return;
  // The fields that affect drawing break to the redraw; tooltip, item data and tag return without
  // one. A value holding the wrong alternative makes std::get throw bad_variant_access inside the
  // step.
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

HWND TabAreaWindow::TabPanel(std::int32_t id) {
  // A panel whose window has been destroyed reads as null, since PanelOf checks IsWindow.
  return tabs_.IndexOfId(id) > 0 ? PanelOf(id) : nullptr;
}

void TabAreaWindow::SetTabPanel(std::int32_t id, HWND panel) {
  if (!Find(id, "cTab")) return;
  Trap("SetPanel").Step([&] {
    // The old panel is hidden and any earlier pairing for this id is erased, so panels_ holds at
    // most one panel per id.
    if (HWND previous = PanelOf(id)) ::ShowWindow(previous, SW_HIDE);
    ::SetParent(panel, Window());
    panels_.erase(
        std::remove_if(panels_.begin(), panels_.end(), [&](auto& p) { return p.first == id; }),
        panels_.end());
    panels_.emplace_back(id, panel);
    // Only the selected tab's panel is shown and sized to the client area; a panel for any other
    // tab is reparented and kept hidden.
    if (SelectedTabId() == id) {
      SizePanels();
    } else {
      ::ShowWindow(panel, SW_HIDE);
    }
  });
}

bool TabAreaWindow::TabSelectedFlag(std::int32_t id) {
  return Find(id, "cTab") && SelectedTabId() == id;
}

void TabAreaWindow::SelectTab(std::int32_t id) {
  const int index = tabs_.IndexOfId(id);
  // An unknown id or the already selected tab changes nothing. Otherwise the redraw notices the
  // change and raises TabSelected.
  if (index > 0 && index != tabs_.Selected()) {
    tabs_.Select(index);
    Redraw();
  }
}

// Returns 0 for a removed tab, after Find has reported it.
int TabAreaWindow::TabIndex(std::int32_t id) { return Find(id, "cTab") ? tabs_.IndexOfId(id) : 0; }

void TabAreaWindow::SetTabIndex(std::int32_t id, int index, HostError& error) {
  const int from = tabs_.IndexOfId(id);
  // An unknown id raises subscript out of range into error instead of moving anything. The redraw
  // below runs either way.
  Capture(error, [&] {
    if (from == 0) tabs_.Raise(kErrSubscriptOutOfRange);
    tabs_.Move(from, index);
  });
  Redraw();
}

RECT TabAreaWindow::TabRectangle(std::int32_t id) {
  const int index = tabs_.IndexOfId(id);
  // When collapsible, the result is the cell from the last collapsed drawing. Otherwise it is the
  // strip rectangle shifted by the scroll offset; for example, a tab at 120..200 with offset_ 50
  // reports 70..150. An index outside the last layout gives an empty RECT.
  if (Collapsible()) {
    if (index < 1 || static_cast<std::size_t>(index) > cells_.size()) return RECT{};
    const Rect& cell = cells_[static_cast<std::size_t>(index - 1)];
    return RECT{cell.left, cell.top, cell.right, cell.bottom};
  }
  if (index < 1 || static_cast<std::size_t>(index) > geometry_.tabs.size()) return RECT{};
  const Rect& r = geometry_.tabs[static_cast<std::size_t>(index - 1)];
  return RECT{r.left - offset_, r.top, r.right - offset_, r.bottom};
}

std::string TabAreaWindow::ErrorSource() const {
  return CurrentControlErrorRouting().programName + ".VsTabArea";
}

TabRecord* TabAreaWindow::Find(std::int32_t id, const char* owner) {
  const int index = tabs_.IndexOfId(id);
  // owner names the object in the failure report; every call here passes cTab.
  if (index > 0) return &tabs_.At(index);
  // A handle of a removed tab: reported, and the property reads as empty.
  ControlTrap(owner, "Tab", true)
      .ReportFailure({kErrSubscriptOutOfRange, "Subscript out of range"});
  return nullptr;
}

HWND TabAreaWindow::PanelOf(std::int32_t id) const {
  for (const auto& [tabId, panel] : panels_) {
    // Only the first pair with the id is consulted, and a dead window reads as null.
    if (tabId == id) return ::IsWindow(panel) ? panel : nullptr;
  }
  return nullptr;
}

void TabAreaWindow::RemoveAt(int index) {
  // The id and the selection are read before the removal, because tabs_.RemoveAt shifts the
  // indices.
  const std::int32_t id = tabs_.At(index).id;
  const bool wasSelected = index == tabs_.Selected();
  if (HWND panel = PanelOf(id)) ::ShowWindow(panel, SW_HIDE);
  tabs_.RemoveAt(index);
  Redraw();
  // The tab that took the selected one's place keeps its position, so the
  // redraw sees no new selection; its panel is shown all the same.
  if (wasSelected && tabs_.Count() > 0) SizePanels();
}

std::vector<bool> TabAreaWindow::EnabledFlags() const {
  std::vector<bool> enabled;
  for (int i = 1; i <= tabs_.Count(); ++i) enabled.push_back(tabs_.At(i).Enabled);
  return enabled;
}

bool TabAreaWindow::SelectedCanClose() const {
  return tabs_.Selected() >= 1 && tabs_.At(tabs_.Selected()).CanClose;
}

void TabAreaWindow::RaiseTabEvent(int index, const std::function<void(cTab&)>& raise) {
  // Does nothing without a site or with an index outside 1..Count. The cTab carries the tab's id
  // rather than its index.
  if (!site_ || index < 1 || index > tabs_.Count()) return;
  cTab tab(this, Window(), tabs_.At(index).id);
  raise(tab);
}

}  // namespace mw::controls
