// RunPatcher: the test run of a built patcher, building it first on request.
#include "core/common/trap.h"
#include "core/engine/engine_event_raiser.h"
#include "core/engine/helpers/file.h"
#include "core/engine/patch_engine.h"

namespace mw {

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

// True when CFile, initialised with the path, reports that the file exists.
bool Exists(const std::string& path) {
  CFile file;
  file.Init(path);
  return file.Exists();
}

}  // namespace

// The patcher starts in three cases: it exists and the set is unchanged; it exists, the set
// changed and the user declines the rebuild, so the existing patcher runs; or the user asks for a
// build that succeeds and leaves the file. Declining the first build starts nothing.
void CPatchEngine::RunPatcher() {
  ProcedureTrap trap("CPatchEngine", "RunPatcher");
  EngineEventRaiser raise(events_, trap);
  std::string path;
  trap.Step([&] { path = ResolveOutputPath(set_.OutputFile); });
  raise.StatusText("Running " + path);
  raise.AddStatusText("Running " + path);

  bool start = false;
  if (!Exists(path)) {
    if (Ask("The patcher was not built yet. Do you want to build it?", PromptButtons::YesNo,
            PromptIcon::Question) == PromptAnswer::Yes) {
      start = BuildAndCheck(path);
    }
  } else if (set_.IsDirtySinceLastBuild) {
    start = Ask("The patch set has changed. Do you want to rebuild it?", PromptButtons::YesNo,
                PromptIcon::Question) != PromptAnswer::Yes ||
            BuildAndCheck(path);
  } else {
    start = true;
  }
  if (start) StartPatcher(path, trap, raise);
  raise.StatusText("");
}

// A build that reports success still counts as failed when no file is at path afterwards.
bool CPatchEngine::BuildAndCheck(std::string& path) { return BuildPatcher(path) && Exists(path); }

void CPatchEngine::StartPatcher(const std::string& path, ProcedureTrap& trap,
                                EngineEventRaiser& raise) {
  // ProcessEnded follows even when the launch step fails, because the trap logs that failure and
  // goes on, so the host's bracket always closes.
  raise.ProcessIsStarting();
  trap.Step([&] {
    CFile patcher;
    patcher.Init(path);
    Launcher().LaunchProgram(path, "", patcher.FilePath(), platform::WindowShow::kNormal);
  });
  raise.ProcessEnded();
}

}  // namespace mw
