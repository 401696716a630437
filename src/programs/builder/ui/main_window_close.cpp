// Closing the main window: the request (refused while busy), then the steps
// that store the window's settings, ask to save changes and remember the
// open set for the next start.
#include "core/common/trap.h"
#include "programs/builder/app/splash_window.h"
#include "programs/builder/ui/main_window.h"
#include "programs/builder/ui/main_window_ids.h"

namespace mw::builder {

bool MainWindow::OnCloseRequest() {
  // A build, test or load runs below this message: the window must outlive it.
  if (busy_.Any()) return false;
  commandBar_.SaveLayout(CommandBar::DefaultLayoutLocation());  // failures change nothing
  return true;
}

bool MainWindow::CloseSteps() {
  ProcedureTrap trap("FPatchCreator", "Form_Unload");
  CAppSettings& settings = *app_.settings;
  SavePlacement();
  // Stored even when the save question below cancels the close.
  trap.Step([&] {
    if (innerSplitter_) settings.SaveSetting("Settings", "Splitter", innerSplitter_->Properties().SplitterLeft);
  });
  trap.Step([&] {
    if (outerSplitter_) settings.SaveSetting("Settings", "SplitterTop", outerSplitter_->Properties().SplitterTop);
  });
  trap.Step([&] { settings.SaveSetting("Settings", "OrderByExtension", OrderByExtension()); });
  trap.Step([&] { settings.SaveSetting("Settings", "StatusBar", StatusBarVisible()); });
  // The save question, then the set remembered for the next start.
  bool goOn = false;
  trap.Step([&] { goOn = document_ && document_->QueryClose(); });
  if (!goOn) return false;
  ReleaseEverything();
  return true;
}

void MainWindow::ReleaseEverything() {
  ::KillTimer(Window(), kToolbarTimer);
  ::KillTimer(Window(), kStartupTimer);
  sizeConstraint_.Release();
  if (app_.splash && *app_.splash) app_.splash->reset();
}

}  // namespace mw::builder
