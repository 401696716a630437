// FMsgBox: the program's own two-button question box, with an icon, a bold
// title, a scrolling text and an optional "Don't ask again" check box.
#pragma once

#include <cstdint>
#include <string>

#include "core/app/form_restore.h"
#include "programs/win/dialog_base.h"
#include "programs/win/gdi.h"

namespace mw::diag {

class FMsgBox : public win::DialogBase {
 public:
  FMsgBox();
  ~FMsgBox() override;

  // Sets every part at once; a button with an empty caption is hidden.
  void Init(const std::string& caption, const std::string& title, const std::string& text,
            std::int32_t imageType, const std::string& button1, const std::string& button2,
            bool showDontAskAgain);
  // Shows the box modally: 0 for the first button (also when the box is
  // closed another way), 1 for the second.
  std::int32_t GetChoice(HWND owner);
  // The box opens where it was last closed and is remembered when it closes,
  // unless the store's settings say "EachWindow" is off. The store must
  // outlive the box.
  void KeepPlacement(CFormRestore* placement) { placement_ = placement; }

  // The parts, readable and writable before the box is shown.
  std::string Title, Text, Button1, Button2;
  bool ShowDontAskAgain = false;
  std::int32_t ImageType() const { return imageType_; }
  // Values outside 0..3 leave the icon as it is.
  void SetImageType(std::int32_t type);
  std::string Caption;

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool PlacementKept() const;
  void SavePlacementAndEnd(int result);

  CFormRestore* placement_ = nullptr;
  std::int32_t imageType_ = 0;
  std::int32_t choice_ = 0;
  win::DialogFont boldFont_;
};

}  // namespace mw::diag
