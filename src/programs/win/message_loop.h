// The program's message loop. Keyboard messages first go to the registered
// modeless dialogs (Tab, Enter and Esc work in them), then to the accelerator
// table of the window that set one, and only then are dispatched.
//
// Everything runs on the one user-interface thread.
#pragma once

#include <windows.h>

namespace mw::win {

// Modeless dialogs whose keys IsDialogMessage handles; remove before destroying.
void AddModelessDialog(HWND dialog);
void RemoveModelessDialog(HWND dialog);

// Accelerators translated for messages to `window` and its descendants;
// `table` nullptr removes them. The caller keeps the table alive.
void SetAccelerators(HWND window, HACCEL table);

// Runs until WM_QUIT and returns its exit code.
int RunMessageLoop();

// Handles the messages waiting now, keeping windows painted and responsive
// during long work on this thread. False when WM_QUIT arrived; it is posted
// again so that the outer loop ends too.
bool PumpPendingMessages();

}  // namespace mw::win
