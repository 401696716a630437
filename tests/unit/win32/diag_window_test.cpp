// MwDiag.exe driven through its window: a system file made older than its
// minimum, with a newer copy elsewhere on drive C:, is replaced after the
// question is answered "&Yes"; the report is shown, selected with Ctrl+A and
// saved. Pictures: the steps page during the run, the question box, the
// finished page and the report page.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "core/common/file_version.h"
#include "core/common/strings.h"
#include "platform/file_system.h"
#include "platform/win32/handle.h"
#include "programs/diag/diag_resources.h"
#include "unit/win32/diag_program_fixture.h"

namespace mw::diag::test {
namespace {

// Gives the file version as joined parts, or an empty string when the file has no readable version
// resource.
std::string VersionOf(const std::string& path) {
  const auto info = ReadFileFixedVersionInfo(path);
  return info ? JoinVersion(FileVersionParts(*info)) : std::string();
}

// Attaching this thread's input to the program's GUI thread lets SetForegroundWindow and SetFocus
// act on another process's window, so the synthesized keys reach the report box.
void PressCtrlA(HWND main, HWND edit) {
  const DWORD target = GetWindowThreadProcessId(main, nullptr);
  AttachThreadInput(GetCurrentThreadId(), target, TRUE);
  SetForegroundWindow(main);
  SetFocus(edit);
  // Four events: Ctrl down, A down, A up, Ctrl up.
  INPUT keys[4] = {};
  for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
  keys[0].ki.wVk = VK_CONTROL;
  keys[1].ki.wVk = 'A';
  keys[2].ki.wVk = 'A';
  keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
  keys[3].ki.wVk = VK_CONTROL;
  keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, keys, sizeof(INPUT));
  // The pause gives the program time to handle the keys before the input queues are detached.
  Sleep(500);
  AttachThreadInput(GetCurrentThreadId(), target, FALSE);
}

TEST(DiagWindow, RepairsAnOldSystemFileAfterYesAndSavesTheReport) {
  if (!platform::FileExists(MwDiagPath())) GTEST_SKIP() << "MwDiag.exe is not built";
  char systemFolder[MAX_PATH];
  GetSystemDirectoryA(systemFolder, MAX_PATH);
  // The test changes the real version.dll in the system folder, so it needs write access there and
  // keeps a copy to put back.
  const std::string system = std::string(systemFolder) + "\\version.dll";
  const std::string backup = platform::TempFolder() + "version.dll.original";
  ASSERT_TRUE(platform::CopyFileReplacing(system, backup));
  // The file in the Windows folder older than its minimum, a newer copy elsewhere on C:.
  const std::string newerFolder = "C:\\mwdiag-newer";
  const std::string newer = newerFolder + "\\version.dll";
  ASSERT_TRUE(platform::CreateFolders(newerFolder));
  ASSERT_TRUE(platform::CopyFileReplacing(backup, newer));
  ASSERT_TRUE(SetFileVersion(newer, 9, 0, 0, 0));
  ASSERT_TRUE(SetFileVersion(system, 1, 0, 0, 0));
  ASSERT_EQ(VersionOf(system), "1.0.0.0");

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + MwDiagPath() + "\"";
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process));
  platform::UniqueHandle processHandle(process.hProcess), thread(process.hThread);
  // Whatever fails below, the program ends and the machine is put back.
  struct Cleanup {
    HANDLE process;
    std::string backup, system, newer, newerFolder;
    // This object is declared after the handle owners, so it is destroyed before them. The process
    // handle is therefore still open while the destructor waits on or terminates the program; it
    // then restores version.dll from the backup and removes the newer copy and its folder.
    ~Cleanup() {
      if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, kPatience);
      }
      platform::CopyFileReplacing(backup, system);
      platform::RemoveFile(newer);
      platform::RemoveEmptyFolder(newerFolder);
    }
  } cleanup{process.hProcess, backup, system, newer, newerFolder};
  const DWORD pid = process.dwProcessId;

  // The main window is a dialog without an owner; the questions found later are owned by it.
  HWND main = WaitFor([&] { return FindDialog(pid, nullptr, L"Mendwell 2001 Diagnostics"); });
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(ItemText(main, IDC_START), "&Start");
  EXPECT_EQ(ItemText(main, IDCANCEL), "&Close");
  // Together, the three items read as one sentence.
  EXPECT_EQ(ItemText(main, IDC_STATUS1) + " " + ItemText(main, 1062) + " " + ItemText(main, 1063),
            "Click Start to begin the diagnose");
  Photograph(main, "diag-1-ready");

  // Posting the click, rather than sending it, leaves the runner free while the program handles
  // it.
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), 0);
  // The Close button turning into Cancel shows the run has started.
  ASSERT_NE(
      WaitFor([&]() -> HWND { return ItemText(main, IDCANCEL) == "&Cancel" ? main : nullptr; }),
      nullptr);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, IDC_START)));
  EXPECT_EQ(ItemText(main, IDC_STATUS1), "Working");
  Photograph(main, "diag-2-running");

  // "&Cancel" asks first; "&No" lets the run go on where it was.
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  HWND confirm = WaitFor([&] { return FindDialog(pid, main, L"Mendwell 2001 Diagnostics"); });
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(ItemText(confirm, 0xFFFF),
            "This will cause the diagnose program to be closed.\r\n\r\nAre you sure you want to "
            "terminate the execution?");
  PostMessageW(confirm, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
  EXPECT_NE(WaitFor([&]() -> HWND { return IsWindow(confirm) ? nullptr : main; }), nullptr);
  // A timeout of zero only asks whether the process has ended; WAIT_TIMEOUT means it has not.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  // Every question is answered: "&Yes" for version.dll, "&No" for anything else.
  bool askedForFile = false;
  // The loop ends when the Start button reads Report, which marks the end of the run, or when the
  // whole-run patience has passed.
  const DWORD start = GetTickCount();
  while (ItemText(main, IDC_START) != "&Report" && GetTickCount() - start < kRunPatience) {
    HWND question = FindDialog(pid, main, L"Confirmation request");
    if (!question) {
      Sleep(100);
      continue;
    }
    const std::string title = ItemText(question, IDC_MB_TITLE);
    // Only the question about version.dll is answered Yes; any other question gets No.
    if (title == "Try to replace the version.dll file?") {
      askedForFile = true;
      EXPECT_EQ(ItemText(question, IDC_MB_TEXT),
                "The component 'version.dll' currently found on your system is too old. A newer "
                "component was found at the following location:\r\n    " +
                    newer + "\r\n\r\nOverwrite the old version with the new one?");
      EXPECT_EQ(ItemText(question, IDOK), "&Yes");
      EXPECT_EQ(ItemText(question, IDCANCEL), "&No");
      // The checkbox for not asking again stays hidden for this question.
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(question, IDC_MB_DONTASK)));
      Photograph(question, "diag-3-question");
      PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else {
      PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    // Waits until the question is destroyed or hidden before looking for the next one, so the same
    // box is not answered twice.
    WaitFor(
        [&]() -> HWND { return IsWindow(question) && IsWindowVisible(question) ? nullptr : main; });
  }
  ASSERT_EQ(ItemText(main, IDC_START), "&Report");
  EXPECT_TRUE(askedForFile);
  EXPECT_EQ(ItemText(main, IDCANCEL), "&Close");
  EXPECT_EQ(ItemText(main, IDC_STATUS1), "Finished.");
  EXPECT_EQ(ItemText(main, 1064), "for a detailed list of results.");
  Photograph(main, "diag-4-finished");
  // The replaced file now carries the newer copy's version.
  EXPECT_EQ(VersionOf(system), "9.0.0.0");

  // Clicking the same button again, now labelled Report, switches to the report page, where the
  // button reads Save.
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), 0);
  ASSERT_NE(
      WaitFor([&]() -> HWND { return ItemText(main, IDC_START) == "&Save" ? main : nullptr; }),
      nullptr);
  HWND edit = GetDlgItem(main, IDC_REPORT);
  EXPECT_TRUE(IsWindowVisible(edit));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(main, IDC_FRAME3)));
  EXPECT_EQ(ItemText(main, 1062), "Save");
  const std::string report = WindowText(edit);
  const auto lines = ReportLines(report);
  EXPECT_TRUE(HasLine(lines, "        SOLVED: Successfully copied the component '" + newer +
                                 "' to '" + system + "'"))
      << report;
  EXPECT_TRUE(HasLine(lines, "        Status: FIXED.")) << report;
  Photograph(main, "diag-5-report");

  // Ctrl+A must select the whole report, from 0 to the text's length.
  PressCtrlA(main, edit);
  DWORD selStart = 0, selEnd = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
               reinterpret_cast<LPARAM>(&selEnd));
  EXPECT_EQ(selStart, 0u);
  EXPECT_EQ(selEnd, static_cast<DWORD>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0)));

  const std::string saved = platform::TempFolder() + "diag-saved-report.txt";
  platform::RemoveFile(saved);
  // The save dialog opens in the middle of the screen, wherever its owner is.
  SetWindowPos(main, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), 0);
  HWND save = WaitFor([&] { return FindDialog(pid, main, L"Save detailed report to..."); });
  ASSERT_NE(save, nullptr);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(save, MONITOR_DEFAULTTOPRIMARY), &monitor);
  // Edge sums are compared instead of midpoints, so nothing is rounded until the final halving.
  // Example: a dialog 3 pixels right of centre gives a sum difference of 6 and an offset of 3.
  const auto offCentre = [&] {
    RECT frame{};
    GetWindowRect(save, &frame);
    return std::max(std::abs((frame.left + frame.right) - (monitor.rcWork.left + monitor.rcWork.right)),
                    std::abs((frame.top + frame.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom))) / 2;
  };
  // The dialog may move after it first appears, so the test waits until it is visible and within 2
  // pixels of the work area's centre.
  WaitFor([&]() -> HWND { return IsWindowVisible(save) && offCentre() <= 2 ? save : nullptr; });
  EXPECT_LE(offCentre(), 2);
  HWND name = GetDlgItem(save, 1148);
  ASSERT_NE(name, nullptr);
  const std::wstring widePath(saved.begin(), saved.end());
  // The full path is set as the text of the item with id 1148, and then OK is posted.
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(widePath.c_str()));
  PostMessageW(save, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_NE(WaitFor([&]() -> HWND { return platform::FileExists(saved) ? main : nullptr; }),
            nullptr);
  // The file can exist before it is fully written, hence the pause before comparing.
  Sleep(300);
  // The saved file holds the report's text plus a final line break.
  EXPECT_EQ(platform::ReadWholeFile(saved).value_or(""), report + "\r\n");

  PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, kPatience), WAIT_OBJECT_0);
  // code starts at 1, so a failed GetExitCodeProcess cannot pass as exit 0.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace mw::diag::test
