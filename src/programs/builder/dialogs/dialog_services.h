// What the builder's dialogs use from the program around them. The main
// window fills one of these; the tests fill it with doubles.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/common/app_settings.h"
#include "core/engine/file_comparer.h"
#include "platform/file_dialogs.h"
#include "platform/prompt.h"
#include "programs/win/placed_dialog.h"

namespace mw::builder {

// Keeps a dialog's position between openings (the window layer's).
using IDialogPlacement = win::IDialogPlacement;

struct DialogServices {
  // The settings store ("LastPaths", "Wizards\AddItems", the options). May be
  // null: nothing is read or stored then.
  CAppSettings* settings = nullptr;
  // Message boxes; null: system message boxes owned by the dialog.
  platform::IPrompt* prompt = nullptr;
  // Open-file dialogs and the folder picker; null: the system's, owned by the dialog.
  platform::IFileDialogs* fileDialogs = nullptr;
  // Whether two files are identical; null: a streaming comparison.
  IFileComparer* comparer = nullptr;
  // Opens the help contents, then the topic; failures are not reported. May be empty.
  std::function<void(std::string_view topic)> showHelp;
  // May be null: dialogs open centred on their owner.
  IDialogPlacement* placement = nullptr;
};

}  // namespace mw::builder
