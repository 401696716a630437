// In-process driving of the builder's dialogs: each is opened modeless (the
// same template, class and handlers as the modal display), driven through
// its controls as a person would, and photographed to $MW_ARTEFACTS.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/common/app_settings.h"
#include "gui/png_file.h"
#include "platform/file_system.h"
#include "platform/memory_registry.h"
#include "programs/builder/dialogs/dialog_resources.h"
#include "programs/builder/dialogs/dialog_services.h"
#include "programs/controls/control_window.h"
#include "programs/win/message_loop.h"
#include "programs/win/text.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompt.h"

namespace mw::test {

class DialogsFixture : public ::testing::Test {
 protected:
  DialogsFixture() : settings(registry) {
    settings.SetRootKey(platform::RegistryRoot::CurrentUser);
    settings.Init("Quiverly", "Mendwell 2001");
    services.settings = &settings;
    services.prompt = &prompt;
    services.fileDialogs = &fileDialogs;
    services.showHelp = [this](std::string_view topic) { helpTopics.emplace_back(topic); };
    controls::RegisterBuilderControlClasses(::GetModuleHandleW(nullptr));
  }

  static std::string Text(HWND dialog, int id) {
    wchar_t text[4096] = {};
    ::GetDlgItemTextW(dialog, id, text, 4096);
    return win::Narrow(text);
  }
  // Typing into a box: the control's text changes and its notifications run.
  static void Type(HWND dialog, int id, const std::string& text) {
    ::SetDlgItemTextW(dialog, id, win::Widen(text).c_str());
    win::PumpPendingMessages();
  }
  // A button pressed: its command reaches the dialog, enabled or not (check first).
  static void Press(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    win::PumpPendingMessages();
  }
  static void Toggle(HWND dialog, int id) {
    ::SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
    win::PumpPendingMessages();
  }
  static bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)); }
  static bool Checked(HWND dialog, int id) {
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
  }
  // A link label clicked from the keyboard.
  static void ClickLink(HWND dialog, int id) {
    ::SendDlgItemMessageW(dialog, id, WM_KEYDOWN, VK_SPACE, 0);
    win::PumpPendingMessages();
  }

  static std::string ArtefactFolder() {
    const char* folder = std::getenv("MW_ARTEFACTS");
    const std::string path = folder && *folder ? folder : platform::ProgramFolder() + "\\artefacts";
    platform::CreateFolders(path);
    return path;
  }
  static void Photograph(HWND window, const std::string& name) {
    ::ShowWindow(window, SW_SHOW);
    ::SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (int i = 0; i < 10; ++i) {
      win::PumpPendingMessages();
      ::Sleep(30);
    }
    EXPECT_TRUE(SaveWindowAsPng(window, ArtefactFolder() + "\\" + name + ".png")) << name;
  }

  platform::MemoryRegistry registry;
  CAppSettings settings;
  ScriptedPrompt prompt;
  ScriptedFileDialogs fileDialogs;
  std::vector<std::string> helpTopics;
  builder::DialogServices services;
};

}  // namespace mw::test
