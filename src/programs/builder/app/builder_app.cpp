/*
 * Starts the builder: installs the exception filter, registers the common controls and initializes
 * OLE. It then creates the settings, prompts, error log, recent files, placements and control
 * library that AppContext points at, and runs the main window's message loop. AppContext holds
 * only pointers to Main's locals, so those locals must outlive the loop.
 */
#include "programs/builder/app/builder_app.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <memory>

#include "core/app/form_restore.h"
#include "core/app/main_window_rules.h"
#include "core/app/mru_list.h"
#include "core/common/app_settings.h"
#include "core/common/error_log.h"
#include "core/common/trap.h"
#include "core/model/folder_tokens.h"
#include "platform/registry.h"
#include "platform/win32/exception_filter.h"
#include "platform/win32/prompt_win32.h"
#include "programs/builder/app/control_library.h"
#include "programs/builder/app/splash_window.h"
#include "programs/builder/ui/main_window.h"
#include "programs/win/message_loop.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {

// The program's error sink for as long as it lives.
class ErrorLogInstallation {
 public:
  // Makes the log the process-wide error sink; the destructor clears the sink only while it is
  // still this log, so a sink installed later elsewhere is left alone.
  explicit ErrorLogInstallation(CErrorLog& log) : log_(log) { SetErrorSink(&log_); }
  ~ErrorLogInstallation() {
    if (CurrentErrorSink() == &log_) SetErrorSink(nullptr);
  }
  ErrorLogInstallation(const ErrorLogInstallation&) = delete;
  ErrorLogInstallation& operator=(const ErrorLogInstallation&) = delete;

 private:
  CErrorLog& log_;
};

}  // namespace

void InitCC() {
  ProcedureTrap trap("MMain", "InitCC");
  trap.Step([] {
    INITCOMMONCONTROLSEX init{};
    init.dwSize = 8;
    init.dwICC = 0x1FFF;
    if (!::InitCommonControlsEx(&init))
      throw CError(kErrInternal, "MwBuilder", "InitCommonControlsEx failed");
  });
}

int Main(const std::string& argumentText) {
  ProcedureTrap trap("MMain", "Main");
  trap.Step([] { platform::InstallExceptionFilter(); });
  InitCC();
  trap.Step([] { ::OleInitialize(nullptr); });

  AppContext app;
  app.options = CheckCommandLine(argumentText);
  // Only a command line that asks for both Build and Quit counts as unattended; that choice
  // selects the quiet prompt and leaves the error log without message boxes.
  const bool unattended = app.options.Build && app.options.Quit;

  std::unique_ptr<SplashWindow> splash;
  // app.splash points at the unique_ptr itself, so holders of the context see the splash once it
  // is made and after it is reset; a minimized start never makes one.
  app.splash = &splash;
  if (!app.options.Minimized) trap.Step([&] { splash = std::make_unique<SplashWindow>(); });

  std::unique_ptr<platform::IRegistry> registry = platform::UserRegistry();
  CAppSettings settings(*registry);
  trap.Step([&] {
    settings.SetRootKey(platform::RegistryRoot::CurrentUser);
    settings.SetMainBranch("Software");
    settings.Init("Quiverly", "Mendwell 2001");
  });
  app.settings = &settings;

  // Nobody answers the boxes of an unattended build: the safe answer is
  // taken and the question goes to the error log.
  platform::Win32Prompt boxes;
  UnattendedPrompt quiet("QvPatchManager.FPatchCreator.Prompt");
  app.prompt = unattended ? static_cast<platform::IPrompt*>(&quiet) : &boxes;
  CErrorLog log(
      DefaultErrorLogPath(),
      [&settings](const std::string& section, const std::string& key) {
        return std::optional<std::string>(AsText(settings.GetSetting(section, key)));
      },
      unattended ? nullptr : &boxes);
  log.SetGuiHooks({[] { ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW)); }, [] {},
                   [&splash] {
                     if (splash && splash->Visible()) splash->Hide();
                   }});
  // From here until Main returns, reported errors go to this log; it is declared after the
  // settings and boxes it uses, so it is destroyed before them.
  ErrorLogInstallation installation(log);

  if (splash) {
    trap.Step([&] {
      if (!splash->Create())
        throw CError(kErrInternal, "MwBuilder", "Cannot create the splash window");
      splash->SetStatus("Initializing...");
      splash->Show();
      win::PumpPendingMessages();
    });
  }
  trap.Step([&] {
    FolderTokens();
    app.orderByExtension = settings.GetBoolean("Settings", "OrderByExtension", false);
  });

  // The recent files and the windows' placements, kept in the settings.
  CMruList recentFiles;
  CFormRestore placement;
  trap.Step([&] {
    recentFiles.Init(&settings);
    recentFiles.SetMaxCaptionLength(60);
    recentFiles.LoadFromRegistry();
    app.recentFiles = &recentFiles;
  });
  trap.Step([&] {
    placement.Init(&settings, true);
    app.placement = &placement;
  });

  ControlLibrary controls;
  app.controls = &controls;
  MainWindow window(app);
  // The boxes have no owner while the main window is being created, take it as their owner once it
  // exists, and lose it again after the loop ends.
  boxes.SetOwner(nullptr);
  bool created = false;
  trap.Step([&] { created = window.Create(); });
  // A main window that cannot be created ends the program at once with kExitBuildFailed, without a
  // message loop.
  if (!created) return kExitBuildFailed;
  boxes.SetOwner(window.Window());
  window.Show();
  // The menus' keys (the command bar's accelerators) first, then the usual
  // translation and dispatch.
  const int loopCode = win::RunMessageLoop();
  boxes.SetOwner(nullptr);
  splash.reset();
  trap.Step([] { platform::RemoveExceptionFilter(); });
  // A nonzero exit code set by the window takes precedence over the message loop's own code.
  return window.ExitCode() != 0 ? window.ExitCode() : loopCode;
}

}  // namespace mw::builder
