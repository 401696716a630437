/*
 * Answers prompts from a queue and falls back to the request's default button when the queue is
 * empty.
 */
#include "support/scripted_prompt.h"

namespace mw::test {

namespace {
using platform::PromptAnswer;
using platform::PromptButtons;

PromptAnswer DefaultAnswer(const platform::PromptRequest& request) {
  // The rows are indexed by the numeric value of request.buttons; at() throws for a value past the
  // sixth row.
  static const std::vector<std::vector<PromptAnswer>> kButtons = {
      {PromptAnswer::Ok},
      {PromptAnswer::Ok, PromptAnswer::Cancel},
      {PromptAnswer::Abort, PromptAnswer::Retry, PromptAnswer::Ignore},
      {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel},
      {PromptAnswer::Yes, PromptAnswer::No},
      {PromptAnswer::Retry, PromptAnswer::Cancel},
  };
  const auto& buttons = kButtons.at(static_cast<std::size_t>(request.buttons));
  // defaultButton counts from 1. With the row {Yes, No, Cancel}, 2 gives No; 0, or a number past
  // the row's end, gives the first button.
  const auto position = static_cast<std::size_t>(request.defaultButton - 1);
  return position < buttons.size() ? buttons[position] : buttons.front();
}
}  // namespace

PromptAnswer ScriptedPrompt::Ask(const platform::PromptRequest& request) {
  asked_.push_back(request);
  if (answers_.empty()) return DefaultAnswer(request);
  const PromptAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

}  // namespace mw::test
