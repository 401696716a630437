#include "programs/win/window_base.h"

#include "core/common/trap.h"

namespace mw::win {

namespace {

// Marks our windows, so that FromWindow never reads another class's user data.
const wchar_t kObjectProperty[] = L"mw.WindowBase";

}  // namespace

WindowBase::~WindowBase() {
  // An owner that releases the object before the window unbinds it first: a
  // late message then reaches DefWindowProc instead of freed memory.
  if (window_) {
    ::RemovePropW(window_, kObjectProperty);
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    HWND window = window_;
    window_ = nullptr;
    ::DestroyWindow(window);
  }
}

WindowBase* WindowBase::FromWindow(HWND window) {
  if (!window || !::GetPropW(window, kObjectProperty)) return nullptr;
  return reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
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
    ::SetPropW(window, kObjectProperty, reinterpret_cast<HANDLE>(1));
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  WindowBase* self = FromWindow(window);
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
    ::RemovePropW(window, kObjectProperty);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    ProcedureTrap(self->owner_, "OnDestroyed").Step([self] { self->OnDestroyed(); });
  }
  return result;
}

}  // namespace mw::win
