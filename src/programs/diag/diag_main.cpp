// MwDiag.exe: the diagnostics window, or with /report=FILE the unattended
// run, or with /? the usage text.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <cstdio>

#include "core/common/error.h"
#include "core/diag/diag_command_line.h"
#include "platform/command_line.h"
#include "platform/win32/wide_path.h"
#include "programs/diag/diag_window.h"
#include "programs/diag/unattended_run.h"
#include "programs/win/message_loop.h"

namespace {

// Text for a person at a console: the inherited output when there is one
// (a script's pipe or file), else the console of the parent process, else a
// message box.
void Tell(const std::string& text, bool failure) {
  HANDLE out = GetStdHandle(failure ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    out = GetStdHandle(failure ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  }
  DWORD written = 0;
  if (out != nullptr && out != INVALID_HANDLE_VALUE &&
      WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
    return;
  }
  MessageBoxW(nullptr, mw::platform::WideText(text).c_str(), L"Mendwell 2001 Diagnostics",
              MB_OK | (failure ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
  mw::SetProgramName("MwDiag");
  using Mode = mw::diag::DiagCommandLine::Mode;
  const auto line = mw::diag::ParseDiagCommandLine(
      mw::platform::SplitArgumentText(mw::platform::ProcessArgumentText()));
  switch (line.mode) {
    case Mode::kUsage:
      Tell(mw::diag::UsageText(), false);
      return 0;
    case Mode::kBad:
      Tell("MwDiag: " + line.problem + ".\r\n\r\n" + mw::diag::UsageText(), true);
      return mw::diag::kExitUsage;
    case Mode::kReport:
      return mw::diag::RunUnattended(line.reportPath);
    case Mode::kWindow:
      break;
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  OleInitialize(nullptr);
  mw::diag::FMain window;
  HWND handle = window.CreateModeless(nullptr);
  if (!handle) return 1;
  mw::win::AddModelessDialog(handle);
  ShowWindow(handle, showCommand);
  const int code = mw::win::RunMessageLoop();
  OleUninitialize();
  return code;
}
