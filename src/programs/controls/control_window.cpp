/*
 * Links the control library's progIds to window classes. A table pairs each progId with a window
 * class name and a factory. Registering installs MakeControlWindow for each class. CreateControl
 * creates the window by class name, so the window layer calls MakeControlWindow, which finds the
 * entry by class name and builds the object with the host's site taken from the creation
 * parameters. The library's classes are registered on demand, while the builder's two copies only
 * ever come from RegisterBuilderControlClasses.
 */
#include "programs/controls/control_window.h"

#include <cstring>

#include "core/controls/library_error_report.h"
#include "programs/controls/gdi.h"

namespace mw::controls {

namespace {

// Set by every registration and returned by ControlsModule; it is nullptr until the first
// registration.
HINSTANCE g_module = nullptr;

// Seven library classes and two builder copies, with progId and class name the same text in narrow
// and wide form; the builder's QvLinkEx reuses the library's link factory.
const ControlClassEntry kClasses[] = {
    {"QvSupportCtls.Splitter", L"QvSupportCtls.Splitter", &CreateSplitterWindow, false},
    {"QvSupportCtls.ctlPanel", L"QvSupportCtls.ctlPanel", &CreatePanelWindow, false},
    {"QvSupportCtls.ctlBorder", L"QvSupportCtls.ctlBorder", &CreateBorderWindow, false},
    {"QvSupportCtls.VsTabArea", L"QvSupportCtls.VsTabArea", &CreateTabAreaWindow, false},
    {"QvSupportCtls.QvLinkEx", L"QvSupportCtls.QvLinkEx", &CreateLinkWindow, false},
    {"QvSupportCtls.ctlUpDown", L"QvSupportCtls.ctlUpDown", &CreateUpDownWindow, false},
    {"QvSupportCtls.ctlLogo", L"QvSupportCtls.ctlLogo", &CreateLogoWindow, false},
    {"QvPatchManager.VsTabArea", L"QvPatchManager.VsTabArea", &CreateBuilderTabAreaWindow, true},
    {"QvPatchManager.QvLinkEx", L"QvPatchManager.QvLinkEx", &CreateLinkWindow, true},
};

// Class names are compared case-insensitively; a name longer than 63 characters is truncated and
// so never matches.
const ControlClassEntry* EntryFor(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  for (const ControlClassEntry& entry : kClasses) {
    if (::lstrcmpiW(entry.className, name) == 0) return &entry;
  }
  return nullptr;
}

// The window layer's factory for every control class.
win::WindowBase* MakeControlWindow(HWND window, const CREATESTRUCTW& create) {
  const ControlClassEntry* entry = EntryFor(window);
  if (!entry) return nullptr;
  // lpCreateParams is the ControlCreation that CreateControl passes; a window created some other
  // way may pass none, which leaves the site null.
  const auto* creation = static_cast<const ControlCreation*>(create.lpCreateParams);
  return entry->factory(window, creation ? creation->site : nullptr);
}

}  // namespace

HINSTANCE ControlsModule() { return g_module; }

ControlWindow* ControlWindow::FromWindow(HWND window) {
  return dynamic_cast<ControlWindow*>(WindowBase::FromWindow(window));
}

// Reads current_exception, so it must run while the failure that escaped the procedure is being
// handled.
void ControlWindow::OnProcedureFailure(const char* procedure) noexcept {
  ControlTrap trap(Control().ClassName(), procedure);
  trap.ReportFailure(DescribeException(std::current_exception()));
}

void ControlWindow::NotifyChanged(const char* name) {
  if (site_) site_->PropertyChanged(Control(), name);
}

void ControlWindow::RaiseResize() {
  if (site_) site_->Resize(Control());
}

SIZE ControlWindow::ClientPixels() const {
  RECT r{};
  ::GetClientRect(Window(), &r);
  return {r.right - r.left, r.bottom - r.top};
}

long ControlWindow::PixelsToTwips(long pixels, bool horizontal) {
  return horizontal ? PixelsToTwipsX(pixels) : PixelsToTwipsY(pixels);
}

namespace {

// Records the module before registering, so the cursors are created in it.
void RegisterClasses(HINSTANCE module, bool builderCopies) {
  g_module = module;
  // The tab area's tool tips.
  INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&common);
  for (const ControlClassEntry& entry : kClasses) {
    // builderCopies selects one half of the table: false registers the seven library classes, true
    // the two builder copies.
    if (entry.builderCopy != builderCopies) continue;
    win::WindowBase::RegisterOwnedWindowClass(module, entry.className, &MakeControlWindow);
  }
}

}  // namespace

void RegisterControlWindowClasses(HINSTANCE module) { RegisterClasses(module, false); }

void RegisterBuilderControlClasses(HINSTANCE module) {
  // Routing is switched before the builder's classes exist, so their failure reports go to its
  // error log.
  UseBuilderErrorRouting();
  RegisterClasses(module, true);
}

void UnregisterControlWindowClasses(HINSTANCE module) {
  for (const ControlClassEntry& entry : kClasses) {
    // Only the library's classes are unregistered; the builder's copies stay registered.
    if (!entry.builderCopy) ::UnregisterClassW(entry.className, module);
  }
}

IControl* CreateControl(HINSTANCE module, const char* progId, HWND parent, int x, int y, int cx,
                        int cy, int id, IControlSite* site, IPropertyStore* store) {
  const ControlClassEntry* known = nullptr;
  for (const ControlClassEntry& entry : kClasses) {
    // The match ignores case and scans the whole table without stopping; since every progId in the
    // table differs, at most one entry matches.
    if (::lstrcmpiA(entry.progId, progId) == 0) known = &entry;
  }
  if (!known) return nullptr;
  // A module makes the builder's copies only once it has asked for them.
  WNDCLASSEXW registered{};
  // A builder copy must already be registered in this module, because it is never registered here.
  if (known->builderCopy && !::GetClassInfoExW(module, known->className, &registered)) {
    return nullptr;
  }
  // Library classes are registered on every call, which relies on registration being idempotent
  // per module.
  if (!known->builderCopy) RegisterControlWindowClasses(module);
  ControlCreation creation{site};
  HWND window = ::CreateWindowExW(
      0, known->className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, cx, cy, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, &creation);
  // When the new window has no ControlWindow object, nullptr is returned.
  ControlWindow* self = ControlWindow::FromWindow(window);
  if (!self) return nullptr;
  IControl& control = self->Control();
  // A property store loads saved state; without one the control starts new.
  if (store) {
    control.Load(*store);
  } else {
    control.InitNew();
  }
  return &control;
}

}  // namespace mw::controls
