/*
 * Edits one existing patch item in place. The constructor picks the details page from the item's
 * action, OnInit fills that page from the item inside a trap and then ties the page's changes to
 * the OK button, and OnOK checks names and values before WriteBackItem stores them and sets
 * confirmed_. Cancel and failed checks leave the item untouched.
 */
#include "programs/builder/dialogs/edit_item_dialog.h"

#include "core/common/trap.h"
#include "programs/builder/dialogs/dialog_resources.h"
#include "programs/controls/control_window.h"
#include "programs/win/text.h"

namespace mw::builder {

EditItemDialog::EditItemDialog(const CPatchSet& set, CPatchItem& item,
                               const DialogServices& services)
    : PlacedDialog("FEditItem", IDD_EDIT_ITEM, services.placement),
      set_(set),
      item_(item),
      services_(services),
      action_(item.PatchAction) {
  // Every kind other than Add and Remove gets the update page, including Folder and None.
  switch (PageKindOfAction(action_)) {
    case ItemPageKind::Add:
      page_ = std::make_unique<AddFilePage>(services);
      break;
    case ItemPageKind::Remove:
      page_ = std::make_unique<RemoveFilePage>(services);
      break;
    default:
      page_ = std::make_unique<UpdateFilePage>(services);
      break;
  }
}

bool EditItemDialog::OnInit() {
  ProcedureTrap trap(Owner(), "EditPatchItem");
  RestorePlacement();
  ::SetWindowTextW(Window(), win::Widen(EditItemCaption(action_)).c_str());
  page_->CreateChild(Window());
  PlaceOverFrame(page_->Window(), Window(), IDC_DLG_FRAME);
  ::ShowWindow(page_->Window(), SW_SHOW);
  // Name and source are set quietly, and only then is ReevaluateKeepName called. This lets the
  // page judge whether the stored name still follows its source file without renaming the item
  // while it loads.
  trap.Step([&] {
    switch (PageKindOfAction(action_)) {
      case ItemPageKind::Add: {
        auto& page = static_cast<AddFilePage&>(*page_);
        page.SetTargetNameQuietly(item_.Name);
        page.SetNewFile(item_.NewFileName);
        page.SetPath(item_.Path);
        page.SetRegisterServer(item_.RegisterServer);
        page.SetForce(item_.Force);
        page.ReevaluateKeepName();
        break;
      }
      case ItemPageKind::Remove:
        page_->SetTargetName(item_.Name);
        page_->SetPath(item_.Path);
        page_->SetRegisterServer(item_.RegisterServer);
        break;
      default: {
        auto& page = static_cast<UpdateFilePage&>(*page_);
        page.SetTargetNameQuietly(item_.Name);
        page.SetNewFile(item_.NewFileName);
        page.SetOldFile(item_.OldFilename);
        page.SetPath(item_.Path);
        page.SetRegisterServer(item_.RegisterServer);
        page.ReevaluateKeepName();
        // An old file the item does not name yet for a version stays to be chosen.
        std::vector<std::optional<std::string>> further(item_.ExtraOldFilenames.begin(),
                                                        item_.ExtraOldFilenames.end());
        page.SetFurtherOldFiles(set_.ExtraOldVersionNames, std::move(further));
        break;
      }
    }
  });
  // Attached only after filling, so the values loaded above do not trigger it. OK is then set once
  // from the filled state.
  page_->changed = [this] { EnableItem(IDOK, page_->CanFinish()); };
  EnableItem(IDOK, page_->CanFinish());
  ::SetFocus(page_->Window());
  return false;
}

void EditItemDialog::OnOK() {
  ProcedureTrap trap(Owner(), "cmdOK_Click");
  DialogPrompt prompt(services_, Window());
  if (!page_->CheckExactNames(prompt.Get())) return;
  // Read once, so the check and the write-back use the same values.
  const ItemPageValues values = page_->Values();
  bool ok = false;
  trap.Step([&] { ok = CheckEditItem(item_, values, set_, prompt.Get()); });
  if (!ok) {
    ::SetFocus(page_->Window());
    return;
  }
  trap.Step([&] { WriteBackItem(item_, values, page_->RegisterServer(), page_->Force()); });
  // Set only after the write-back step, so Confirmed() stays false when the dialog is cancelled or
  // a check fails.
  confirmed_ = true;
  Close(IDOK);
}

void EditItemDialog::OnCancel() {
  confirmed_ = false;
  Close(IDCANCEL);
}

bool EditItemDialog::OnCommand(int id, int code, HWND control) {
  if (id == IDC_DLG_HELP) {
    ShowHelpTopic(services_, EditItemHelpTopic(PageKindOfAction(action_)));
    return true;
  }
  return DialogBase::OnCommand(id, code, control);
}

bool RunEditItemDialog(HWND owner, const CPatchSet& set, CPatchItem* item,
                       const DialogServices& services) {
  // A null item returns false without creating the dialog.
  if (!item) return false;
  controls::RegisterBuilderControlClasses(::GetModuleHandleW(nullptr));
  EditItemDialog dialog(set, *item, services);
  dialog.ShowModal(owner);
  return dialog.Confirmed();
}

}  // namespace mw::builder
