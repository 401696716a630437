// The Edit Patch Item dialog (FEditItem): the details page of the item's
// kind, filled from the item; "&OK" checks the values and writes them back
// into the item. The caller re-keys the item in the tree and the set.
#pragma once

#include <memory>

#include "core/model/patch_set.h"
#include "programs/builder/dialogs/item_pages.h"

namespace mw::builder {

class EditItemDialog : public win::PlacedDialog {
 public:
  EditItemDialog(const CPatchSet& set, CPatchItem& item, const DialogServices& services);

  bool Confirmed() const { return confirmed_; }
  // The page shown (valid while the window exists).
  DetailsPage& Page() { return *page_; }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  const CPatchSet& set_;
  CPatchItem& item_;
  const DialogServices& services_;
  std::int16_t action_;
  std::unique_ptr<DetailsPage> page_;
  bool confirmed_ = false;
};

// EditPatchItem: shows the dialog modally for item (nothing when it is
// null); true when the user confirmed a valid change, which is then in the
// item already.
bool RunEditItemDialog(HWND owner, const CPatchSet& set, CPatchItem* item,
                       const DialogServices& services);

}  // namespace mw::builder
