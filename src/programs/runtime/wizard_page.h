// The common part of the wizard's pages: each page is a property page of the
// window layer (layouts in wizard.rc) with a bold heading, whose class
// handles the property-sheet notifications it cares about.
#pragma once

#include <windows.h>

#include <prsht.h>

#include <string>

#include "programs/runtime/update_session.h"
#include "programs/win/gdi.h"
#include "programs/win/property_page.h"

namespace mw::runtime {

class WizardPage : public win::PropertyPage {
 public:
  WizardPage(UpdateSession& session, int templateId)
      : PropertyPage("WizardPage", templateId), session_(session) {}

  HPROPSHEETPAGE Create();
  // Pages without anything to show for this patcher are left out.
  virtual bool Applies() const { return true; }

 protected:
  // Returns the buttons to enable (PSWIZB_...).
  virtual DWORD OnSetActive() { return PSWIZB_BACK | PSWIZB_NEXT; }
  // A string of its own for the Next button on this page; 0 for the usual "Next >".
  virtual unsigned NextButtonTextId() const { return 0; }
  // False keeps the user on the page.
  virtual bool OnNext() { return true; }
  // True lets the wizard close; by default the user is asked first.
  virtual bool OnQueryCancel();

  bool OnNotify(NMHDR& header, LRESULT& result) override;

  void SetHeading(const std::wstring& text);
  UpdateSession& Session() { return session_; }
  const UpdateSession& Session() const { return session_; }

 private:
  void SetButtonTexts();

  UpdateSession& session_;
  win::DialogFont headingFont_;
};

}  // namespace mw::runtime
