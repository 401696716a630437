// The Options dialog (FOptions, "Configure Mendwell 2001"): four tabs of the
// builder's preferences. The settings are written only by "&OK"; "C&lear the
// MRU List" acts at once.
#pragma once

#include "core/dialogs/options_rules.h"
#include "programs/builder/dialogs/properties_dialog.h"

namespace mw::builder {

class OptionsDialog : public win::PlacedDialog {
 public:
  // recentFiles may be null (no list to adjust).
  OptionsDialog(IRecentFilesTarget* recentFiles, const DialogServices& services);
  TabPages& Tabs() { return tabs_; }
  HWND PageWindow(const std::string& key) const;

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnOK() override;

 private:
  void PageCommand(int id, int code, HWND control);

  IRecentFilesTarget* recentFiles_;
  const DialogServices& services_;
  TabPage general_;
  TabPage persistence_;
  TabPage mru_;
  TabPage errors_;
  TabPages tabs_;
  LabelFont bold_;
};

// Shows the dialog modally; true when OK stored the settings.
bool RunOptionsDialog(HWND owner, IRecentFilesTarget* recentFiles, const DialogServices& services);

}  // namespace mw::builder
