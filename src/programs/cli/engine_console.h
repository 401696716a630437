// The build engine's events and questions on the console: status lines as
// they complete, the status bar and progress as the indicator, and questions
// answered by the command's flags (without --yes, the safe answer).
#pragma once

#include <string>

#include "core/engine/patch_engine_events.h"
#include "core/model/patch_set.h"
#include "platform/console_prompt.h"
#include "programs/cli/command.h"

namespace mw::cli {

class ConsoleEngineEvents final : public IPatchEngineEvents {
 public:
  explicit ConsoleEngineEvents(ConsoleStatus& status) : status_(status) {}
  ~ConsoleEngineEvents() override { FlushLine(); }

  void StatusText(const std::string& text) override;
  void AddStatusLine(const std::string& text) override;
  // The engine completes a line in pieces (" done"); it is printed whole.
  void AddStatusText(const std::string& text) override { pending_ += text; }
  void Progress(std::int16_t& percent) override;
  void ProgressOn() override {}
  void ProgressOff() override { status_.ClearIndicator(); }
  void ProcessIsStarting() override {}
  void ProcessEnded() override {}
  void Done() override { FlushLine(); }

 private:
  void FlushLine();

  ConsoleStatus& status_;
  std::string pending_;
  bool hasPending_ = false;
};

// Questions the engine asks, answered Yes/OK with --yes and safely without;
// remembers whether an answer declined what was asked (a kept output file).
class FlagPrompt final : public platform::IPrompt {
 public:
  FlagPrompt(bool yes, std::ostream& out);
  platform::PromptAnswer Ask(const platform::PromptRequest& request) override;
  bool Declined() const { return declined_; }

 private:
  platform::ConsolePrompt console_;
  bool declined_ = false;
};

// The engine's messages name files in quotes, in the core's backslash form;
// the console shows each quoted path (one that starts at a drive or at the
// root) as this system writes paths, and leaves other quoted text alone.
std::string QuotedPathsShown(const std::string& text);

// Loads the patch set named by the command's first argument into `set`;
// false, after reporting the refusal, when it cannot be read as one.
bool LoadPatchSetArgument(CommandRun& run, CPatchSet& set);

}  // namespace mw::cli
