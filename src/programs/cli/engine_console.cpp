#include "programs/cli/engine_console.h"

#include "platform/file_system.h"
#include "programs/cli/system_console.h"

namespace mw::cli {

void ConsoleEngineEvents::AddStatusLine(const std::string& text) {
  FlushLine();
  pending_ = text;
  hasPending_ = true;
}

void ConsoleEngineEvents::Progress(std::int16_t& percent) {
  status_.Progress(static_cast<std::size_t>(percent < 0 ? 0 : percent), 100, pending_);
}

void ConsoleEngineEvents::FlushLine() {
  if (hasPending_) status_.Line(pending_);
  pending_.clear();
  hasPending_ = false;
}

namespace {

platform::ConsolePrompt::AnswerPolicy YesPolicy(bool yes) {
  using platform::PromptAnswer;
  using platform::PromptButtons;
  if (!yes) return {};
  return {{PromptButtons::YesNo, PromptAnswer::Yes},
          {PromptButtons::YesNoCancel, PromptAnswer::Yes},
          {PromptButtons::OkCancel, PromptAnswer::Ok}};
}

}  // namespace

FlagPrompt::FlagPrompt(bool yes, std::ostream& out) : console_(YesPolicy(yes), out) {}

platform::PromptAnswer FlagPrompt::Ask(const platform::PromptRequest& request) {
  const platform::PromptAnswer answer = console_.Ask(request);
  if (answer == platform::PromptAnswer::No || answer == platform::PromptAnswer::Cancel) {
    declined_ = true;
  }
  return answer;
}

bool LoadPatchSetArgument(CommandRun& run, CPatchSet& set) {
  set.PathFileName = FullPathFromArgument(run.arguments.positional[0]);
  if (platform::FileExists(set.PathFileName) && set.LoadFromFile()) return true;
  run.Error("refused: " + run.arguments.positional[0] + " cannot be read as a patch set");
  return false;
}

}  // namespace mw::cli
