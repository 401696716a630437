// Small pieces the builder's dialogs share: text of controls in UTF-8, the
// bold label font, the builder's link labels hosted in a
// dialog, and a prompt that falls back to the system's message box.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompt.h"
#include "platform/win32/file_dialogs_win32.h"
#include "platform/win32/prompt_win32.h"
#include "programs/builder/dialogs/dialog_services.h"
#include "programs/controls/qv_controls.h"
#include "programs/win/gdi.h"

namespace mw::builder {

// A control's text; SetControlText the reverse.
std::string ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const std::string& text);

// Names of files and folders must reach the patch set exactly: an unpaired
// surrogate (legal in an NTFS name) has no UTF-8 form and would be stored as
// U+FFFD, naming another file. The box's text when it is exact, else nullopt.
std::optional<std::string> ExactControlText(HWND dialog, int id);
// Checks the boxes in order (ids without a control are skipped); at the
// first inexact one shows the warning, focuses that box and returns false.
bool CheckExactNames(HWND dialog, std::initializer_list<int> ids, platform::IPrompt& prompt);
// A path chosen in a file dialog or the folder picker, which give such a
// character as U+FFFD: false after the warning.
bool AcceptChosenName(const std::string& chosen, platform::IPrompt& prompt);
// "The name '...' contains characters ...".
std::string InexactNameMessage(const std::string& shown);

// A bold (and optionally larger) copy of a dialog's font, owned here and
// set on the given labels.
using LabelFont = win::DialogFont;

// The "[Pick File]"/"[Browse]"/"[Change]" links of one dialog: the builder's
// own link label controls from the template, given their caption and a
// click handler.
class LinkLabels : public controls::IControlSite {
 public:
  void Attach(HWND dialog, int id, const std::string& caption, std::function<void()> onClick);
  void Click(controls::IControl& link) override;

 private:
  struct Entry {
    HWND window;
    std::function<void()> onClick;
  };
  std::vector<Entry> entries_;
};

// The services' prompt, or a system message box owned by `owner`.
class DialogPrompt {
 public:
  DialogPrompt(const DialogServices& services, HWND owner)
      : chosen_(services.prompt), fallback_(owner) {}
  platform::IPrompt& Get() { return chosen_ ? *chosen_ : fallback_; }

 private:
  platform::IPrompt* chosen_;
  platform::Win32Prompt fallback_;
};

// The services' file dialogs, or the system's owned by `owner`.
class DialogFileDialogs {
 public:
  DialogFileDialogs(const DialogServices& services, HWND owner)
      : chosen_(services.fileDialogs), fallback_(owner) {}
  platform::IFileDialogs& Get() { return chosen_ ? *chosen_ : fallback_; }

 private:
  platform::IFileDialogs* chosen_;
  platform::Win32FileDialogs fallback_;
};

// Places a child dialog over a hidden frame control of its parent.
void PlaceOverFrame(HWND child, HWND parent, int frameId);

// A list box's rows: all replaced by `rows` (the selection kept at `selected`
// when there is such a row), the selected row (-1 for none), all read back.
void SetListRows(HWND dialog, int id, const std::vector<std::string>& rows, int selected);
int SelectedListRow(HWND dialog, int id);
std::vector<std::string> ListRows(HWND dialog, int id);

// Selects all text of an edit control (on focus).
void SelectAllText(HWND edit);

// The builder's folder, with a trailing backslash, for file dialogs that
// have no last-used folder.
std::string BuilderFolder();

// Calls the services' help for a topic, ignoring any failure.
void ShowHelpTopic(const DialogServices& services, std::string_view topic);

}  // namespace mw::builder
