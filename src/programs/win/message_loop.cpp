#include "programs/win/message_loop.h"

#include <algorithm>
#include <vector>

namespace mw::win {

namespace {

std::vector<HWND> g_modelessDialogs;
HWND g_acceleratorWindow = nullptr;
HACCEL g_accelerators = nullptr;

bool Translate(MSG& message) {
  if (g_accelerators && g_acceleratorWindow &&
      (message.hwnd == g_acceleratorWindow || ::IsChild(g_acceleratorWindow, message.hwnd)) &&
      ::TranslateAcceleratorW(g_acceleratorWindow, g_accelerators, &message)) {
    return true;
  }
  for (HWND dialog : g_modelessDialogs) {
    if (::IsWindow(dialog) && ::IsDialogMessageW(dialog, &message)) return true;
  }
  return false;
}

void Dispatch(MSG& message) {
  if (Translate(message)) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

}  // namespace

void AddModelessDialog(HWND dialog) {
  if (std::find(g_modelessDialogs.begin(), g_modelessDialogs.end(), dialog) ==
      g_modelessDialogs.end()) {
    g_modelessDialogs.push_back(dialog);
  }
}

void RemoveModelessDialog(HWND dialog) {
  std::erase(g_modelessDialogs, dialog);
}

void SetAccelerators(HWND window, HACCEL table) {
  g_acceleratorWindow = table ? window : nullptr;
  g_accelerators = table;
}

int RunMessageLoop() {
  MSG message{};
  for (;;) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return -1;
    Dispatch(message);
  }
}

bool PumpPendingMessages() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    Dispatch(message);
  }
  return true;
}

}  // namespace mw::win
