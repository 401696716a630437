#include "programs/win/dialog_base.h"

#include "core/common/trap.h"

namespace mw::win {

DialogBase::~DialogBase() {
  // A modeless or child dialog outlived by nothing of ours goes with its object.
  if (window_ && !modal_) {
    ::SetWindowLongPtrW(window_, DWLP_USER, 0);
    HWND window = window_;
    window_ = nullptr;
    ::DestroyWindow(window);
  }
}

INT_PTR DialogBase::ShowModal(HWND owner) {
  modal_ = true;
  return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), owner,
                           &DialogBase::Procedure, reinterpret_cast<LPARAM>(this));
}

HWND DialogBase::CreateChild(HWND parent) {
  modal_ = false;
  return ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent,
                              &DialogBase::Procedure, reinterpret_cast<LPARAM>(this));
}

HWND DialogBase::CreateModeless(HWND owner) { return CreateChild(owner); }

std::wstring DialogBase::ItemText(int id) const {
  HWND item = Item(id);
  const int length = ::GetWindowTextLengthW(item);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(item, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

bool DialogBase::OnCommand(int id, int /*code*/, HWND /*control*/) {
  switch (id) {
    case IDOK:
      OnOK();
      return true;
    case IDCANCEL:
      OnCancel();
      return true;
    default:
      return false;
  }
}

bool DialogBase::OnNotify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }

INT_PTR DialogBase::OnMessage(UINT /*message*/, WPARAM, LPARAM) { return FALSE; }

void DialogBase::End(INT_PTR result) {
  if (!window_) return;
  if (modal_) {
    ::EndDialog(window_, result);
  } else {
    ::DestroyWindow(window_);
  }
}

INT_PTR DialogBase::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInit() ? TRUE : FALSE;
    case WM_COMMAND:
      return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE
                                                                                        : FALSE;
    case WM_NOTIFY: {
      LRESULT result = 0;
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
  if (!self) return FALSE;

  INT_PTR result = FALSE;
  try {
    result = self->Dispatch(message, wParam, lParam);
  } catch (...) {
    ProcedureTrap trap(self->owner_, "DialogProc");
    trap.LogCurrentException(0);
    result = FALSE;
  }
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, DWLP_USER, 0);
    self->window_ = nullptr;
    ProcedureTrap(self->owner_, "OnDestroyed").Step([self] { self->OnDestroyed(); });
  }
  return result;
}

}  // namespace mw::win
