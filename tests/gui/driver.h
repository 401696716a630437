// Drives the suite's windows from the test runner, in-process or in another
// process (under wine64 and Xvfb): finds windows by process and owner, reads
// text, tree items, list lines and status-bar parts (across processes
// through a buffer in the other process), answers message boxes, sends the
// builder's commands by their table numbers and photographs windows.
//
// Everything polls with a patience (WaitFor) instead of sleeping a fixed time.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/png_file.h"

namespace mw::test::gui {

inline constexpr DWORD kPatience = 15000;  // ms for any one step

// $MW_ARTEFACTS, or "artefacts" beside the runner; created when missing.
std::string ArtefactFolder();

// Polls until `found` gives a window (or `done` is true), or the patience runs out.
HWND WaitFor(const std::function<HWND()>& found, DWORD patience = kPatience);
bool WaitUntil(const std::function<bool()>& done, DWORD patience = kPatience);

// A visible top-level dialog (#32770) of the process with the given owner
// (nullptr: an unowned one).
HWND FindDialog(DWORD processId, HWND owner);
// A top-level window of the process with the given class (visible or not).
HWND FindTopWindow(DWORD processId, const wchar_t* className);
// The first descendant of `parent` with the class (and, when not 0, the id).
HWND FindDescendant(HWND parent, const wchar_t* className, int id = 0);

// Texts, in UTF-8 as the programs' core keeps them.
std::string ControlText(HWND dialog, int id);
std::string WindowText(HWND window);

// Saves a picture of the window (after letting it finish painting) as
// <ArtefactFolder>\<name>.png; false when it could not be written.
bool Photograph(HWND window, const std::string& name);
// The same, giving the picture to check what it shows (a pixel of the
// window's own artwork); empty when it could not be written.
ScreenPicture TakePhotograph(HWND window, const std::string& name);

// Lets the window's thread handle what is queued (SendMessageTimeout WM_NULL).
void Settle(HWND window);

// A program started for one test: killed when the test fails before it ended.
class Launch {
 public:
  // commandLine: the full command line (program name quoted by the caller).
  explicit Launch(const std::string& commandLine);
  ~Launch();
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  bool Started() const { return process_.hProcess != nullptr; }
  DWORD Id() const { return process_.dwProcessId; }
  // The exit code once the program ended within the patience; nullopt when
  // it is still running.
  std::optional<DWORD> Wait(DWORD patience = kPatience);
  // The program's main window (a top-level window of this class), once it
  // exists and is visible or minimised.
  HWND MainWindow(const wchar_t* className, DWORD patience = kPatience);

 private:
  PROCESS_INFORMATION process_{};
  bool ended_ = false;
};

// A tree item as another process shows it.
struct TreeItemView {
  std::string text;
  int depth = 0;
  int stateImage = 0;  // the state image index (the builder's item action)
  bool expanded = false;
  bool bold = false;
  HTREEITEM item = nullptr;  // for TVM_SELECTITEM and the like
};
// Every item of a SysTreeView32 in display order (children after their
// parent), read across processes.
std::vector<TreeItemView> ReadTree(HWND tree);

// The lines of a list box (read with the W messages, which Wine needs).
std::vector<std::string> ReadList(HWND list);
// The rows of a report-style SysListView32, `columns` cells each, across processes.
std::vector<std::vector<std::string>> ReadListView(HWND list, int columns);
// The text of a status bar's part, across processes.
std::string StatusBarText(HWND bar, int part);

// Finds the process's message box owned by `owner` whose text contains
// `contains`, and presses `button` (IDYES, IDNO, IDCANCEL, IDOK). Returns
// the box's text, or nullopt when no such box came.
std::optional<std::string> AnswerBox(DWORD processId, HWND owner, const std::string& contains,
                                     int button, DWORD patience = kPatience);

// The builder's commands by their identifiers ("ID_BuildPatcher"): posted,
// as a menu click would be (modal windows may open); the state as the main
// window answers its command-state message (bit 0 enabled, 1 checked,
// 2 visible; -1 unknown).
void Command(HWND main, const std::string& id);
int State(HWND main, const std::string& id);

}  // namespace mw::test::gui
