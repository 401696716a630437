// FMain: the diagnostics window. It shows the five steps with their icons,
// runs the diagnosis once (the core's CDiagnosis, for which it is the host),
// then shows and saves the report.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/app/form_restore.h"
#include "core/common/app_settings.h"
#include "core/diag/diagnosis.h"
#include "core/diag/report.h"
#include "programs/diag/diag_machine_win32.h"
#include "platform/registry.h"
#include "programs/win/dialog_base.h"
#include "programs/win/gdi.h"
#include "programs/win/subclass_base.h"

namespace mw::diag {

class FMain : public win::DialogBase, public IDiagHost {
 public:
  FMain();
  ~FMain() override;

  // The window's phases, which decide what the start button does.
  enum class Phase { kReady, kRunning, kFinished, kReportShown };
  Phase CurrentPhase() const { return phase_; }

  // IDiagHost
  DiagDate Today() override;
  std::string TimeOfDay() override;
  void SetState(int step, StepState state) override;
  void ReportChanged(const std::string& report) override;
  std::int32_t Ask(const QuestionBox& box) override;
  void ProcessEvents() override;
  void ShowApplicationError(const std::string& text) override;

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroyed() override;

 private:
  void Start();
  void ShowReport();
  void SaveReport();
  void CancelClicked();
  void SetStatus(StatusPhase phase);
  void LayoutStatus();
  void ShowStepsPage(bool show);
  void OnTimer(UINT_PTR id);
  void PaintHeader(HDC dc);
  void CreateFonts();

  // The report box's Ctrl+A: selects the whole report.
  class ReportKeys final : public win::SubclassBase {
   public:
    ReportKeys() : SubclassBase("FMain", "txtReport_KeyDown") {}

   protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  };

  Win32DiagMachine machine_;
  // The program's own settings and the placements kept in them (the
  // question box's); made when the window opens.
  std::unique_ptr<platform::IRegistry> registry_;
  std::unique_ptr<CAppSettings> settings_;
  CFormRestore placement_;
  std::unique_ptr<CDiagnosis> diagnosis_;
  Phase phase_ = Phase::kReady;
  int currentStep_ = 0;
  bool blinkOn_ = false;
  bool timer1On_ = false;
  std::int32_t pauseCounter_ = 0;
  std::array<bool, 4> statusBold_{};
  HICON iconRunning_ = nullptr;
  HICON iconFailed_ = nullptr;
  HICON iconPassed_ = nullptr;
  HICON programIcon_ = nullptr;
  HICON programIconSmall_ = nullptr;
  win::DialogFont boldFont_;
  win::DialogFont titleFont_;
  ReportKeys reportKeys_;
  HBRUSH white_ = nullptr;
};

// The key test of the report box: Ctrl+A with Ctrl as the only modifier.
bool IsSelectAllKey(WPARAM key, bool control, bool shift, bool alt);

}  // namespace mw::diag
