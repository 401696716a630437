// What the window reports on: the status pane, the status bar's text, the
// progress bar inside the status bar and the caption; and the build engine's
// events that feed them.
#include <windows.h>

#include <commctrl.h>

#include "core/app/main_layout.h"
#include "core/common/strings.h"
#include "programs/builder/ui/main_window.h"
#include "programs/win/message_loop.h"
#include "programs/win/text.h"

namespace mw::builder {

// The temporary wide string lives until the end of the full expression, so its pointer is still
// valid while SendMessageW runs.
void MainWindow::SetStatusBarText(const std::string& text) {
  if (!statusBar_) return;
  ::SendMessageW(statusBar_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(win::Widen(text).c_str()));
}

std::string MainWindow::StatusBarText() const {
  if (!statusBar_) return {};
  // The text length is in the low word of the result. The buffer gets one extra slot for the
  // terminator, which is then cut off: "Ready" gives a 6-slot buffer, resized to 5.
  const LRESULT length = LOWORD(::SendMessageW(statusBar_, SB_GETTEXTLENGTHW, 1, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::SendMessageW(statusBar_, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return win::Narrow(text);
}

void MainWindow::ShowProgressInStatusBar(bool show) {
  if (!progress_ || !statusBar_) return;
  // Hiding the bar also resets it to 0, so the next operation starts empty.
  if (!show) {
    ::SendMessageW(progress_, PBM_SETPOS, 0, 0);
    ::ShowWindow(progress_, SW_HIDE);
    return;
  }
  RECT part{};
  ::SendMessageW(statusBar_, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
  // The bar is moved into the status bar once; later calls only place it.
  if (!progressPlaced_) {
    ::SetParent(progress_, statusBar_);
    progressPlaced_ = true;
  }
  const LayoutRect r = ProgressBarRect(part.left, part.top, part.right, part.bottom);
  RECT now{};
  ::GetWindowRect(progress_, &now);
  ::MapWindowPoints(nullptr, statusBar_, reinterpret_cast<POINT*>(&now), 2);
  if (now.left != r.left || now.top != r.top || now.right - now.left != r.width) {
    ::MoveWindow(progress_, r.left, r.top, r.width, r.height, TRUE);
  }
  if (!::IsWindowVisible(progress_)) ::ShowWindow(progress_, SW_SHOW);
}

void MainWindow::UpdateMainDlgCaption(const std::string& fileName) {
  ::SetWindowTextW(Window(), win::Widen(MainCaption(fileName)).c_str());
}

void MainWindow::StatusText(const std::string& text) {
  SetStatusBarText(text);
  ProcessPendingMessages();
}

void MainWindow::AddStatusLine(const std::string& text) { status_.AddLine(text); }

void MainWindow::AddStatusText(const std::string& text) { status_.AddText(text); }

void MainWindow::ProgressOn() {
  progressMax_ = 100;
  if (progress_) ::SendMessageW(progress_, PBM_SETRANGE32, 0, progressMax_);
}

// Negative values show as 0. Values above 100 leave the position unchanged, though the bar is
// still shown: -5 gives 0, and 150 changes nothing.
void MainWindow::Progress(std::int16_t& percent) {
  ShowProgressInStatusBar(true);
  if (percent <= 100) {
    ::SendMessageW(progress_, PBM_SETPOS, percent < 0 ? 0 : percent, 0);
    ProcessPendingMessages();
  }
}

void MainWindow::ProgressOff() { ShowProgressInStatusBar(false); }

// Keeps the window painted and Stop Build (its button, menu entry and Esc)
// answering while an operation runs on this thread.
void MainWindow::ProcessPendingMessages() { win::PumpPendingMessages(); }

// UpdateCommandStates is called right after, so the Stop Build commands follow the new flag.
void MainWindow::EnableStopBuild(bool enabled) {
  stopAllowed_ = enabled;
  UpdateCommandStates();
}

// Only the first wait call saves the cursor, so true, true, false brings back the original cursor
// and not the wait cursor.
void MainWindow::ShowWaitCursor(bool waiting) {
  if (waiting) {
    if (!savedCursor_) savedCursor_ = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  } else if (savedCursor_) {
    ::SetCursor(savedCursor_);
    savedCursor_ = nullptr;
  }
}

}  // namespace mw::builder
