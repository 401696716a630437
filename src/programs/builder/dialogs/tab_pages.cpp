/*
 * Places the builder's tab-area control over a frame control of a dialog and makes one child
 * dialog the panel of each tab. Create has to succeed first: it sets area_, and until then Add and
 * Select do nothing and SelectedKey returns "". Add records each tab's key, the area's id for it
 * and its panel in tabs_. Select and TabSelected then map between keys and ids through that list
 * and hand the key to the `selected` callback.
 */
#include "programs/builder/dialogs/tab_pages.h"

#include "programs/controls/control_window.h"

namespace mw::builder {

// The frame's rectangle comes in screen coordinates; mapping its two corners turns it into the
// dialog's client coordinates, where the area is placed.
bool TabPages::Create(HWND dialog, int frameId) {
  RECT frame{};
  ::GetWindowRect(::GetDlgItem(dialog, frameId), &frame);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 2);
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  controls::RegisterBuilderControlClasses(module);
  // The area gets the child id frameId + 1000 and this object as its site.
  controls::IControl* control =
      controls::CreateControl(module, "QvPatchManager.VsTabArea", dialog, frame.left, frame.top,
                              frame.right - frame.left, frame.bottom - frame.top, frameId + 1000,
                              this, nullptr);
  // The class name is checked before the static_cast; on a mismatch area_ stays null and every
  // later call does nothing.
  if (!control || std::string(control->ClassName()) != "VsTabArea") return false;
  area_ = static_cast<controls::IVsTabArea*>(control);
  // Tab and the mnemonics reach the controls of the pages inside it.
  HWND window = area_->hwnd();
  ::SetWindowLongPtrW(window, GWL_EXSTYLE,
                      ::GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
  return true;
}

void TabPages::Add(const std::string& key, const std::string& caption, win::DialogBase& page) {
  if (!area_) return;
  controls::HostError error;
  const std::int32_t id = area_->AddTab(key, {}, caption, -1, error);
  // When the area reports an error, no page window is made and no entry is recorded.
  if (error.number != 0) return;
  HWND panel = page.CreateChild(area_->hwnd());
  area_->SetTabPanel(id, panel);
  tabs_.push_back({key, id, panel});
}

void TabPages::Select(const std::string& key) {
  if (!area_) return;
  for (const Tab& tab : tabs_) {
    if (tab.key != key) continue;
    area_->SelectTab(tab.id);
    ::UpdateWindow(area_->hwnd());
    // The area reports a selection when it draws it; a hidden dialog draws
    // nothing, so the panel is shown here as well.
    for (const Tab& other : tabs_) ::ShowWindow(other.panel, other.id == tab.id ? SW_SHOW : SW_HIDE);
    if (selected) selected(key);
  }
}

std::string TabPages::SelectedKey() const {
  if (!area_) return {};
  const std::int32_t id = area_->SelectedTabId();
  for (const Tab& tab : tabs_) {
    if (tab.id == id) return tab.key;
  }
  return {};
}

// Only tabs that were added through Add are matched; for any other id, `selected` is not called.
void TabPages::TabSelected(controls::IVsTabArea& /*area*/, controls::cTab* tab) {
  if (!tab || !selected) return;
  for (const Tab& each : tabs_) {
    if (each.id == tab->Id()) selected(each.key);
  }
}

}  // namespace mw::builder
