/*
 * Puts a static procedure in front of a window's own, with a heap Hook in the window's user data
 * that links the window to its object and to the procedure it replaced. Messages go to the
 * object's OnMessage and fall through to the original procedure unless handled, or when the object
 * has left. Detach restores the original only while ours is still the window's procedure;
 * otherwise it leaves the hook without an object, forwarding messages until WM_NCDESTROY deletes
 * it.
 */
#include "programs/win/subclass_base.h"

#include "programs/win/procedure_failure.h"

namespace mw::win {

// What the window's user data points to. It outlives an object detached
// while another procedure sits in front of ours (ours cannot leave the chain
// then): it passes the messages on until WM_NCDESTROY frees it.
struct SubclassBase::Hook {
  SubclassBase* object;
  WNDPROC original;
};

SubclassBase::~SubclassBase() { Detach(); }

bool SubclassBase::Attach(HWND window) {
  Detach();
  // Nonzero user data means something else already uses the slot, and writing the hook there would
  // overwrite it.
  if (!window || !::IsWindow(window) || ::GetWindowLongPtrW(window, GWLP_USERDATA) != 0) {
    return false;
  }
  auto* hook = new Hook{this, nullptr};
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hook));
  hook->original = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
  if (!hook->original) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete hook;
    return false;
  }
  window_ = window;
  hook_ = hook;
  return true;
}

void SubclassBase::Detach() {
  if (!hook_) return;
  // The original can be put back only while our procedure is still the outermost one; restoring it
  // otherwise would cut out a procedure installed after ours.
  if (::IsWindow(window_) &&
      ::GetWindowLongPtrW(window_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Procedure)) {
    ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook_->original));
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    delete hook_;
  } else {
    hook_->object = nullptr;
  }
  hook_ = nullptr;
  window_ = nullptr;
}

void SubclassBase::OnProcedureFailure() noexcept { ReportProcedureFailure(owner_, procedure_); }

LRESULT SubclassBase::CallOriginal(UINT message, WPARAM wParam, LPARAM lParam) {
  return hook_ ? ::CallWindowProcW(hook_->original, window_, message, wParam, lParam) : 0;
}

LRESULT CALLBACK SubclassBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* hook = reinterpret_cast<Hook*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!hook) return ::DefWindowProcW(window, message, wParam, lParam);
  // Both are read before WM_NCDESTROY deletes the hook.
  const WNDPROC original = hook->original;
  SubclassBase* self = hook->object;
  if (message == WM_NCDESTROY) {
    // The window's own procedure gets it last, with our traces gone.
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete hook;
    if (self) {
      self->hook_ = nullptr;
      self->window_ = nullptr;
      try {
        self->OnDetached();
      } catch (...) {
        self->OnProcedureFailure();
      }
    }
    return ::CallWindowProcW(original, window, message, wParam, lParam);
  }
  if (!self) return ::CallWindowProcW(original, window, message, wParam, lParam);
  bool handled = false;
  LRESULT result = 0;
  try {
    result = self->OnMessage(message, wParam, lParam, handled);
  } catch (...) {
    self->OnProcedureFailure();
    handled = false;
  }
  return handled ? result : ::CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace mw::win
