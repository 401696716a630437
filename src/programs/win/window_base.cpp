#include "programs/win/window_base.h"

#include <vector>

#include "programs/win/procedure_failure.h"

namespace mw::win {

namespace {

// The object lives in the window's own extra bytes, which every class
// registered here reserves. A window property would do as well on Windows,
// but under Wine each property read is a round trip to the window server:
// with one per message it made a tree of thousands of items take seconds.
constexpr int kObjectSlot = 0;

// The owned classes' factories, looked up once per window at WM_NCCREATE.
struct OwnedClass {
  HINSTANCE module;
  ATOM atom;
  WindowFactory factory;
};
std::vector<OwnedClass>& OwnedClasses() {
  static std::vector<OwnedClass> classes;
  return classes;
}

WindowFactory FactoryOf(HWND window) {
  const auto module = reinterpret_cast<HINSTANCE>(::GetClassLongPtrW(window, GCLP_HMODULE));
  const auto atom = static_cast<ATOM>(::GetClassWord(window, GCW_ATOM));
  for (const OwnedClass& owned : OwnedClasses()) {
    if (owned.module == module && owned.atom == atom) return owned.factory;
  }
  return nullptr;
}

ATOM Register(HINSTANCE module, const wchar_t* className, WNDPROC procedure, HICON icon,
              HBRUSH background, UINT style) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = sizeof(LONG_PTR);
  windowClass.hInstance = module;
  windowClass.hIcon = icon;
  windowClass.hIconSm = icon;
  windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = className;
  return ::RegisterClassExW(&windowClass);
}

}  // namespace

WindowBase::~WindowBase() {
  // An owner that releases the object before the window unbinds it first: a
  // late message then reaches DefWindowProc instead of freed memory.
  if (window_) {
    ::SetWindowLongPtrW(window_, kObjectSlot, 0);
    HWND window = window_;
    window_ = nullptr;
    ::DestroyWindow(window);
  }
}

WindowBase* WindowBase::FromWindow(HWND window) {
  // Only windows of our classes have the slot.
  if (!window || ::GetClassLongPtrW(window, GCLP_WNDPROC) !=
                     reinterpret_cast<ULONG_PTR>(&WindowBase::Procedure)) {
    return nullptr;
  }
  return reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(window, kObjectSlot));
}

bool WindowBase::RegisterWindowClass(const wchar_t* className, HICON icon, HBRUSH background,
                                     UINT style) {
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(module, className, &existing)) return true;
  return Register(module, className, &WindowBase::Procedure, icon, background, style) != 0;
}

bool WindowBase::RegisterOwnedWindowClass(HINSTANCE module, const wchar_t* className,
                                          WindowFactory factory, HBRUSH background, UINT style) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(module, className, &existing)) return true;
  const ATOM atom = Register(module, className, &WindowBase::Procedure, nullptr, background, style);
  if (!atom) return false;
  std::vector<OwnedClass>& classes = OwnedClasses();
  std::erase_if(classes, [&](const OwnedClass& c) { return c.module == module && c.atom == atom; });
  classes.push_back({module, atom, factory});
  return true;
}

bool WindowBase::Create(const wchar_t* className, const std::wstring& title, DWORD style,
                        DWORD exStyle, int x, int y, int width, int height, HWND parent,
                        HMENU menuOrId) {
  return ::CreateWindowExW(exStyle, className, title.c_str(), style, x, y, width, height, parent,
                           menuOrId, ::GetModuleHandleW(nullptr), this) != nullptr;
}

LRESULT WindowBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return Default(message, wParam, lParam);
}

void WindowBase::OnProcedureFailure(const char* procedure) noexcept {
  ReportProcedureFailure(owner_, procedure);
}

WindowBase* WindowBase::Bind(HWND window, const CREATESTRUCTW& create) {
  WindowBase* self = nullptr;
  if (WindowFactory factory = FactoryOf(window)) {
    try {
      self = factory(window, create);
    } catch (...) {
      ReportProcedureFailure("WindowBase", "WindowProc");
      return nullptr;
    }
    if (self) self->ownedByWindow_ = true;
  } else {
    self = static_cast<WindowBase*>(create.lpCreateParams);
  }
  if (!self) return nullptr;
  self->window_ = window;
  ::SetWindowLongPtrW(window, kObjectSlot, reinterpret_cast<LONG_PTR>(self));
  return self;
}

LRESULT CALLBACK WindowBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE && !Bind(window, *reinterpret_cast<CREATESTRUCTW*>(lParam))) {
    return FALSE;  // no object: no window
  }
  // This procedure serves only windows of our classes, so the slot is there.
  auto* self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(window, kObjectSlot));
  if (!self) return ::DefWindowProcW(window, message, wParam, lParam);

  ++self->depth_;
  LRESULT result = 0;
  try {
    result = self->OnMessage(message, wParam, lParam);
  } catch (...) {
    self->OnProcedureFailure("WindowProc");
    result = ::DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, kObjectSlot, 0);
    self->window_ = nullptr;
    try {
      self->OnDestroyed();
    } catch (...) {
      self->OnProcedureFailure("OnDestroyed");
    }
    self->deletePending_ = self->ownedByWindow_;
  }
  // A window that destroys itself from one of its own handlers gets its
  // WM_NCDESTROY nested inside that handler: the object goes only once the
  // outermost of its messages has returned.
  if (--self->depth_ == 0 && self->deletePending_) delete self;
  return result;
}

}  // namespace mw::win
