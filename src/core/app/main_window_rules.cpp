/*
 * Implements the main window's rules that need no window: the caption and question texts, the
 * first-activation plan, the save outcome of a prompt answer, the unattended exit code and the
 * prompt that answers by itself. Only UnattendedPrompt keeps state, which is a count of the
 * questions it has answered.
 */
#include "core/app/main_window_rules.h"

#include "core/common/strings.h"
#include "core/common/trap.h"
#include "platform/prompt_buttons.h"

namespace mw {

std::string MainCaption(const std::string& fileName) {
  return std::string(kApplicationTitle) + " - [" + fileName + "]";
}

std::string SaveChangesQuestion(const std::string& fileName) {
  return "Save changes to " + fileName + "?";
}

bool IsUntitledPath(const std::string& pathFileName) {
  // The whole string is compared, so a path with a folder before untitled.pts does not match.
  return ToLower(pathFileName) == "untitled.pts";
}

FirstActivationPlan PlanFirstActivation(const CommandLineOptions& options) {
  FirstActivationPlan plan;
  // With /build the start-up timer is never started, so the splash closes only through
  // closeSplashNow.
  if (options.Build) {
    plan.closeSplashNow = true;
    plan.build = true;
    plan.quitAfterBuild = options.Quit;
  } else {
    plan.startStartupTimer = true;
  }
  return plan;
}

bool StartupTimerClosesSplash(const CommandLineOptions& options) { return !options.Minimized; }

SaveQuestionOutcome OutcomeOf(platform::PromptAnswer answer) {
  switch (answer) {
    case platform::PromptAnswer::Yes:
      return SaveQuestionOutcome::Save;
    case platform::PromptAnswer::No:
      return SaveQuestionOutcome::Discard;
    default:
      // A box closed any other way keeps everything as it is.
      return SaveQuestionOutcome::Cancel;
  }
}

int UnattendedExitCode(bool setOpened, bool built) {
  // A set that did not open gives 1 even when built is true.
  if (!setOpened) return kExitSetRefused;
  return built ? kExitBuilt : kExitBuildFailed;
}

platform::PromptAnswer UnattendedPrompt::Ask(const platform::PromptRequest& request) {
  ++asked_;
  // The answer is chosen before logging, so the log shows exactly the answer that is returned.
  const platform::PromptAnswer answer = platform::SafeAnswer(request.buttons);
  if (IErrorSink* sink = CurrentErrorSink()) {
    std::string text = request.text;
    // Line breaks become spaces so that each question takes a single log line.
    for (char& c : text) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    sink->Write("Unattended: '" + text + "' answered " + platform::AnswerName(answer), source_,
                0);
  }
  return answer;
}

}  // namespace mw
