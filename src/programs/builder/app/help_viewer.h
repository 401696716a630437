// The builder's help file, "Mendwell.chm" in the program's folder, opened
// through HTML Help in its window type "Main": the contents, the index, or
// the contents and then one topic (for the dialogs' Help buttons).
//
// hhctrl.ocx is loaded when help is first asked for, so that a system
// without HTML Help still runs the builder. A help file that is not there is
// said in a message box; other failures of the help system are ignored.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/prompt.h"

namespace mw::builder {

class HelpViewer {
 public:
  enum class Outcome {
    kShown,         // HTML Help opened (or raised) its window
    kMissingFile,   // the help file is not there; the message was shown
    kNoHelpSystem,  // hhctrl.ocx could not be loaded; the message was shown
    kFailed,        // HTML Help refused; nothing is said
  };

  // What HTML Help is asked: HtmlHelpW's arguments, the file in UTF-8 (with
  // "::/" and a topic, and ">" and the window type; or nothing for
  // HH_CLOSE_ALL).
  using HelpCall = std::function<HWND(HWND owner, const char* file, UINT command)>;

  // helpFile: the full path of the .chm; empty: Mendwell.chm in the
  // program's folder. call: HTML Help itself when empty (hhctrl.ocx).
  explicit HelpViewer(std::string helpFile = {}, HelpCall call = {});
  ~HelpViewer();
  HelpViewer(const HelpViewer&) = delete;
  HelpViewer& operator=(const HelpViewer&) = delete;

  const std::string& HelpFile() const { return helpFile_; }

  // prompt: where the missing-file message goes (null: a system box owned
  // by `owner`).
  Outcome ShowContents(HWND owner, platform::IPrompt* prompt);
  Outcome ShowIndex(HWND owner, platform::IPrompt* prompt);
  // The contents, then the topic ("htm/MendwellBuilderOptions.htm").
  Outcome ShowTopic(HWND owner, std::string_view topic, platform::IPrompt* prompt);

  // Closes every help window this process opened (at the program's end).
  void CloseAll();

 private:
  using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

  // Checks the file and loads HTML Help; the outcome when either fails.
  bool Ready(HWND owner, platform::IPrompt* prompt, Outcome& outcome);
  std::string WindowTarget() const;  // "<file>>Main"

  HWND Call(HWND owner, const char* file, UINT command);
  // The contents or the index pane (command) of the help file.
  Outcome ShowPane(HWND owner, platform::IPrompt* prompt, UINT command);

  std::string helpFile_;
  HelpCall call_;
  HMODULE library_ = nullptr;
  HtmlHelpFunction htmlHelp_ = nullptr;
  bool opened_ = false;
};

// "<program folder>\Mendwell.chm".
std::string DefaultHelpFile();

}  // namespace mw::builder
