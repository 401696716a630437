#include "platform/win32/prompt_win32.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/log_folder.h"

namespace mw::platform {
namespace {

// The box itself needs a person to answer it; its style is checked here.
TEST(Win32PromptTest, StyleCombinesButtonsIconAndDefaultButton) {
  struct Case {
    PromptButtons buttons;
    PromptIcon icon;
    int defaultButton;
    UINT style;
  };
  const Case cases[] = {
      {PromptButtons::Ok, PromptIcon::Critical, 1, MB_OK | MB_ICONERROR},
      {PromptButtons::YesNo, PromptIcon::Question, 2, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2},
      {PromptButtons::YesNoCancel, PromptIcon::Exclamation, 3,
       MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3},
      {PromptButtons::OkCancel, PromptIcon::Information, 1, MB_OKCANCEL | MB_ICONINFORMATION},
      {PromptButtons::AbortRetryIgnore, PromptIcon::None, 2, MB_ABORTRETRYIGNORE | MB_DEFBUTTON2},
      {PromptButtons::RetryCancel, PromptIcon::Critical, 0, MB_RETRYCANCEL | MB_ICONERROR},
      {PromptButtons::YesNo, PromptIcon::None, 4, MB_YESNO},
  };
  for (const auto& c : cases) {
    PromptRequest request;
    request.buttons = c.buttons;
    request.icon = c.icon;
    request.defaultButton = c.defaultButton;
    EXPECT_EQ(MessageBoxStyle(request), c.style)
        << static_cast<int>(c.buttons) << " " << static_cast<int>(c.icon) << " " << c.defaultButton;
  }
}

TEST(LogLocationWin32Test, LogLivesInTheProgramFolderAndIsStampedInUserFormats) {
  EXPECT_EQ(LogFolder(), ProgramFolder());
  const LocalTimestamp now = LogTimestamp();
  SYSTEMTIME today{};
  ::GetLocalTime(&today);
  // Whatever the user's formats, the short date shows the year's last two
  // digits and the long time has a separator between its fields.
  EXPECT_NE(now.date.find(std::to_string(today.wYear % 100)), std::string::npos) << now.date;
  EXPECT_GE(now.time.size(), 5u) << now.time;
}

}  // namespace
}  // namespace mw::platform
