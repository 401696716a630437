// A prompt that answers from a script and records every question it was asked.
#pragma once

#include <deque>
#include <vector>

#include "platform/prompt.h"

namespace mw::test {

class ScriptedPrompt : public platform::IPrompt {
 public:
  // Answers given in order; when the script runs out, the request's default
  // button is pressed.
  void Script(std::initializer_list<platform::PromptAnswer> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
  }

  platform::PromptAnswer Ask(const platform::PromptRequest& request) override;

  const std::vector<platform::PromptRequest>& Asked() const { return asked_; }

 private:
  std::deque<platform::PromptAnswer> answers_;
  std::vector<platform::PromptRequest> asked_;
};

}  // namespace mw::test
