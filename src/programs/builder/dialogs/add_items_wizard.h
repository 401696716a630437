// The Add Items wizard (FWizAddTask, "Add Items"): page 1 chooses what to
// add, page 2 is the details page of that choice; "&Finish" checks the input,
// hides the wizard and hands it to the main window through IWizardEvents
// before the modal display returns.
#pragma once

#include <memory>
#include <string>

#include "core/dialogs/wizard_events.h"
#include "core/model/patch_set.h"
#include "programs/builder/dialogs/item_pages.h"

namespace mw::builder {

class AddItemsWizard : public win::PlacedDialog {
 public:
  // selectedPath: the folder of the tree's selected node ({app} when none).
  AddItemsWizard(const CPatchSet& set, std::string selectedPath, IWizardEvents& events,
                 const DialogServices& services);
  ~AddItemsWizard() override;

  // 1 (type choice) or 2 (details).
  int CurrentPage() const { return page_; }
  // True once an event has been raised.
  bool Finished() const { return finished_; }

  // For hosts and tests: the pages (valid while the window exists).
  ChooseTypePage& TypePage() { return typePage_; }
  DetailsPage& Page(ItemPageKind kind);

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void Next();
  void Finish();
  void Back();
  void ShowPage(ItemPageKind kind);

  const CPatchSet& set_;
  std::string selectedPath_;
  IWizardEvents& events_;
  const DialogServices& services_;
  int page_ = 1;
  ItemPageKind shownKind_ = ItemPageKind::None;
  bool finished_ = false;
  ChooseTypePage typePage_;
  UpdateFilePage updatePage_;
  AddFilePage addPage_;
  RemoveFilePage removePage_;
  SyncFoldersPage folderPage_;
  LabelFont brandFont_;
  LabelFont titleFont_;
  HBRUSH headerBrush_ = nullptr;
};

// Opens the wizard modally over owner and returns when it is closed; true
// when a page finished (its event has been handled by then).
bool RunAddItemsWizard(HWND owner, const CPatchSet& set, const std::string& selectedPath,
                       IWizardEvents& events, const DialogServices& services);

}  // namespace mw::builder
