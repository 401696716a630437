// The Patch Set Properties dialog (FPatchProperties, "Patch Set
// Properties"): two tabs, "General Information" and "Other Settings". The
// patch set changes only when "&OK" succeeds.
#pragma once

#include "core/dialogs/properties_rules.h"
#include "programs/builder/dialogs/dialog_resources.h"
#include "programs/builder/dialogs/dialog_services.h"
#include "programs/builder/dialogs/dialog_support.h"
#include "programs/builder/dialogs/tab_pages.h"

namespace mw::builder {

// A page of a tabbed dialog: a child dialog that passes its changes, focus
// selection and Enter/Esc to the dialog that hosts it.
class TabPage : public win::DialogBase {
 public:
  TabPage(const char* owner, int templateId) : DialogBase(owner, templateId) {}
  std::function<void(int id, int code, HWND control)> command;

 protected:
  bool OnCommand(int id, int code, HWND control) override;
};

class PropertiesDialog : public win::PlacedDialog {
 public:
  PropertiesDialog(CPatchSet& set, const DialogServices& services);
  // 1 after a confirmed OK, else 0 (GetOption's result).
  int Result() const { return result_; }
  TabPages& Tabs() { return tabs_; }
  HWND GeneralPage() const { return general_.Window(); }
  HWND OtherPage() const { return other_.Window(); }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void PageCommand(int id, int code, HWND control);
  PropertiesFields ReadFields() const;
  void UpdateOk();
  void ChangeDescription();
  void ChangeOutputFolder();
  // The further old versions' names: the list, and the box that renames its selected row.
  void ShowFurtherNames(int selected);
  void FurtherNameSelected();
  void FurtherNameTyped();

  CPatchSet& set_;
  const DialogServices& services_;
  TabPage general_;
  TabPage other_;
  TabPages tabs_;
  LinkLabels links_;
  std::vector<std::string> furtherNames_;
  bool loading_ = true;
  int result_ = 0;
};

// GetOption: shows the dialog for the open patch set; 1 when the user
// confirmed and the set was updated, 0 when cancelled.
int RunPropertiesDialog(HWND owner, CPatchSet& set, const DialogServices& services);

}  // namespace mw::builder
