/*
 * Implements the base's dialog procedure: it binds the object from WM_INITDIALOG's lParam, routes
 * each message through Dispatch to the virtual handlers and keeps exceptions inside. At
 * WM_NCDESTROY it unbinds the object. Without MW_WIN_PAGES_ONLY it also ends modal dialogs and
 * destroys modeless or child ones.
 */
#include "programs/win/dialog_base.h"

#include "programs/win/procedure_failure.h"

namespace mw::win {

#ifndef MW_WIN_PAGES_ONLY
DialogBase::~DialogBase() {
  // A modeless or child dialog outlived by nothing of ours goes with its object.
  if (window_ && !modal_) {
    ::SetWindowLongPtrW(window_, DWLP_USER, 0);
    HWND window = window_;
    window_ = nullptr;
    ::DestroyWindow(window);
  }
}
#endif

bool DialogBase::OnCommand(int id, int /*code*/, HWND /*control*/) {
#ifndef MW_WIN_PAGES_ONLY
  switch (id) {
    case IDOK:
      OnOK();
      return true;
    case IDCANCEL:
      OnCancel();
      return true;
    default:
      break;
  }
#else
  (void)id;
#endif
  return false;
}

bool DialogBase::OnNotify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }

INT_PTR DialogBase::OnMessage(UINT /*message*/, WPARAM, LPARAM) { return FALSE; }

#ifndef MW_WIN_PAGES_ONLY
void DialogBase::End(INT_PTR result) {
  if (!window_) return;
  if (modal_) {
    ::EndDialog(window_, result);
  } else {
    ::DestroyWindow(window_);
  }
}
#endif

INT_PTR DialogBase::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInit() ? TRUE : FALSE;
    case WM_COMMAND:
      return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE
                                                                                       : FALSE;
    case WM_NOTIFY: {
      LRESULT result = 0;
      // An unhandled notification returns FALSE for the default processing. A handled one's result
      // must go through DWLP_MSGRESULT, because the procedure's return value only says whether it
      // was handled.
      if (!OnNotify(*reinterpret_cast<NMHDR*>(lParam), result)) return FALSE;
      ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
      return TRUE;
    }
    default:
      return OnMessage(message, wParam, lParam);
  }
}

INT_PTR CALLBACK DialogBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<DialogBase*>(lParam);
    self->window_ = window;
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
  }
  auto* self = reinterpret_cast<DialogBase*>(::GetWindowLongPtrW(window, DWLP_USER));
  // Messages before WM_INITDIALOG, and any after WM_NCDESTROY cleared the slot, find no object and
  // get the default handling.
  if (!self) return FALSE;

  INT_PTR result = FALSE;
  try {
    result = self->Dispatch(message, wParam, lParam);
  } catch (...) {
    ReportProcedureFailure(self->owner_, "DialogProc");
    result = FALSE;
  }
  // Unbinding after the dispatch lets the handlers still see WM_NCDESTROY with Window() set;
  // OnDestroyed then runs with Window() already null.
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, DWLP_USER, 0);
    self->window_ = nullptr;
#ifndef MW_WIN_PAGES_ONLY
    try {
      self->OnDestroyed();
    } catch (...) {
      ReportProcedureFailure(self->owner_, "OnDestroyed");
    }
#endif
  }
  return result;
}

}  // namespace mw::win
