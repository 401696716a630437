// What a prompt's button sets offer, shared by the prompt implementations.
#pragma once

#include <vector>

#include "platform/prompt.h"

namespace mw::platform {

// The answers of a button set's buttons, left to right. Throws
// std::invalid_argument for a value outside PromptButtons.
std::vector<PromptAnswer> OfferedAnswers(PromptButtons buttons);

// The answer that changes nothing: Cancel when offered, else No, else Abort;
// OK for the OK button alone. Throws like OfferedAnswers.
PromptAnswer SafeAnswer(PromptButtons buttons);

// "OK", "Cancel", "Yes", ...; "?" for a value outside PromptAnswer.
const char* AnswerName(PromptAnswer answer);

}  // namespace mw::platform
