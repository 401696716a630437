// The program's message loop and the pump for long work on its thread.
// Keyboard messages first go to the accelerator table of the window that set
// one, then to the registered modeless dialogs (Tab, Enter and Esc work in
// them), and only then are dispatched: in the loop and in the pump alike.
//
// Everything runs on the one user-interface thread. The patcher runtime
// links the pump alone (message_pump.cpp): it has no accelerators and no
// modeless dialogs.
#pragma once

#include <windows.h>

#include <functional>

namespace mw::win {

// Modeless dialogs whose keys IsDialogMessage handles; remove before destroying.
void AddModelessDialog(HWND dialog);
void RemoveModelessDialog(HWND dialog);

// Accelerators translated for key messages to `window` and its
// descendants; `table` nullptr translates none for now. The caller keeps the
// table alive. One window at a time has accelerators.
void SetAccelerators(HWND window, HACCEL table);
// Called before each key message to the accelerators' window is translated:
// it may bring the table up to date first (SetAccelerators).
void SetKeyRefresh(std::function<void()> refresh);
// The window's accelerators and key refresh go.
void RemoveAccelerators(HWND window);
// The loop's translation of one message (accelerators, then the modeless
// dialogs' keys): true when it was consumed and must not be dispatched.
bool TranslateKeys(MSG& message);

// Runs until WM_QUIT and returns its exit code.
int RunMessageLoop();

// Handles the messages waiting now, keeping windows painted and responsive
// during long work on this thread. False when WM_QUIT arrived; it is posted
// again so that the outer loop ends too.
bool PumpPendingMessages();

// Translates (accelerators, dialog keys) and dispatches one message.
void DispatchQueuedMessage(MSG& message);

// What the loop puts before dispatching: true when the message was consumed.
// Set by the accelerators and modeless dialogs above; nullptr for none.
using MessageTranslator = bool (*)(MSG& message);
void SetMessageTranslator(MessageTranslator translator);

}  // namespace mw::win
