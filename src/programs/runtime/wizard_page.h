// The common part of the wizard's pages: each page is a dialog of its own
// (layouts in wizard.rc) with a bold heading, whose class handles the
// property-sheet notifications it cares about.
#pragma once

#include <windows.h>

#include <prsht.h>

#include "programs/runtime/update_session.h"

namespace mw::runtime {

class WizardPage {
 public:
  WizardPage(UpdateSession& session, int templateId) : session_(session), templateId_(templateId) {}
  virtual ~WizardPage() = default;
  WizardPage(const WizardPage&) = delete;
  WizardPage& operator=(const WizardPage&) = delete;

  HPROPSHEETPAGE Create();
  // Pages without anything to show for this patcher are left out.
  virtual bool Applies() const { return true; }

 protected:
  virtual void OnInit() {}
  // Returns the buttons to enable (PSWIZB_...).
  virtual DWORD OnSetActive() { return PSWIZB_BACK | PSWIZB_NEXT; }
  // A string of its own for the Next button on this page; 0 for the usual "Next >".
  virtual unsigned NextButtonTextId() const { return 0; }
  // False keeps the user on the page.
  virtual bool OnNext() { return true; }
  // True lets the wizard close; by default the user is asked first.
  virtual bool OnQueryCancel();
  virtual void OnCommand(WORD /*id*/, WORD /*code*/) {}
  virtual INT_PTR OnMessage(UINT /*message*/, WPARAM, LPARAM) { return FALSE; }

  HWND Window() const { return window_; }
  HWND Sheet() const { return GetParent(window_); }
  HWND Item(int id) const { return GetDlgItem(window_, id); }
  void SetItemText(int id, const std::wstring& text) { SetDlgItemTextW(window_, id, text.c_str()); }
  void SetHeading(const std::wstring& text);
  UpdateSession& Session() { return session_; }
  const UpdateSession& Session() const { return session_; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleNotify(const NMHDR& header);
  void SetButtonTexts();

  UpdateSession& session_;
  int templateId_;
  HWND window_ = nullptr;
  HFONT headingFont_ = nullptr;
};

}  // namespace mw::runtime
