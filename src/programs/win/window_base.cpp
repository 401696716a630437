#include "programs/win/window_base.h"

#include "core/common/trap.h"

namespace mw::win {

namespace {

// The object lives in the window's own extra bytes, which every class
// registered here reserves. A window property would do as well on Windows,
// but under Wine each property read is a round trip to the window server:
// with one per message it made a tree of thousands of items take seconds.
constexpr int kObjectSlot = 0;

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
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = &WindowBase::Procedure;
  windowClass.cbWndExtra = sizeof(LONG_PTR);
  windowClass.hInstance = module;
  windowClass.hIcon = icon;
  windowClass.hIconSm = icon;
  windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = className;
  return ::RegisterClassExW(&windowClass) != 0;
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

LRESULT CALLBACK WindowBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, kObjectSlot, reinterpret_cast<LONG_PTR>(self));
  }
  // This procedure serves only windows of our classes, so the slot is there.
  auto* self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(window, kObjectSlot));
  if (!self) return ::DefWindowProcW(window, message, wParam, lParam);

  LRESULT result = 0;
  try {
    result = self->OnMessage(message, wParam, lParam);
  } catch (...) {
    ProcedureTrap trap(self->owner_, "WindowProc");
    trap.LogCurrentException(0);
    result = ::DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, kObjectSlot, 0);
    self->window_ = nullptr;
    ProcedureTrap(self->owner_, "OnDestroyed").Step([self] { self->OnDestroyed(); });
  }
  return result;
}

}  // namespace mw::win
