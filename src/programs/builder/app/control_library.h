// The control library QvSupportCtls as the builder uses it: loaded from the
// builder's folder, its controls created by programmatic identifier
// ("QvSupportCtls.Splitter", "QvSupportCtls.ctlPanel").
//
// When the library file is missing or cannot be loaded (a damaged
// installation), the builder falls back on its own copies of the controls,
// built from the same sources, so that the window still opens; the failure is
// logged once.
#pragma once

#include <windows.h>

#include <string>

#include "programs/controls/qv_controls.h"

namespace mw::builder {

class ControlLibrary {
 public:
  // Loads the library beside the program (or `path` when given).
  explicit ControlLibrary(const std::string& path = {});
  ControlLibrary(const ControlLibrary&) = delete;
  ControlLibrary& operator=(const ControlLibrary&) = delete;

  // The control, or nullptr for an unknown identifier or a failed creation.
  controls::IControl* Create(const char* progId, HWND parent, int x, int y, int cx, int cy, int id,
                             controls::IControlSite* site);

  // True when the controls come from QvSupportCtls.ocx itself.
  bool FromLibrary() const { return create_ != nullptr; }

 private:
  HMODULE library_ = nullptr;
  controls::QvCreateControlProc create_ = nullptr;
  bool ownClassesRegistered_ = false;
};

}  // namespace mw::builder
