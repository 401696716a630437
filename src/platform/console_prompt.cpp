/*
 * Answers prompts without reading input. The constructor checks that each policy answer is among
 * the answers its button set offers. Ask then takes the policy's answer, or the set's safe answer
 * when there is none, and echoes the question, the buttons and the choice to the stream.
 */
#include "platform/console_prompt.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/prompt_buttons.h"

namespace mw::platform {

namespace {
// The stream adds the system's own line ends; a CR of ours would double them.
std::string WithPlainLineEnds(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the CR of a CR LF pair is dropped; a lone CR is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result += text[i];
  }
  return result;
}

std::string ButtonList(const std::vector<PromptAnswer>& offered) {
  std::string list;
  for (const PromptAnswer answer : offered) {
    if (!list.empty()) list += ", ";
    list += AnswerName(answer);
  }
  return list;
}
}  // namespace

ConsolePrompt::ConsolePrompt(AnswerPolicy policy, std::ostream& out)
    : policy_(std::move(policy)), out_(out) {
  // The check runs once here, so Ask can return a policy answer without checking it again.
  for (const auto& [buttons, answer] : policy_) {
    const std::vector<PromptAnswer> offered = OfferedAnswers(buttons);
    if (std::find(offered.begin(), offered.end(), answer) == offered.end()) {
      throw std::invalid_argument(std::string("the answer ") + AnswerName(answer) +
                                  " is not one of the buttons " + ButtonList(offered));
    }
  }
}

PromptAnswer ConsolePrompt::Ask(const PromptRequest& request) {
  const std::vector<PromptAnswer> offered = OfferedAnswers(request.buttons);
  const auto chosen = policy_.find(request.buttons);
  const PromptAnswer answer =
      chosen != policy_.end() ? chosen->second : SafeAnswer(request.buttons);
  // The buttons and the answer share one line, as in "[Yes, No] answered: No"; std::endl flushes
  // it at once.
  out_ << "--- " << request.title << " ---\n"
       << WithPlainLineEnds(request.text) << "\n"
       << "[" << ButtonList(offered) << "] answered: " << AnswerName(answer) << std::endl;
  return answer;
}

}  // namespace mw::platform
