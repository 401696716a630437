// CPatchEngine: turns the open patch set into a patcher (BuildPatcher),
// checks that every file a build needs exists (TestFilesAvailability) and
// starts the built patcher (RunPatcher).
//
// One engine serves one command: the host creates it, calls one operation and
// releases it. Everything runs on the caller's thread; progress and results
// go to the events interface, questions and messages to the prompt (title
// "Quiverly Mendwell 2001"). Unexpected failures are logged under
// "QvPatchManager.CPatchEngine.<operation>" (trap.h) and the operation goes
// on; the expected ones are reported as status lines and message boxes.
//
// Settings read (section "Settings\Actions"): "WarnOverwrite" (default True)
// asks before an existing patcher is replaced; "MsgBoxAfterBuild" (False)
// shows a message after a successful build; "AutoSave" (False) saves the set
// before BuildPatcherCommand builds it.
//
// The patch compiler is the program "QvPC.exe" (Windows) or "QvPC" (Linux)
// in the program folder, which is the running program's own folder unless
// SetProgramFolder says otherwise. It runs once per add or update item whose
// difference the cache (SetDifferenceCache) does not hold, hidden, on
// temporary files "ptc*" in the temporary folder that are removed after each
// item. By default one compiler runs at a time, on the caller's thread, when
// its item's turn comes. With SetCompilerJobs(n > 1), n worker threads run
// the compiler for the items that come next while the caller's thread writes
// the patcher: the events, the records and the patcher's bytes stay exactly
// those of one compiler at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/common/app_settings.h"
#include "core/engine/difference_cache.h"
#include "core/engine/helpers/shell.h"
#include "core/engine/helpers/temp_file.h"
#include "core/engine/patch_engine_events.h"
#include "core/model/patch_set.h"
#include "platform/prompt.h"
#include "platform/resources.h"

namespace mw {

class ProcedureTrap;
class EngineEventRaiser;

inline constexpr const char* kMessageBoxTitle = "Quiverly Mendwell 2001";
inline constexpr const char* kActionsSection = "Settings\\Actions";

class CPatchEngine {
 public:
  // Everything given must outlive the engine.
  CPatchEngine(CPatchSet& patchSet, IPatchEngineEvents& events, platform::IPrompt& prompt,
               const CAppSettings& settings);

  // Optional collaborators: the tree the visible test colours (none: no
  // colours), the folder that holds the compiler, the library that carries
  // the patcher runtimes (default: the program's own resources) and what
  // starts programs (default: CShell).
  void SetPatchTree(IPatchTreeHighlighter* tree) { tree_ = tree; }
  void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
  void SetResourceLibrary(platform::IResourceLibrary& library) { resources_ = &library; }
  void SetProgramLauncher(IProgramLauncher& launcher) { launcher_ = &launcher; }

  // A cache of the compiler's outputs (none by default). With one, a build
  // also reports "<n> of <m> differences came from the cache." before its
  // last line, and keeps the cache within its size limit.
  void SetDifferenceCache(const DifferenceCache* cache) { cache_ = cache; }

  // How many compiler runs a build may have going at once (at least 1, the
  // default). Above 1 the launcher and the cache are called from worker
  // threads, several at a time.
  void SetCompilerJobs(int jobs) { compilerJobs_ = jobs < 1 ? 1 : jobs; }

  // Builds the patcher. outputFile is replaced by the resolved path (see
  // ResolveOutputPath). True when the patcher was built completely: only
  // then does the file carry its checksum, and only then is the set's
  // IsDirtySinceLastBuild cleared. A stopped build leaves no output file; a
  // build whose writing or compiler failed deletes what it wrote.
  bool BuildPatcher(std::string& outputFile);

  // The builder's Build Patcher command below its window: saves the set
  // first when "AutoSave" is on, then builds into a copy of its OutputFile.
  bool BuildPatcherCommand();

  // Checks the description file and every item's files. The silent form
  // reports only its first line, the progress switch and Done, and leaves the
  // tree alone. True when every item passed and the description file, if one
  // is set, exists.
  bool TestFilesAvailability(bool silent);

  // Starts the built patcher and waits for it, offering to build it first
  // when it is missing or the set changed since the last build.
  void RunPatcher();

  // A bare file name goes into the temporary folder while the set IsNew, else
  // into the folder of the set's file; a path with a backslash stays as it is.
  std::string ResolveOutputPath(const std::string& outputFile) const;

  // The stop request: cleared when a build's item phase starts, set by the
  // host's Stop Build command, read before every item.
  bool m_bStopBuild = false;

 private:
  struct BuildState;
  struct CompiledDifference;

  bool CheckCompilerPresent(EngineEventRaiser& raise);
  bool ConfirmOverwrite(const std::string& out, EngineEventRaiser& raise);
  bool CheckConsistency(EngineEventRaiser& raise);
  bool StartOutputFile(BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise);
  void WriteHeader(BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise);
  void WriteItems(BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise);
  void WriteItem(const CPatchItem& item, const std::function<CompiledDifference()>& compile,
                 BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise);
  CompiledDifference CompileDifference(const CPatchItem& item) const;
  CompiledDifference CompileVersionDifferences(const CPatchItem& item) const;
  // The difference from oldFile to newFile into outputFile, from the cache
  // when it has it (true) or from the patch compiler.
  bool CompilePair(const std::string& oldFile, const std::string& newFile,
                   const std::string& outputFile) const;
  void RunCompiler(const std::string& oldFile, const std::string& newFile,
                   const std::string& outputFile) const;
  void ReportCachedDifferences(BuildState& build, EngineEventRaiser& raise);
  void AppendItemRecord(const CPatchItem& item, const std::string& compilerOutput,
                        BuildState& build, ProcedureTrap& trap);
  bool FinishBuild(BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise);
  bool SealOutputFile(BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise);
  bool BuildAndCheck(std::string& path);
  void StartPatcher(const std::string& path, ProcedureTrap& trap, EngineEventRaiser& raise);

  platform::PromptAnswer Ask(const std::string& text, platform::PromptButtons buttons,
                             platform::PromptIcon icon);
  std::string CompilerPath() const;
  std::string ProgramFolderWithBackslash() const;
  bool Setting(const char* key, bool defaultValue) const;
  IProgramLauncher& Launcher() const;

  CPatchSet& set_;
  IPatchEngineEvents& events_;
  platform::IPrompt& prompt_;
  const CAppSettings& settings_;
  IPatchTreeHighlighter* tree_ = nullptr;
  std::string programFolder_;
  platform::IResourceLibrary* resources_;
  IProgramLauncher* launcher_ = nullptr;
  const DifferenceCache* cache_ = nullptr;
  int compilerJobs_ = 1;
  mutable CShell shell_;
  CTempFile tempFile_;
};

// i × 100 / count rounded to the nearest integer, halves to the even one.
std::int16_t ProgressPercent(std::int64_t i, std::int64_t count);

// The text an item is named by in status lines: Path, a backslash, Name.
std::string ItemDisplayName(const CPatchItem& item);

}  // namespace mw
