/*
 * Empties the thread's queue without waiting, offering each message to an optional translator
 * before it is translated and dispatched.
 */
#include "programs/win/message_loop.h"

namespace mw::win {

namespace {
MessageTranslator g_translator = nullptr;
}  // namespace

void SetMessageTranslator(MessageTranslator translator) { g_translator = translator; }

void DispatchQueuedMessage(MSG& message) {
  // A translator that returns true has dealt with the message itself, so it is neither translated
  // nor dispatched.
  if (g_translator && g_translator(message)) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

bool PumpPendingMessages() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    DispatchQueuedMessage(message);
  }
  return true;
}

}  // namespace mw::win
