// A prompt for programs without windows (mwbuild): it prints each question and
// answers it by a policy fixed when the prompt is made, never by reading input.
#pragma once

#include <iostream>
#include <map>
#include <ostream>

#include "platform/prompt.h"

namespace mw::platform {

class ConsolePrompt : public IPrompt {
 public:
  // The answer to give for each button set; a set without an entry gets its
  // safe answer (see SafeAnswer in prompt_buttons.h).
  using AnswerPolicy = std::map<PromptButtons, PromptAnswer>;

  // Throws std::invalid_argument when the policy gives a button set an answer
  // that the set does not offer (Yes for OK/Cancel). `out` must outlive the prompt.
  explicit ConsolePrompt(AnswerPolicy policy = {}, std::ostream& out = std::cerr);

  // Writes the title, the text (CR LF pairs become plain line ends), the
  // buttons and the answer to the stream, and returns the answer. Throws
  // std::invalid_argument for a button set outside PromptButtons.
  PromptAnswer Ask(const PromptRequest& request) override;

 private:
  AnswerPolicy policy_;
  std::ostream& out_;
};

}  // namespace mw::platform
