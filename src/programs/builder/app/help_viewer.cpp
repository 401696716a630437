/*
 * Opens the help file through HTML Help, which is loaded from hhctrl.ocx on first need, or through
 * an injected HelpCall that replaces the library entirely. Each Show method first runs Ready,
 * which checks the file and the help function and reports a missing one through a message. It then
 * passes Call a UTF-8 target, which Call widens for HtmlHelpW. opened_ lets CloseAll, which the
 * destructor also runs, skip the close request when nothing was shown.
 */
#include "programs/builder/app/help_viewer.h"

#include "core/app/main_window_rules.h"
#include "platform/file_system.h"
#include "platform/win32/prompt_win32.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {
// HTML Help commands (htmlhelp.h); the library itself is loaded at run time.
constexpr UINT kDisplayTopic = 0x0000;
constexpr UINT kDisplayToc = 0x0001;
constexpr UINT kDisplayIndex = 0x0002;
constexpr UINT kCloseAll = 0x0012;

constexpr char kHelpFileName[] = "Mendwell.chm";
constexpr char kWindowType[] = "Main";

// Shows the message through the given prompt or, when there is none, through a system box owned by
// owner; the answer is not used.
void Tell(HWND owner, platform::IPrompt* prompt, const std::string& text) {
  platform::PromptRequest request;
  request.text = text;
  request.title = kApplicationTitle;
  request.icon = platform::PromptIcon::Exclamation;
  if (prompt) {
    prompt->Ask(request);
    return;
  }
  platform::Win32Prompt box(owner);
  box.Ask(request);
}
}  // namespace

std::string DefaultHelpFile() {
  std::string folder = platform::ProgramFolder();
  // A separator is added only when missing, so a folder with or without a trailing backslash gives
  // the same path, and an empty folder gives the bare file name.
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + kHelpFileName;
}

HelpViewer::HelpViewer(std::string helpFile, HelpCall call)
    : helpFile_(helpFile.empty() ? DefaultHelpFile() : std::move(helpFile)),
      call_(std::move(call)) {}

HelpViewer::~HelpViewer() {
  CloseAll();
  if (library_) ::FreeLibrary(library_);
}

std::string HelpViewer::WindowTarget() const { return helpFile_ + ">" + kWindowType; }

bool HelpViewer::Ready(HWND owner, platform::IPrompt* prompt, Outcome& outcome) {
  // Checked every time: the file may be installed or removed while the
  // builder runs, and HTML Help itself says nothing about a missing file.
  if (!platform::FileExists(helpFile_)) {
    Tell(owner, prompt,
         "The help file '" + helpFile_ +
             "' could not be found. Install Quiverly Mendwell 2001 again to restore it.");
    outcome = Outcome::kMissingFile;
    return false;
  }
  // With a HelpCall injected, the library is never loaded; a library that loaded without a
  // HtmlHelpW export is kept, and the export is looked up again on the next request.
  if (!htmlHelp_ && !call_) {
    if (!library_) library_ = ::LoadLibraryW(L"hhctrl.ocx");
    if (library_) {
      htmlHelp_ = reinterpret_cast<HtmlHelpFunction>(
          reinterpret_cast<void*>(::GetProcAddress(library_, "HtmlHelpW")));
    }
    if (!htmlHelp_) {
      Tell(owner, prompt,
           "The help cannot be shown: Microsoft HTML Help (hhctrl.ocx) is not installed on this "
           "computer.");
      outcome = Outcome::kNoHelpSystem;
      return false;
    }
  }
  return true;
}

HWND HelpViewer::Call(HWND owner, const char* file, UINT command) {
  if (call_) return call_(owner, file, command);
  // The help file's folder may be named in any script.
  const std::wstring wide = file ? win::Widen(file) : std::wstring();
  return htmlHelp_(owner, file ? wide.c_str() : nullptr, command, 0);
}

HelpViewer::Outcome HelpViewer::ShowContents(HWND owner, platform::IPrompt* prompt) {
  return ShowPane(owner, prompt, kDisplayToc);
}

HelpViewer::Outcome HelpViewer::ShowIndex(HWND owner, platform::IPrompt* prompt) {
  return ShowPane(owner, prompt, kDisplayIndex);
}

HelpViewer::Outcome HelpViewer::ShowPane(HWND owner, platform::IPrompt* prompt, UINT command) {
  Outcome outcome = Outcome::kFailed;
  if (!Ready(owner, prompt, outcome)) return outcome;
  const HWND shown = Call(owner, WindowTarget().c_str(), command);
  // Once true, opened_ stays true until CloseAll, so a later failed call does not lose track of a
  // window that is still open.
  opened_ = opened_ || shown;
  return shown ? Outcome::kShown : Outcome::kFailed;
}

HelpViewer::Outcome HelpViewer::ShowTopic(HWND owner, std::string_view topic,
                                          platform::IPrompt* prompt) {
  Outcome outcome = Outcome::kFailed;
  if (!Ready(owner, prompt, outcome)) return outcome;
  HWND shown = Call(owner, WindowTarget().c_str(), kDisplayToc);
  // For the topic "htm/A.htm" and the file C:\P\Mendwell.chm, the target is
  // C:\P\Mendwell.chm::/htm/A.htm>Main.
  const std::string target = helpFile_ + "::/" + std::string(topic) + ">" + kWindowType;
  // When the topic page opens, its window becomes the result; when it fails, the contents window
  // alone still counts as shown.
  if (HWND page = Call(owner, target.c_str(), kDisplayTopic)) shown = page;
  opened_ = opened_ || shown;
  return shown ? Outcome::kShown : Outcome::kFailed;
}

void HelpViewer::CloseAll() {
  if ((htmlHelp_ || call_) && opened_) Call(nullptr, nullptr, kCloseAll);
  opened_ = false;
}

}  // namespace mw::builder
