/*
 * Carries the build engine's events and questions to the console. ConsoleEngineEvents holds the
 * current status line in pending_, adds the pieces the engine appends, and prints it whole when
 * the next line starts, on Done or on destruction. FlagPrompt passes each question to a
 * ConsolePrompt whose policy depends on --yes and remembers any No or Cancel. QuotedPathsShown
 * rewrites the quoted paths in all these texts. LoadPatchSetArgument reads the command's first
 * argument as a patch set file and refuses anything that is not one.
 */
#include "programs/cli/engine_console.h"

#include "core/model/patch_set_encoding.h"
#include "platform/file_system.h"
#include "programs/cli/system_console.h"

namespace mw::cli {

// Example: "Copying 'C:\a\b.txt' as 'x'" has its first quoted text converted and "x" left as it
// is. A quote without a partner ends the scan, and the rest is copied unchanged.
std::string QuotedPathsShown(const std::string& text) {
  std::string shown;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find('\'', at);
    const std::size_t close = open == std::string::npos ? open : text.find('\'', open + 1);
    if (close == std::string::npos) break;
    const std::string quoted = text.substr(open + 1, close - open - 1);
    // A path starts with a backslash or with a drive letter and ":\", so ":\" must sit at index 1.
    const bool isPath = !quoted.empty() && (quoted[0] == '\\' || quoted.find(":\\") == 1);
    shown +=
        text.substr(at, open + 1 - at) + (isPath ? platform::ToNativePath(quoted) : quoted) + "'";
    at = close + 1;
  }
  return shown + text.substr(at);
}

void ConsoleEngineEvents::AddStatusLine(const std::string& text) {
  // A line the engine left unfinished is printed before the new one replaces it.
  FlushLine();
  pending_ = text;
  hasPending_ = true;
}

void ConsoleEngineEvents::Progress(std::int16_t& percent) {
  // Negative percents are clamped to 0 and the rest are passed on unchanged, out of 100, with the
  // pending line as the label.
  status_.Progress(static_cast<std::size_t>(percent < 0 ? 0 : percent), 100, pending_);
}

void ConsoleEngineEvents::StatusText(const std::string& text) {
  status_.Activity(QuotedPathsShown(text));
}

void ConsoleEngineEvents::FlushLine() {
  // hasPending_ tells an empty pending line from none at all, so an empty status line is still
  // printed.
  if (hasPending_) status_.Line(QuotedPathsShown(pending_));
  pending_.clear();
  hasPending_ = false;
}

namespace {

platform::ConsolePrompt::AnswerPolicy YesPolicy(bool yes) {
  using platform::PromptAnswer;
  using platform::PromptButtons;
  // Without --yes the policy is empty; with it, each button set gets its affirmative answer.
  if (!yes) return {};
  return {{PromptButtons::YesNo, PromptAnswer::Yes},
          {PromptButtons::YesNoCancel, PromptAnswer::Yes},
          {PromptButtons::OkCancel, PromptAnswer::Ok}};
}

}  // namespace

FlagPrompt::FlagPrompt(bool yes, std::ostream& out) : console_(YesPolicy(yes), out) {}

platform::PromptAnswer FlagPrompt::Ask(const platform::PromptRequest& request) {
  platform::PromptRequest shown = request;
  shown.text = QuotedPathsShown(request.text);
  const platform::PromptAnswer answer = console_.Ask(shown);
  // Once set, declined_ stays true for the rest of the prompt's life, even when later questions
  // are answered Yes or OK.
  if (answer == platform::PromptAnswer::No || answer == platform::PromptAnswer::Cancel) {
    declined_ = true;
  }
  return answer;
}

bool LoadPatchSetArgument(CommandRun& run, CPatchSet& set) {
  const std::string& named = run.arguments.positional[0];
  set.PathFileName = FullPathFromArgument(named);
  // A missing file gives an empty decoding, with no text and no invalid line, so it is refused at
  // the check below for missing text.
  const PatchSetDecoding decoded = platform::FileExists(set.PathFileName)
                                       ? ReadPatchSetFile(set.PathFileName)
                                       : PatchSetDecoding{};
  const std::optional<std::string>& text = decoded.text;
  // The builder's Open test: anything else (random bytes, another INI file)
  // would load as an empty set and build a patcher that updates nothing.
  if (decoded.invalidLine || (text && !IsPatchSetText(*text))) {
    run.Error("refused: Unable to load the patch set file '" + named +
              "'. This file is not in a recognizable format." +
              (decoded.invalidLine ? " " + InvalidLineText(decoded.invalidLine) : std::string()));
    return false;
  }
  if (!text) {
    run.Error("refused: " + named + " cannot be read as a patch set");
    return false;
  }
  // A text that passed the format test but fails to load gets the same refusal as an unreadable
  // one.
  if (set.LoadFromText(*text)) return true;
  run.Error("refused: " + named + " cannot be read as a patch set");
  return false;
}

}  // namespace mw::cli
