// FMain: opening, the buttons, the step icons with their timers, and the
// host side of the run.
#include "programs/diag/diag_window.h"

#include "programs/diag/diag_clock_win32.h"
#include "programs/diag/diag_resources.h"
#include "programs/diag/message_box_dialog.h"
#include "programs/win/message_loop.h"
#include "programs/win/text.h"

namespace mw::diag {
namespace {

// Both timers are one-shot: OnTimer kills each one on its tick, so timer1On_ records whether a
// pause tick is still pending.
constexpr UINT_PTR kPauseTimer = 1;  // Timer1
constexpr UINT_PTR kBlinkTimer = 2;  // Timer2
// A pause is kPauseTicks ticks of kPauseMs, 25 × 10 ms, about a quarter of a second; the system
// timer's granularity usually makes each tick longer.
constexpr UINT kPauseMs = 10;
// Each blink tick toggles the running step's icon, so it is shown twice per second.
constexpr UINT kBlinkMs = 250;
constexpr int kPauseTicks = 25;

// Loads a 16×16 icon from the program's own resources; a missing resource gives null, which the
// destructor skips.
HICON LoadSmallIcon(int id) {
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
}

}  // namespace

// The machine gets ProcessEvents as its callback, so work it does can let the window's messages
// through.
FMain::FMain() : DialogBase("FMain", IDD_MAIN), machine_([this] { ProcessEvents(); }) {}

// The icons from LoadImageW and the white brush are owned here and freed once; null handles, from
// a failed load or an OnInit that stopped early, are skipped.
FMain::~FMain() {
  for (HICON icon : {iconRunning_, iconFailed_, iconPassed_, programIcon_, programIconSmall_}) {
    if (icon) DestroyIcon(icon);
  }
  if (white_) DeleteObject(white_);
}

void FMain::CreateFonts() {
  boldFont_.Make(Window());
  titleFont_.MakeInPoints(Window(), 15.75);
}

// The work is split into numbered trap steps run in order; the settings come first because the
// placement store and the diagnosis are made from them.
bool FMain::OnInit() {
  DiagTrap trap(*this, "FMain", "Form_Load");
  trap.Step(100, [&] {
    registry_ = platform::UserRegistry();
    settings_ = std::make_unique<CAppSettings>(*registry_);
    settings_->Init("Quiverly", "Mendwell 2001 Diagnostics");
    placement_.Init(settings_.get(), true);
    // The component tables are chosen by pointer width: true in a 64-bit build, false in a 32-bit
    // one.
    diagnosis_ =
        std::make_unique<CDiagnosis>(machine_, *this, DefaultComponentTables(sizeof(void*) == 8));
    white_ = CreateSolidBrush(RGB(255, 255, 255));
    iconRunning_ = LoadSmallIcon(IDI_STEP_RUNNING);
    iconFailed_ = LoadSmallIcon(IDI_STEP_FAILED);
    iconPassed_ = LoadSmallIcon(IDI_STEP_PASSED);
    programIcon_ = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_DIAG), IMAGE_ICON, 32, 32, 0));
    programIconSmall_ = LoadSmallIcon(IDI_DIAG);
    // The window takes both sizes: the 32×32 icon for task switching and the 16×16 one for the
    // title bar.
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon_));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(programIconSmall_));
    SendDlgItemMessageW(Window(), IDC_HEADER_ICON, STM_SETICON,
                        reinterpret_cast<WPARAM>(programIcon_), 0);
  });
  trap.Step(102, [&] {
    CreateFonts();
    SendDlgItemMessageW(Window(), IDC_HEADER_MAKER, WM_SETFONT,
                        reinterpret_cast<WPARAM>(boldFont_.get()), 0);
    SendDlgItemMessageW(Window(), IDC_HEADER_TITLE, WM_SETFONT,
                        reinterpret_cast<WPARAM>(titleFont_.get()), 0);
    SendDlgItemMessageW(Window(), IDC_ITEMS_LABEL, WM_SETFONT,
                        reinterpret_cast<WPARAM>(boldFont_.get()), 0);
    // The step icons start hidden; SetState shows each one when its step begins.
    for (int step = 0; step < kStepCount; ++step) {
      ShowWindow(Item(IDC_STEP_ICON0 + step), SW_HIDE);
    }
  });
  trap.Step(104, [&] {
    HWND report = Item(IDC_REPORT);
    reportKeys_.Attach(report);
    // A limit of 0 lifts the edit control's default text limit, so a long report is not cut.
    SendMessageW(report, EM_SETLIMITTEXT, 0, 0);
  });
  trap.Step(106, [&] { SetStatus(StatusPhase::kReady); });
  return true;
}

// Closing the window ends the message loop, and with it the program.
void FMain::OnDestroyed() { PostQuitMessage(0); }

bool FMain::OnCommand(int id, int code, HWND) {
  // Only clicks (notification code 0) are handled here; any other notification goes on to the base
  // dialog.
  if (code != BN_CLICKED && code != 0) return false;
  // The one start button changes meaning with phase_: Start in kReady, the report in kFinished,
  // saving in kReportShown; during kRunning the button is disabled.
  if (id == IDC_START) {
    DiagTrap trap(*this, "FMain", "cmdStart_Click");
    trap.Step(100, [&] {
      if (phase_ == Phase::kReady)
        Start();
      else if (phase_ == Phase::kFinished)
        ShowReport();
      else if (phase_ == Phase::kReportShown)
        SaveReport();
    });
    return true;
  }
  if (id == IDCANCEL) {
    CancelClicked();
    return true;
  }
  return false;
}

// Cancel, Esc and the title bar's close button all arrive here; outside a run the window just
// closes, but during a run this is dispatched through ProcessEvents while Run is still on the call
// stack, which is why the process is ended rather than the dialog.
void FMain::CancelClicked() {
  DiagTrap trap(*this, "FMain", "cmdCancel_Click");
  trap.Step(100, [&] {
    if (phase_ != Phase::kRunning) {
      End(IDCANCEL);
      return;
    }
    const int answer = MessageBoxW(
        Window(),
        L"This will cause the diagnose program to be closed.\r\n\r\nAre you sure you want to "
        L"terminate the execution?",
        L"Mendwell 2001 Diagnostics", MB_YESNO | MB_ICONQUESTION);
    // Nothing is kept from a run, so ending at once loses nothing.
    if (answer == IDYES) ExitProcess(0);
  });
}

// Runs the whole diagnosis inside the button's click; the window stays live only through
// ProcessEvents, which the machine and SetState call.
void FMain::Start() {
  DiagTrap trap(*this, "FMain", "Start");
  trap.Step(100, [&] {
    phase_ = Phase::kRunning;
    EnableItem(IDC_START, false);
    EnableItem(IDCANCEL, true);
    SetItemText(IDCANCEL, L"&Cancel");
    SetStatus(StatusPhase::kRunning);
  });
  trap.Step(102, [&] { diagnosis_->Run(); });
  trap.Step(104, [&] {
    phase_ = Phase::kFinished;
    SetStatus(StatusPhase::kFinished);
    SetItemText(IDC_START, L"&Report");
    EnableItem(IDC_START, true);
    // WM_NEXTDLGCTL with TRUE in lParam moves focus to the given control, now the Report button,
    // and makes it the default button.
    SendMessageW(Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_START)), TRUE);
    SetItemText(IDCANCEL, L"&Close");
  });
}

// IDiagHost ---------------------------------------------------------------

DiagDate FMain::Today() { return LocalDate(); }
std::string FMain::TimeOfDay() { return LocalTimeOfDay(); }

// Called by the diagnosis at a step's start (running) and end (failed or passed): at the start the
// icon appears, the label turns bold, a short pause runs and the icon starts to blink; at the end
// the blink stops and the final icon stays.
void FMain::SetState(int step, StepState state) {
  DiagTrap trap(*this, "FMain", "SetState");
  HWND icon = Item(IDC_STEP_ICON0 + step);
  HWND label = Item(IDC_STEP_LABEL0 + step);
  if (state == kStepRunning) {
    trap.Step(100, [&] {
      SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(iconRunning_), 0);
      ShowWindow(icon, SW_SHOW);
      SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), TRUE);
    });
    trap.Step(102, [&] {
      // The pause lets the user see the step begin.
      pauseCounter_ = 0;
      // A local message loop: WaitMessage sleeps until a timer tick or input arrives,
      // ProcessEvents dispatches it, and each pause tick adds one to pauseCounter_ in OnTimer, so
      // the loop ends after 25 ticks.
      while (pauseCounter_ < kPauseTicks) {
        // The timer is re-armed only when no tick is pending, since OnTimer kills it on every
        // tick.
        if (!timer1On_) {
          SetTimer(Window(), kPauseTimer, kPauseMs, nullptr);
          timer1On_ = true;
        }
        WaitMessage();
        ProcessEvents();
      }
    });
    trap.Step(104, [&] {
      // currentStep_ is set only after the pause, so the blink and the step's end act on this
      // step.
      currentStep_ = step;
      SetTimer(Window(), kBlinkTimer, kBlinkMs, nullptr);
    });
  } else {
    trap.Step(106, [&] {
      KillTimer(Window(), kBlinkTimer);
      // The blink may have left the icon hidden, so it is shown again before it takes its final
      // image.
      ShowWindow(Item(IDC_STEP_ICON0 + currentStep_), SW_SHOW);
      SendMessageW(icon, STM_SETICON,
                   reinterpret_cast<WPARAM>(state == kStepFailed ? iconFailed_ : iconPassed_), 0);
      // The label goes back to the dialog's own font.
      SendMessageW(label, WM_SETFONT, SendMessageW(Window(), WM_GETFONT, 0, 0), TRUE);
    });
  }
  trap.Step(108, [&] {
    // RDW_UPDATENOW paints at once, because control goes back to the diagnosis and not to the
    // message loop.
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  });
}

// Each tick kills its own timer; only the blink timer is set again here, while the pause timer is
// re-armed by SetState's loop.
void FMain::OnTimer(UINT_PTR id) {
  if (id == kPauseTimer) {
    KillTimer(Window(), kPauseTimer);
    timer1On_ = false;
    ++pauseCounter_;
  } else if (id == kBlinkTimer) {
    KillTimer(Window(), kBlinkTimer);
    blinkOn_ = !blinkOn_;
    ShowWindow(Item(IDC_STEP_ICON0 + currentStep_), blinkOn_ ? SW_SHOW : SW_HIDE);
    SetTimer(Window(), kBlinkTimer, kBlinkMs, nullptr);
  }
}

void FMain::ReportChanged(const std::string& report) {
  SetItemText(IDC_REPORT, win::Widen(report));
}

// Ask returns the box's choice, 0 or 1, to the diagnosis; the placement store is lent only once
// settings_ exists.
std::int32_t FMain::Ask(const QuestionBox& box) {
  // The blinking stops while the question is open, with the step's icon shown.
  KillTimer(Window(), kBlinkTimer);
  ShowWindow(Item(IDC_STEP_ICON0 + currentStep_), SW_SHOW);
  // The box is local to this question, while placement_ is a member of the window and so outlives
  // it.
  FMsgBox question;
  question.Init(box.caption, box.title, box.text, box.imageType, box.button1, box.button2,
                box.showDontAskAgain);
  if (settings_) question.KeepPlacement(&placement_);
  const std::int32_t choice = question.GetChoice(Window());
  SetTimer(Window(), kBlinkTimer, kBlinkMs, nullptr);
  return choice;
}

// This can run nested inside Run, SetState and the machine's callbacks, so any handler it
// dispatches may arrive in the middle of a step.
void FMain::ProcessEvents() {
  if (!win::PumpPendingMessages()) {
    // The program is ending (WM_QUIT): a run keeps nothing worth finishing.
    ExitProcess(0);
  }
}

void FMain::ShowApplicationError(const std::string& text) {
  MessageBoxW(Window(), win::Widen(text).c_str(), L"Application error", MB_OK | MB_ICONERROR);
}

INT_PTR FMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      OnTimer(wParam);
      return TRUE;
    // The whole background is painted here, the client area in the button face colour and the
    // header band in white; 1 in DWLP_MSGRESULT tells the dialog manager the background is erased.
    case WM_ERASEBKGND:
      PaintHeader(reinterpret_cast<HDC>(wParam));
      SetWindowLongPtrW(Window(), DWLP_MSGRESULT, 1);
      return TRUE;
    // The header controls take the white brush so they blend into the white band; the read-only
    // report box takes the window colour instead of the dialog's grey.
    case WM_CTLCOLORSTATIC: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      if (id == IDC_HEADER_MAKER || id == IDC_HEADER_TITLE || id == IDC_HEADER_ICON) {
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<INT_PTR>(white_);
      }
      if (id == IDC_REPORT) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    }
    // The title bar's close button acts as Cancel, including the question during a run.
    case WM_CLOSE:
      CancelClicked();
      return TRUE;
    default:
      break;
  }
  return DialogBase::OnMessage(message, wParam, lParam);
}

void FMain::PaintHeader(HDC dc) {
  RECT client;
  GetClientRect(Window(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // The band is 346×40 dialog units, turned into pixels by MapDialogRect and then stretched to the
  // client's full width.
  RECT band{0, 0, 346, 40};
  MapDialogRect(Window(), &band);
  band.right = client.right;
  FillRect(dc, &band, white_);
}

}  // namespace mw::diag
