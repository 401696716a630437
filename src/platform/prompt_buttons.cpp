/*
 * Maps each button set to the answers its buttons give, picks the harmless answer from those, and
 * names answers for text output. SafeAnswer relies on OfferedAnswers, so an unknown button set
 * throws from both.
 */
#include "platform/prompt_buttons.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mw::platform {

std::vector<PromptAnswer> OfferedAnswers(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::Ok:
      return {PromptAnswer::Ok};
    case PromptButtons::OkCancel:
      return {PromptAnswer::Ok, PromptAnswer::Cancel};
    case PromptButtons::AbortRetryIgnore:
      return {PromptAnswer::Abort, PromptAnswer::Retry, PromptAnswer::Ignore};
    case PromptButtons::YesNoCancel:
      return {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel};
    case PromptButtons::YesNo:
      return {PromptAnswer::Yes, PromptAnswer::No};
    case PromptButtons::RetryCancel:
      return {PromptAnswer::Retry, PromptAnswer::Cancel};
  }
  // Reached only for a value outside the enumerators, such as a cast from 9, since the switch
  // returns for every named set.
  throw std::invalid_argument("unknown prompt button set " +
                              std::to_string(static_cast<int>(buttons)));
}

PromptAnswer SafeAnswer(PromptButtons buttons) {
  const std::vector<PromptAnswer> offered = OfferedAnswers(buttons);
  // The order sets the priority: YesNoCancel gives Cancel rather than No, and AbortRetryIgnore
  // gives Abort.
  for (const PromptAnswer safe : {PromptAnswer::Cancel, PromptAnswer::No, PromptAnswer::Abort}) {
    if (std::find(offered.begin(), offered.end(), safe) != offered.end()) return safe;
  }
  // Only the OK set gets here, because every other set offers Cancel, No or Abort.
  return offered.front();
}

const char* AnswerName(PromptAnswer answer) {
  switch (answer) {
    case PromptAnswer::Ok:
      return "OK";
    case PromptAnswer::Cancel:
      return "Cancel";
    case PromptAnswer::Abort:
      return "Abort";
    case PromptAnswer::Retry:
      return "Retry";
    case PromptAnswer::Ignore:
      return "Ignore";
    case PromptAnswer::Yes:
      return "Yes";
    case PromptAnswer::No:
      return "No";
  }
  return "?";
}

}  // namespace mw::platform
