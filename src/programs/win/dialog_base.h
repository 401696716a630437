// The thin base of every dialog: modal dialogs, modeless ones, the child
// dialogs that serve as wizard pages, tab pages and detail panes, and the
// property pages of the Update Wizard (property_page.h). Only where `this`
// comes from differs; the layout is a DIALOGEX template in an .rc file.
//
// The base binds the object at WM_INITDIALOG and keeps it in DWLP_USER,
// dispatches to the handlers below, keeps exceptions inside the dialog
// procedure (to the program's sink, procedure_failure.h, under the owner's
// name; the message then counts as not handled) and unbinds at WM_NCDESTROY.
// The creator owns the object.
//
// The patcher runtime builds it with MW_WIN_PAGES_ONLY: its dialogs are all
// property pages, which the sheet shows and ends, so the parts for dialogs
// that show and end themselves are left out of its size-built copy.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "programs/win/text.h"

namespace mw::win {

class DialogBase {
 public:
#ifndef MW_WIN_PAGES_ONLY
  virtual ~DialogBase();
#else
  virtual ~DialogBase() = default;  // the sheet destroys the pages' windows
#endif
  DialogBase(const DialogBase&) = delete;
  DialogBase& operator=(const DialogBase&) = delete;

#ifndef MW_WIN_PAGES_ONLY
  // Shows the dialog modally; the value given to End (IDOK, IDCANCEL, ...),
  // or -1 when the template could not be loaded. (dialog_show.cpp)
  INT_PTR ShowModal(HWND owner);
  // Creates the dialog as a child of `parent` (DS_CONTROL templates: pages,
  // panes) or as a modeless window owned by `owner`; nullptr on failure.
  HWND CreateChild(HWND parent);
  HWND CreateModeless(HWND owner);
#endif

  HWND Window() const { return window_; }
  HWND Item(int id) const { return ::GetDlgItem(window_, id); }
  std::wstring ItemText(int id) const { return WindowText(Item(id)); }
  void SetItemText(int id, const std::wstring& text) const {
    ::SetDlgItemTextW(window_, id, text.c_str());
  }
  bool IsChecked(int id) const { return ::IsDlgButtonChecked(window_, id) == BST_CHECKED; }
  void SetChecked(int id, bool checked) const {
    ::CheckDlgButton(window_, id, checked ? BST_CHECKED : BST_UNCHECKED);
  }
  void EnableItem(int id, bool enabled) const { ::EnableWindow(Item(id), enabled); }

 protected:
  // owner: e.g. "FEditItem" (a string literal); templateId: the DIALOGEX id
  // in this program's resources.
  DialogBase(const char* owner, int templateId) : owner_(owner), templateId_(templateId) {}

  // WM_INITDIALOG. True lets the system set the focus to the first control;
  // return false after setting the focus yourself.
  virtual bool OnInit() { return true; }
  // WM_COMMAND; true when handled. The default sends IDOK to OnOK and
  // IDCANCEL (also Esc and the close box) to OnCancel.
  virtual bool OnCommand(int id, int code, HWND control);
  // WM_NOTIFY; true when handled, with the message's result in `result`.
  virtual bool OnNotify(NMHDR& header, LRESULT& result);
  // Any other message; FALSE when not handled (as a dialog procedure).
  virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
#ifndef MW_WIN_PAGES_ONLY
  // After the window is gone: Window() is already null.
  virtual void OnDestroyed() {}

  virtual void OnOK() { End(IDOK); }
  virtual void OnCancel() { End(IDCANCEL); }

  // Ends a modal dialog with `result`, or destroys a modeless or child one.
  void End(INT_PTR result);
#endif
  const char* Owner() const { return owner_; }

 protected:
  // The dialog procedure; WM_INITDIALOG's lParam is the object.
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  int TemplateId() const { return templateId_; }

 private:
  INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  const char* owner_;
  int templateId_;
  HWND window_ = nullptr;
#ifndef MW_WIN_PAGES_ONLY
  bool modal_ = false;
#endif
};

}  // namespace mw::win
