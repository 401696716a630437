/*
 * Implements a modal question box: Init stores the caption, texts, icon type and button captions,
 * GetChoice shows the box and returns the choice, and OnInit fills the controls from those fields
 * as the dialog opens. OnCommand and WM_CLOSE set choice_ before each close, and each of those
 * closes goes through SavePlacementAndEnd, so the box's position is saved when the settings allow
 * it. Failures in restoring or saving the placement are swallowed, so they never stop the
 * question.
 */
#include "programs/diag/message_box_dialog.h"

#include "programs/diag/diag_resources.h"
#include "programs/win/form_restore_win32.h"
#include "programs/win/text.h"

namespace mw::diag {
namespace {

// The icon of each image type: "Information", "Warning", "Critical", "Question".
LPCWSTR IconOf(std::int32_t type) {
  // These are system icon ids for LoadIconW with a null instance; any type outside 1 to 3 gets the
  // information icon.
  switch (type) {
    case 1:
      return MAKEINTRESOURCEW(32515);  // warning
    case 2:
      return MAKEINTRESOURCEW(32513);  // critical
    case 3:
      return MAKEINTRESOURCEW(32514);  // question
    default:
      return MAKEINTRESOURCEW(32516);  // information
  }
}

}  // namespace

FMsgBox::FMsgBox() : DialogBase("FMsgBox", IDD_MSGBOX) {}

FMsgBox::~FMsgBox() = default;

void FMsgBox::Init(const std::string& caption, const std::string& title, const std::string& text,
                   std::int32_t imageType, const std::string& button1, const std::string& button2,
                   bool showDontAskAgain) {
  Caption = caption;
  Title = title;
  Text = text;
  // An out-of-range type keeps the previous icon, which is 0 (information) in a new box.
  SetImageType(imageType);
  Button1 = button1;
  Button2 = button2;
  ShowDontAskAgain = showDontAskAgain;
}

void FMsgBox::SetImageType(std::int32_t type) {
  if (type >= 0 && type <= 3) imageType_ = type;
}

std::int32_t FMsgBox::GetChoice(HWND owner) {
  // choice_ is reset before showing, so a close that sets nothing still yields 0.
  choice_ = 0;
  ShowModal(owner);
  return choice_;
}

// The box's own failures never stop a question: placement is a nicety.
bool FMsgBox::PlacementKept() const {
  // Placement is kept only with a store, its settings and an "EachWindow" value that defaults to
  // on; any exception counts as off.
  try {
    return placement_ && placement_->AppSettings() &&
           placement_->AppSettings()->GetBoolean("Settings\\Persistence", "EachWindow", true);
  } catch (...) {
    return false;
  }
}

void FMsgBox::SavePlacementAndEnd(int result) {
  if (PlacementKept()) {
    try {
      win::SaveWindowPosition(*placement_, Window(), "FMsgBox");
    } catch (...) {
    }
  }
  End(result);
}

// The saved position is restored before any text is filled in.
bool FMsgBox::OnInit() {
  if (PlacementKept()) {
    try {
      win::RestoreWindowPosition(*placement_, Window(), "FMsgBox");
    } catch (...) {
    }
  }
  SetWindowTextW(Window(), win::Widen(Caption).c_str());
  SetItemText(IDC_MB_TITLE, win::Widen(Title));
  SetItemText(IDC_MB_TEXT, win::Widen(Text));
  SendDlgItemMessageW(Window(), IDC_MB_ICON, STM_SETICON,
                      reinterpret_cast<WPARAM>(LoadIconW(nullptr, IconOf(imageType_))), 0);
  SendDlgItemMessageW(Window(), IDC_MB_TITLE, WM_SETFONT,
                      reinterpret_cast<WPARAM>(boldFont_.Make(Window())), 0);
  SetItemText(IDOK, win::Widen(Button1));
  SetItemText(IDCANCEL, win::Widen(Button2));
  ShowWindow(Item(IDOK), Button1.empty() ? SW_HIDE : SW_SHOW);
  ShowWindow(Item(IDCANCEL), Button2.empty() ? SW_HIDE : SW_SHOW);
  ShowWindow(Item(IDC_MB_DONTASK), ShowDontAskAgain ? SW_SHOW : SW_HIDE);
  // Returning false after SetFocus stops the dialog manager from moving focus elsewhere; with no
  // first button, true leaves its default focus.
  if (!Button1.empty()) {
    SetFocus(Item(IDOK));
    return false;
  }
  return true;
}

bool FMsgBox::OnCommand(int id, int, HWND) {
  if (id == IDOK) {
    choice_ = 0;
    SavePlacementAndEnd(IDOK);
    return true;
  }
  if (id == IDCANCEL) {
    // Esc counts as the second button only while it is shown.
    choice_ = Button2.empty() ? 0 : 1;
    SavePlacementAndEnd(IDCANCEL);
    return true;
  }
  return false;
}

INT_PTR FMsgBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // The title bar's close button counts as the first button.
    choice_ = 0;
    SavePlacementAndEnd(IDOK);
    return TRUE;
  }
  if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == Item(IDC_MB_TEXT)) {
    // The read-only text sits on the dialog's face, as a label would.
    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return DialogBase::OnMessage(message, wParam, lParam);
}

}  // namespace mw::diag
