/*
 * Tests ConsolePrompt, which answers a PromptRequest without a user and prints the question and
 * the answer to the given stream. The answer comes from an answer policy keyed by button set when
 * the policy lists that set, and otherwise from a fixed choice per button set. The constructor
 * checks each policy answer against its buttons. Ask refuses an unknown button set before writing
 * anything.
 */
#include "platform/console_prompt.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace mw::platform {
namespace {

// Builds a question prompt with fixed text and title; only the buttons and the default button
// vary.
PromptRequest Question(PromptButtons buttons, int defaultButton = 1) {
  PromptRequest request;
  request.text = "Overwrite?";
  request.title = "Quiverly Mendwell 2001";
  request.buttons = buttons;
  request.icon = PromptIcon::Question;
  request.defaultButton = defaultButton;
  return request;
}

TEST(ConsolePromptTest, AnswersByPolicyAndOtherwiseTakesTheSafeChoice) {
  const ConsolePrompt::AnswerPolicy policy = {
      {PromptButtons::YesNo, PromptAnswer::Yes},
      {PromptButtons::OkCancel, PromptAnswer::Ok},
      {PromptButtons::AbortRetryIgnore, PromptAnswer::Ignore}};
  struct Case {
    bool withPolicy;
    PromptButtons buttons;
    PromptAnswer expected;
  };
  // Without a policy entry, the answer is Ok for Ok alone, Abort for Abort/Retry/Ignore, No for
  // Yes/No, and Cancel for every set that offers it. With the policy, the sets it lists take its
  // answer and the rest fall back, so YesNoCancel still gives Cancel.
  const Case cases[] = {
      {false, PromptButtons::Ok, PromptAnswer::Ok},
      {false, PromptButtons::OkCancel, PromptAnswer::Cancel},
      {false, PromptButtons::AbortRetryIgnore, PromptAnswer::Abort},
      {false, PromptButtons::YesNoCancel, PromptAnswer::Cancel},
      {false, PromptButtons::YesNo, PromptAnswer::No},
      {false, PromptButtons::RetryCancel, PromptAnswer::Cancel},
      {true, PromptButtons::YesNo, PromptAnswer::Yes},
      {true, PromptButtons::OkCancel, PromptAnswer::Ok},
      {true, PromptButtons::AbortRetryIgnore, PromptAnswer::Ignore},
      {true, PromptButtons::YesNoCancel, PromptAnswer::Cancel},
      {true, PromptButtons::Ok, PromptAnswer::Ok},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    ConsolePrompt prompt(c.withPolicy ? policy : ConsolePrompt::AnswerPolicy{}, out);
    // The default button is the GUI's business: it never changes a console answer.
    for (const int defaultButton : {1, 2, 3}) {
      EXPECT_EQ(prompt.Ask(Question(c.buttons, defaultButton)), c.expected)
          << "buttons " << static_cast<int>(c.buttons) << ", policy " << c.withPolicy
          << ", default " << defaultButton;
    }
  }
}

TEST(ConsolePromptTest, PrintsTitleTextButtonsAndAnswer) {
  std::ostringstream out;
  ConsolePrompt prompt({}, out);
  PromptRequest request = Question(PromptButtons::YesNoCancel);
  // The CRLF pairs in the text are printed as plain newlines, and the buttons are listed in
  // brackets before the answer.
  request.text = "Error: (53) 'File not found'\r\n\r\nThe error happened.";
  prompt.Ask(request);
  EXPECT_EQ(out.str(),
            "--- Quiverly Mendwell 2001 ---\n"
            "Error: (53) 'File not found'\n\nThe error happened.\n"
            "[Yes, No, Cancel] answered: Cancel\n");
}

TEST(ConsolePromptTest, RefusesAPolicyAnswerThatTheButtonsDoNotOffer) {
  std::ostringstream out;
  try {
    // The policy is checked when the prompt is built, so a wrong answer fails at construction
    // rather than at Ask.
    ConsolePrompt prompt({{PromptButtons::OkCancel, PromptAnswer::Yes}}, out);
    FAIL() << "accepted Yes for OK/Cancel";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "the answer Yes is not one of the buttons OK, Cancel");
  }
}

TEST(ConsolePromptTest, RefusesAnUnknownButtonSetWithoutPrinting) {
  std::ostringstream out;
  ConsolePrompt prompt({}, out);
  // 9 is cast to PromptButtons as an unknown set; the throw must come before any output.
  EXPECT_THROW(prompt.Ask(Question(static_cast<PromptButtons>(9))), std::invalid_argument);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace mw::platform
