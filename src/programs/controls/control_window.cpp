#include "programs/controls/control_window.h"

#include <cstring>

#include "core/controls/library_error_report.h"
#include "programs/controls/gdi.h"

namespace mw::controls {

namespace {

HINSTANCE g_module = nullptr;

const ControlClassEntry kClasses[] = {
    {"QvSupportCtls.Splitter", &CreateSplitterWindow, false},
    {"QvSupportCtls.ctlPanel", &CreatePanelWindow, false},
    {"QvSupportCtls.ctlBorder", &CreateBorderWindow, false},
    {"QvSupportCtls.VsTabArea", &CreateTabAreaWindow, false},
    {"QvSupportCtls.QvLinkEx", &CreateLinkWindow, false},
    {"QvSupportCtls.ctlUpDown", &CreateUpDownWindow, false},
    {"QvSupportCtls.ctlLogo", &CreateLogoWindow, false},
    {"QvPatchManager.VsTabArea", &CreateBuilderTabAreaWindow, true},
    {"QvPatchManager.QvLinkEx", &CreateLinkWindow, true},
};

const ControlClassEntry* EntryFor(HWND window) {
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  for (const ControlClassEntry& entry : kClasses) {
    if (::lstrcmpiA(entry.progId, name) == 0) return &entry;
  }
  return nullptr;
}

}  // namespace

HINSTANCE ControlsModule() { return g_module; }

LRESULT CALLBACK ControlWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ControlWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const auto* creation = static_cast<const ControlCreation*>(create->lpCreateParams);
    const ControlClassEntry* entry = EntryFor(window);
    if (!entry) return FALSE;
    try {
      self = entry->factory(window, creation ? creation->site : nullptr);
    } catch (...) {
      return FALSE;
    }
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (!self) return ::DefWindowProcA(window, message, wParam, lParam);
  LRESULT result = 0;
  try {
    result = self->OnMessage(message, wParam, lParam);
  } catch (...) {
    ControlTrap trap(self->Control().ClassName(), "WindowProc");
    trap.ReportFailure(DescribeException(std::current_exception()));
    result = ::DefWindowProcA(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    delete self;
  }
  return result;
}

ControlWindow* ControlWindow::FromWindow(HWND window) {
  if (!window || !EntryFor(window)) return nullptr;
  return reinterpret_cast<ControlWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT ControlWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(window_, message, wParam, lParam);
}

void ControlWindow::NotifyChanged(const char* name) {
  if (site_) site_->PropertyChanged(Control(), name);
}

void ControlWindow::RaiseResize() {
  if (site_) site_->Resize(Control());
}

SIZE ControlWindow::ClientPixels() const {
  RECT r{};
  ::GetClientRect(window_, &r);
  return {r.right - r.left, r.bottom - r.top};
}

long ControlWindow::PixelsToTwips(long pixels, bool horizontal) {
  return horizontal ? PixelsToTwipsX(pixels) : PixelsToTwipsY(pixels);
}

namespace {

void RegisterClasses(HINSTANCE module, bool builderCopies) {
  g_module = module;
  // The tab area's tool tips.
  INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&common);
  for (const ControlClassEntry& entry : kClasses) {
    if (entry.builderCopy != builderCopies) continue;
    WNDCLASSEXA wc{};
    if (::GetClassInfoExA(module, entry.progId, &wc)) continue;
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ControlWindowProcedure;
    wc.hInstance = module;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = entry.progId;
    ::RegisterClassExA(&wc);
  }
}

}  // namespace

void RegisterControlWindowClasses(HINSTANCE module) { RegisterClasses(module, false); }

void RegisterBuilderControlClasses(HINSTANCE module) {
  UseBuilderErrorRouting();
  RegisterClasses(module, true);
}

void UnregisterControlWindowClasses(HINSTANCE module) {
  for (const ControlClassEntry& entry : kClasses) {
    if (!entry.builderCopy) ::UnregisterClassA(entry.progId, module);
  }
}

IControl* CreateControl(HINSTANCE module, const char* progId, HWND parent, int x, int y, int cx,
                        int cy, int id, IControlSite* site, IPropertyStore* store) {
  const ControlClassEntry* known = nullptr;
  for (const ControlClassEntry& entry : kClasses) {
    if (::lstrcmpiA(entry.progId, progId) == 0) known = &entry;
  }
  if (!known) return nullptr;
  // A module makes the builder's copies only once it has asked for them.
  WNDCLASSEXA registered{};
  if (known->builderCopy && !::GetClassInfoExA(module, progId, &registered)) return nullptr;
  if (!known->builderCopy) RegisterControlWindowClasses(module);
  ControlCreation creation{site};
  HWND window = ::CreateWindowExA(0, progId, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, cx,
                                  cy, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  module, &creation);
  ControlWindow* self = ControlWindow::FromWindow(window);
  if (!self) return nullptr;
  IControl& control = self->Control();
  if (store) {
    control.Load(*store);
  } else {
    control.InitNew();
  }
  return &control;
}

}  // namespace mw::controls
