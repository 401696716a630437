#include "platform/win32/prompt_win32.h"

#include "platform/prompt_buttons.h"
#include "platform/win32/wide_path.h"

namespace mw::platform {

UINT MessageBoxStyle(const PromptRequest& request) {
  UINT style = static_cast<UINT>(request.buttons) | static_cast<UINT>(request.icon);
  if (request.defaultButton == 2) style |= MB_DEFBUTTON2;
  if (request.defaultButton == 3) style |= MB_DEFBUTTON3;
  return style;
}

PromptAnswer Win32Prompt::Ask(const PromptRequest& request) {
  // Validates the button set before anything is shown.
  const PromptAnswer safe = SafeAnswer(request.buttons);
  const int result = ::MessageBoxW(owner_, WideText(request.text).c_str(),
                                   WideText(request.title).c_str(), MessageBoxStyle(request));
  // 0 is a box that could not be shown; IDOK..IDNO are the only answers our
  // button sets can give.
  if (result < IDOK || result > IDNO) return safe;
  return static_cast<PromptAnswer>(result);
}

}  // namespace mw::platform
