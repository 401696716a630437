// FMain: the status sentence, the report page, saving the report and the
// report box's Ctrl+A.
#include <windows.h>

#include "core/common/error.h"
#include "platform/file_system.h"
#include "platform/win32/file_dialogs_win32.h"
#include "programs/diag/diag_resources.h"
#include "programs/diag/diag_window.h"
#include "programs/win/gdi.h"
#include "programs/win/text.h"

namespace mw::diag {

// Only A with Ctrl alone counts: Ctrl+Shift+A and Ctrl+Alt+A, which is AltGr+A on some keyboards,
// are refused.
bool IsSelectAllKey(WPARAM key, bool control, bool shift, bool alt) {
  return (key == 'A') && control && !shift && !alt;
}

LRESULT FMain::ReportKeys::OnMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
  // GetKeyState is negative while the key is down, as of when this message was queued.
  if (message == WM_KEYDOWN &&
      IsSelectAllKey(wParam, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0,
                     GetKeyState(VK_MENU) < 0)) {
    // The selection runs from 0 to the text length, the whole report.
    SendMessageW(Window(), EM_SETSEL, 0, GetWindowTextLengthW(Window()));
    handled = true;
  } else if (message == WM_CHAR && wParam == 1) {
    handled = true;  // the Ctrl+A character: no beep
  }
  return 0;
}

// Each of the four labels gets its text and either the bold font or the dialog's font; the font is
// set without redrawing because LayoutStatus moves the labels and invalidates the whole window
// afterwards.
void FMain::SetStatus(StatusPhase phase) {
  const auto labels = StatusSentence(phase);
  HFONT normal = reinterpret_cast<HFONT>(SendMessageW(Window(), WM_GETFONT, 0, 0));
  for (int k = 0; k < 4; ++k) {
    HWND label = Item(IDC_STATUS1 + k);
    statusBold_[k] = labels[k].bold;
    SendMessageW(label, WM_SETFONT,
                 reinterpret_cast<WPARAM>(labels[k].bold ? boldFont_.get() : normal), FALSE);
    SetWindowTextW(label, win::Widen(labels[k].text).c_str());
  }
  LayoutStatus();
}

// Lays out the four labels as one sentence: each is measured in its own font, the widths go to
// StatusLayout in twips from the first label's left edge, and the lefts it returns come back as
// pixels.
void FMain::LayoutStatus() {
  std::array<HWND, 4> labels{};
  std::array<int, 4> widths{};
  HDC dc = GetDC(Window());
  for (int k = 0; k < 4; ++k) {
    labels[k] = Item(IDC_STATUS1 + k);
    const std::wstring text = win::WindowText(labels[k]);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(labels[k], WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    widths[k] = size.cx;
  }
  const int dpi = win::ScreenLogPixels(LOGPIXELSX);
  ReleaseDC(Window(), dc);
  RECT first;
  GetWindowRect(labels[0], &first);
  MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&first), 2);
  // Positions are kept in twips as the layout rule states them, then turned into pixels.
  std::array<int, 4> widthTwips{};
  // There are 1440 twips to an inch: at 96 dpi a 48-pixel label is 720 twips, and MulDiv rounds
  // each conversion.
  for (int k = 0; k < 4; ++k) widthTwips[k] = MulDiv(widths[k], 1440, dpi);
  const auto lefts = StatusLayout(MulDiv(first.left, 1440, dpi), widthTwips);
  for (int k = 0; k < 4; ++k) {
    // Each label is made one pixel wider than its text, and all of them take the first label's top
    // and height.
    SetWindowPos(labels[k], nullptr, MulDiv(lefts[k], dpi, 1440), first.top, widths[k] + 1,
                 first.bottom - first.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(Window(), nullptr, TRUE);
}

// Switches between the steps page and the report page: the intro, the frame, the items label and
// every step's label and icon take one visibility, and the report box the other.
void FMain::ShowStepsPage(bool show) {
  const int shown = show ? SW_SHOW : SW_HIDE;
  for (int id : {IDC_INTRO, IDC_FRAME3, IDC_ITEMS_LABEL}) ShowWindow(Item(id), shown);
  for (int step = 0; step < kStepCount; ++step) {
    ShowWindow(Item(IDC_STEP_LABEL0 + step), shown);
    ShowWindow(Item(IDC_STEP_ICON0 + step), show ? SW_SHOW : SW_HIDE);
  }
  ShowWindow(Item(IDC_REPORT), show ? SW_HIDE : SW_SHOW);
}

// The start button's second use; afterwards it reads &Save.
void FMain::ShowReport() {
  DiagTrap trap(*this, "FMain", "cmdStart_Click");
  trap.Step(100, [&] {
    ShowStepsPage(false);
    phase_ = Phase::kReportShown;
    SetItemText(IDC_START, L"&Save");
    SetStatus(StatusPhase::kReportShown);
    // RDW_ERASE makes WM_ERASEBKGND repaint the white band and the grey face behind the controls
    // just hidden.
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  });
}

void FMain::SaveReport() {
  DiagTrap trap(*this, "FMain", "cmdStart_Click");
  std::string path;
  trap.Step(100, [&] {
    platform::FileDialogRequest request;
    request.title = "Save detailed report to...";
    request.filter = "Text Files (*.txt)|*.txt";
    request.initialFolder = platform::ProgramFolder();
    request.defaultExtension = ".txt";
    request.fileName = "Mendwell Diagnosis Report.txt";
    request.centredOnScreen = true;
    // No chosen file becomes an empty path through value_or, which is the cancelled case below.
    path = platform::Win32FileDialogs(Window()).SaveFile(request).value_or("");
  });
  if (path.empty()) return;  // cancelled: nothing happens
  trap.Step(102, [&] {
    // Written through a temporary file and a rename: an existing report is
    // never left half replaced.
    if (!platform::WriteWholeFile(path, diagnosis_->Report().FileContents())) {
      throw CError(ObjectError(17006), "MwDiag.CFile",
                   "The report could not be written to '" + path + "'");
    }
  });
}

}  // namespace mw::diag
