/*
 * Keeps the loop's keyboard state in file-level globals: the registered modeless dialogs, the one
 * window with accelerators, its table and a refresh callback. Each registering call and
 * RunMessageLoop install TranslateKeys as the message translator. The loop then hands every
 * message to DispatchQueuedMessage until WM_QUIT.
 */
#include "programs/win/message_loop.h"

#include <algorithm>
#include <vector>

namespace mw::win {

namespace {

std::vector<HWND> g_modelessDialogs;
HWND g_acceleratorWindow = nullptr;
HACCEL g_accelerators = nullptr;
std::function<void()> g_keyRefresh;

bool IsKey(const MSG& message) {
  return message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
}

}  // namespace

bool TranslateKeys(MSG& message) {
  // Keys act for the window and the windows inside it, not for a dialog it owns.
  if (g_acceleratorWindow && IsKey(message) &&
      (message.hwnd == g_acceleratorWindow || ::IsChild(g_acceleratorWindow, message.hwnd))) {
    if (g_keyRefresh) g_keyRefresh();
    // The window and the table are read again after the refresh, which may have replaced or
    // removed them.
    if (g_accelerators && g_acceleratorWindow &&
        ::TranslateAcceleratorW(g_acceleratorWindow, g_accelerators, &message)) {
      return true;
    }
  }
  for (HWND dialog : g_modelessDialogs) {
    // A dialog destroyed without being removed is skipped rather than passed to IsDialogMessage.
    if (::IsWindow(dialog) && ::IsDialogMessageW(dialog, &message)) return true;
  }
  return false;
}

void AddModelessDialog(HWND dialog) {
  if (std::find(g_modelessDialogs.begin(), g_modelessDialogs.end(), dialog) ==
      g_modelessDialogs.end()) {
    g_modelessDialogs.push_back(dialog);
  }
  SetMessageTranslator(&TranslateKeys);
}

void RemoveModelessDialog(HWND dialog) { std::erase(g_modelessDialogs, dialog); }

void SetAccelerators(HWND window, HACCEL table) {
  g_acceleratorWindow = window;
  g_accelerators = table;
  SetMessageTranslator(&TranslateKeys);
}

void SetKeyRefresh(std::function<void()> refresh) { g_keyRefresh = std::move(refresh); }

void RemoveAccelerators(HWND window) {
  if (window != g_acceleratorWindow) return;
  g_acceleratorWindow = nullptr;
  g_accelerators = nullptr;
  g_keyRefresh = nullptr;
}

int RunMessageLoop() {
  SetMessageTranslator(&TranslateKeys);
  MSG message{};
  for (;;) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    // GetMessage returns 0 for WM_QUIT, whose wParam holds the exit code, and -1 on failure.
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return -1;
    DispatchQueuedMessage(message);
  }
}

}  // namespace mw::win
