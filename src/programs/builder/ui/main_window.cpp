#include "programs/builder/ui/main_window.h"

#include "core/common/strings.h"
#include "core/common/trap.h"
#include "platform/file_system.h"
#include "programs/builder/app/splash_window.h"
#include "programs/builder/ui/drop_target.h"
#include "programs/builder/ui/main_window_ids.h"
#include "programs/win/message_loop.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {
constexpr wchar_t kClassName[] = L"MwBuilderMain";

// Shared: the system keeps one copy of each size for the program's life and
// frees it with the program, as the window class and the window use it to the end.
HICON ProgramIcon(int size) {
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId),
                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
}
}  // namespace

// The constructor and destructor live with the document's parts
// (main_window_documents.cpp), which only that file defines.

bool MainWindow::Create() {
  if (!RegisterWindowClass(kClassName, ProgramIcon(32))) return false;
  commandStateMessage_ = ::RegisterWindowMessageW(kCommandStateMessage);
  if (!WindowBase::Create(kClassName, win::Widen(kApplicationTitle),
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                          800, 600)) {
    return false;
  }
  ::SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ProgramIcon(16)));
  CreateDocument();
  // Files dropped on the status bar, the toolbars or the frame arrive here;
  // the tree and the detail view take their own.
  AcceptDroppedFiles(Window());
  Load();
  return true;
}

void MainWindow::Show() {
  // Minimised when the command line asks, else as the stored placement says.
  ::ShowWindow(Window(), app_.options.Minimized ? SW_SHOWMINIMIZED : firstShowCommand_);
  ::UpdateWindow(Window());
  if (app_.splash && *app_.splash) (*app_.splash)->StayInFront();
  // The first activation normally arrives with the showing; a window that
  // starts minimised may never be activated, so the start-up actions are
  // also asked for by a posted message (whichever comes first runs them).
  ::PostMessageW(Window(), kFirstActivationMessage, 0, 0);
}

// The loading steps, in their order; each one's failure is logged and the
// next one runs.
void MainWindow::Load() {
  ProcedureTrap trap("FPatchCreator", "Form_Load");
  trap.Step([&] { busy_ = BusyState{}; });
  RestorePlacement();
  trap.Step([&] { SetSplashLabel("Setting the main toolbar..."); });
  trap.Step([&] { CreateChildren(); });
  // The layout files are optional: a missing or damaged one leaves the default.
  commandBar_.LoadLayout(CommandBar::DefaultLayoutLocation());
  trap.Step([&] { SetSplashLabel("Getting user settings..."); });
  trap.Step([&] {
    ApplySplitterPositions();
    ShowStatusBar(app_.settings->GetBoolean("Settings", "StatusBar", true));
  });
  trap.Step([&] {
    app::CommandContext initial = Snapshot();
    commandStates_ = std::make_unique<app::CommandStateKeeper>(initial);
  });
  trap.Step([&] { UpdateMRUMenu(); });
  trap.Step([&] { ::SetTimer(Window(), kToolbarTimer, 250, nullptr); });
  trap.Step([&] { EnableStopBuild(false); });
  // The command line's set, else the last one used, else a new one.
  trap.Step([&] { document_->OpenAtStartup(app_.options.FileName); });
  trap.Step([&] {
    const std::string& named = app_.options.FileName;
    commandLineSetMissing_ = !std::string(TrimBlanks(named)).empty() &&
                             (!set_ || set_->IsNew || set_->PathFileName != named);
  });
  UpdateCommandStates();
  loaded_ = true;
  LayOut();
}

void MainWindow::OnActivate() {
  LayOut();
  // The start-up actions (a build, perhaps the end of the program) run from
  // the message loop, not inside the activation that ShowWindow sends.
  if (!firstActivationDone_) ::PostMessageW(Window(), kFirstActivationMessage, 0, 0);
}

void MainWindow::RememberFocus() {
  HWND focus = ::GetFocus();
  if (focus && ::IsChild(Window(), focus)) focusBeforeDeactivation_ = focus;
}

// The window comes back with the focus where the user left it, as a dialog
// box does. Focus already inside the window stays: the activation may be
// reported late (under Wine it follows the X server), and moving the focus
// then would close a label that the user has begun to edit.
void MainWindow::RestoreFocus() {
  HWND focus = ::GetFocus();
  if (focus && ::IsChild(Window(), focus)) return;
  HWND target = focusBeforeDeactivation_;
  if (!target || !::IsWindow(target) || !::IsChild(Window(), target) ||
      !::IsWindowVisible(target) || !::IsWindowEnabled(target)) {
    target = treeView_ ? treeView_->TreeWindow() : nullptr;
  }
  ::SetFocus(target ? target : Window());
}

void MainWindow::OnFirstActivation() {
  firstActivationDone_ = true;
  ProcedureTrap trap("FPatchCreator", "Form_Activate");
  trap.Step([&] { ApplySplitterPositions(); });
  const FirstActivationPlan plan = PlanFirstActivation(app_.options);
  if (plan.closeSplashNow) trap.Step([&] { CloseSplash(); });
  if (plan.build) {
    bool built = false;
    if (commandLineSetMissing_) {
      // Building the empty set that replaced a missing or damaged one would
      // report success for something nobody asked for.
      trap.Step([&] {
        AddStatusLine("The patch set named on the command line could not be opened; nothing was "
                      "built.");
      });
    } else {
      trap.Step([&] { built = BuildPatcherCommand(); });
    }
    exitCode_ = UnattendedExitCode(!commandLineSetMissing_, built);
  }
  if (plan.quitAfterBuild) {
    // Ends at once: no save question, no settings, placement or recent files.
    quitting_ = true;
    ::PostMessageW(Window(), kQuitNowMessage, 0, 0);
    return;
  }
  if (plan.startStartupTimer) ::SetTimer(Window(), kStartupTimer, 1000, nullptr);
}

void MainWindow::OnStartupTimer() {
  ::KillTimer(Window(), kStartupTimer);
  ProcedureTrap trap("FPatchCreator", "oTmrStartup_Tick");
  trap.Step([&] { CloseSplash(); });
}

void MainWindow::CloseSplash() {
  if (!StartupTimerClosesSplash(app_.options)) return;
  if (app_.splash && *app_.splash) {
    (*app_.splash)->Hide();
    app_.splash->reset();
  }
  if (treeView_) treeView_->SetFocus();
}

void MainWindow::HideSplashIfVisible() {
  if (app_.splash && *app_.splash && (*app_.splash)->Visible()) (*app_.splash)->Hide();
}

void MainWindow::SetSplashLabel(const std::string& text) {
  if (app_.options.Minimized || !app_.splash || !*app_.splash) return;
  (*app_.splash)->SetStatus(text);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == commandStateMessage_ && commandStateMessage_ != 0) {
    return CommandStateAnswer(wParam);
  }
  switch (message) {
    case WM_SIZE:
      commandBar_.OnSize();
      LayOut();
      ShowProgressInStatusBar(progress_ && ::IsWindowVisible(progress_));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus();
        break;
      }
      if (loaded_) OnActivate();
      if (HIWORD(wParam) != 0) break;  // minimised: no focus to give
      RestoreFocus();
      return 0;
    case kFirstActivationMessage:
      if (!firstActivationDone_ && loaded_) OnFirstActivation();
      return 0;
    case kQuitNowMessage:
      ::DestroyWindow(Window());
      return 0;
    case kTreeNoticeMessage:
      OnTreeNotice();
      return 0;
    case WM_TIMER:
      if (wParam == kToolbarTimer) {
        UpdateCommandStates();
      } else if (wParam == kStartupTimer) {
        OnStartupTimer();
      }
      return 0;
    case WM_COMMAND:
      commandBar_.OnCommand(wParam, lParam);
      return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (commandBar_.OnNotify(reinterpret_cast<const NMHDR*>(lParam), &result)) return result;
      break;
    }
    case WM_MENUSELECT:
      commandBar_.OnMenuSelect(wParam, lParam);
      return 0;
    case WM_INITMENUPOPUP:
      commandBar_.OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_SETCURSOR:
      if (savedCursor_ && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_DROPFILES:
      OLEDragDrop(TakeDroppedFiles(reinterpret_cast<HDROP>(wParam)));
      return 0;
    case WM_CLOSE:
      if (OnCloseRequest() && CloseSteps()) ::DestroyWindow(Window());
      return 0;
    case WM_DESTROY:
      ::KillTimer(Window(), kToolbarTimer);
      ::KillTimer(Window(), kStartupTimer);
      ::PostQuitMessage(exitCode_);
      return 0;
    default:
      break;
  }
  return WindowBase::OnMessage(message, wParam, lParam);
}

}  // namespace mw::builder
