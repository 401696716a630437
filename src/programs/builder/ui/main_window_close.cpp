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
  // Stored even when the save question below cancels the close.
  trap.Step([&] {
    if (innerSplitter_) settings.SaveSetting("Settings", "Splitter", innerSplitter_->Properties().SplitterLeft);
  });
  trap.Step([&] {
    if (outerSplitter_) settings.SaveSetting("Settings", "SplitterTop", outerSplitter_->Properties().SplitterTop);
  });
  trap.Step([&] { settings.SaveSetting("Settings", "OrderByExtension", app_.orderByExtension); });
  trap.Step([&] { settings.SaveSetting("Settings", "StatusBar", StatusBarVisible()); });
  bool goOn = false;
  trap.Step([&] { goOn = AskToSaveChanges(); });
  if (!goOn) return false;
  trap.Step([&] {
    if (set_ && !IsUntitledPath(set_->PathFileName)) AddRecentFile(set_->PathFileName, true);
  });
  ReleaseEverything();
  return true;
}

void MainWindow::ReleaseEverything() {
  ::KillTimer(Window(), kToolbarTimer);
  ::KillTimer(Window(), kStartupTimer);
  if (app_.splash && *app_.splash) app_.splash->reset();
}

}  // namespace mw::builder
