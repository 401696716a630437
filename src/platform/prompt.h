// The question seam: a message box's text, title, buttons and icon in, the
// user's answer out.
//
// Implemented by the Windows programs with real message boxes, by mwbuild with
// console output and answers taken from its flags, and by the tests with
// scripted answers that also record what was asked.
#pragma once

#include <string>

namespace mw::platform {

// The values are those of the Win32 message box flags and results.
enum class PromptButtons {
  Ok = 0,
  OkCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5
};
enum class PromptIcon {
  None = 0,
  Critical = 0x10,
  Question = 0x20,
  Exclamation = 0x30,
  Information = 0x40
};
enum class PromptAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct PromptRequest {
  std::string text;
  std::string title;
  PromptButtons buttons = PromptButtons::Ok;
  PromptIcon icon = PromptIcon::None;
  int defaultButton = 1;  // 1-based position of the button that Enter presses
};

class IPrompt {
 public:
  virtual ~IPrompt() = default;
  virtual PromptAnswer Ask(const PromptRequest& request) = 0;
};

}  // namespace mw::platform
