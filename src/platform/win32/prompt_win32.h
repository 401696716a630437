// The prompt of the Windows programs: a modal system message box.
#pragma once

#include <windows.h>

#include "platform/prompt.h"

namespace mw::platform {

class Win32Prompt : public IPrompt {
 public:
  // owner: the window the boxes belong to (disabled while a box is open);
  // nullptr for boxes without an owner.
  explicit Win32Prompt(HWND owner = nullptr) : owner_(owner) {}

  void SetOwner(HWND owner) { owner_ = owner; }
  HWND Owner() const { return owner_; }

  // Shows the box and waits for the user. The default button position 2 or 3
  // selects that button; any other position the first. When the box cannot be
  // shown at all (no desktop), the button set's safe answer is returned.
  // Throws std::invalid_argument for a button set outside PromptButtons.
  PromptAnswer Ask(const PromptRequest& request) override;

 private:
  HWND owner_;
};

// The MessageBoxA style flags for a request (buttons, icon, default button).
UINT MessageBoxStyle(const PromptRequest& request);

}  // namespace mw::platform
