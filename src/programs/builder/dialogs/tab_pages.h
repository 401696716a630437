// The tab strip of a tabbed dialog: the builder's own tab area placed over a
// hidden frame of the template, one child dialog per tab as the tab's panel.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "programs/controls/qv_controls.h"
#include "programs/win/dialog_base.h"

namespace mw::builder {

class TabPages : public controls::IControlSite {
 public:
  // Creates the tab area over `frameId` of `dialog`; false when it could not.
  bool Create(HWND dialog, int frameId);
  // Adds a tab with key and caption and makes `page` (created here as a child
  // dialog) its panel.
  void Add(const std::string& key, const std::string& caption, win::DialogBase& page);
  // Selects the tab of key; `selected` runs for it.
  void Select(const std::string& key);
  std::string SelectedKey() const;
  controls::IVsTabArea* Area() const { return area_; }

  // A tab was chosen (by the user or by Select); the area has shown its panel.
  std::function<void(const std::string& key)> selected;

  void TabSelected(controls::IVsTabArea& area, controls::cTab* tab) override;

 private:
  struct Tab {
    std::string key;
    std::int32_t id;
    HWND panel;
  };
  controls::IVsTabArea* area_ = nullptr;
  std::vector<Tab> tabs_;
};

}  // namespace mw::builder
