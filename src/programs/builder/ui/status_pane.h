// CtlStatus: the status pane at the bottom of the main window, a list of
// lines that the build engine and the folder comparison write to. Lines are
// never removed except by clearing the whole pane.
#pragma once

#include <windows.h>

#include <string>

#include "programs/win/window_base.h"

namespace mw::builder {

class StatusPane : public win::WindowBase {
 public:
  StatusPane() : WindowBase("CtlStatus") {}

  // A child of `parent` with the control id `id`; false when it failed.
  bool Create(HWND parent, int id);

  // Adds a line and scrolls so that it is the top visible line as far as
  // the list allows.
  void AddLine(const std::string& text);
  // Appends to the last line (a first line when there is none).
  void AddText(const std::string& text);
  void Clear();
  // The operation that wrote to the pane has ended.
  void Done() {}

  int LineCount() const;
  std::string Line(int index) const;
  HWND List() const { return list_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceList();
  void ScrollToLast();

  HWND list_ = nullptr;
  HFONT font_ = nullptr;
};

}  // namespace mw::builder
