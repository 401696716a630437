// The main window's own rules that need no window: its caption, what the
// first activation does with the command line, when a close is refused, how
// the answer to the save question continues, and the exit code of an
// unattended build (/build /quit).
#pragma once

#include <string>

#include "core/app/command_line_options.h"
#include "platform/prompt.h"

namespace mw {

inline constexpr const char* kApplicationTitle = "Quiverly Mendwell 2001";

// "Quiverly Mendwell 2001 - [<file name>]".
std::string MainCaption(const std::string& fileName);

// "Save changes to <file name>?"
std::string SaveChangesQuestion(const std::string& fileName);

// A set that was never named: its path, in lower case, is "untitled.pts".
bool IsUntitledPath(const std::string& pathFileName);

// The busy state: while any flag is set, commands, the tree, the detail
// links and dropped files are inert and the window refuses to close.
struct BusyState {
  bool building = false;
  bool testing = false;
  bool loading = false;
  bool Any() const { return building || testing || loading; }
};

// What the first activation does (later activations only lay out).
struct FirstActivationPlan {
  bool closeSplashNow = false;    // the start-up timer's routine at once
  bool build = false;             // ID_BuildPatcher
  bool quitAfterBuild = false;    // end the program without the closing steps
  bool startStartupTimer = false; // 1000 ms, once
};
FirstActivationPlan PlanFirstActivation(const CommandLineOptions& options);

// Whether the start-up timer closes the splash window and focuses the tree
// (not when started minimised: there is no splash window).
bool StartupTimerClosesSplash(const CommandLineOptions& options);

// How a close or a replacement of the set goes on after the save question.
enum class SaveQuestionOutcome { Save, Discard, Cancel };
SaveQuestionOutcome OutcomeOf(platform::PromptAnswer answer);

// The process exit code of an unattended build: 0 when the patcher was
// built, 1 when the named set could not be opened (nothing was built), 2 when
// the build failed or was refused. The same codes as mwbuild's.
inline constexpr int kExitBuilt = 0;
inline constexpr int kExitSetRefused = 1;
inline constexpr int kExitBuildFailed = 2;
int UnattendedExitCode(bool setOpened, bool built);

// The prompt of an unattended run (/build /quit): nobody is there to answer,
// so every question gets the answer that changes nothing (Cancel, else No,
// else OK) and is written to the error log under `source`, so that a script
// can see why the build did not do what it asked.
class UnattendedPrompt : public platform::IPrompt {
 public:
  explicit UnattendedPrompt(std::string source) : source_(std::move(source)) {}
  platform::PromptAnswer Ask(const platform::PromptRequest& request) override;
  int Asked() const { return asked_; }

 private:
  std::string source_;
  int asked_ = 0;
};

}  // namespace mw
