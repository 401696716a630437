// BuildPatcher's item phase: one record per item, with the patch compiler's
// output for add and update items.
#include "core/common/trap.h"
#include "core/delta/compiler_command.h"
#include "core/engine/engine_event_raiser.h"
#include "core/engine/patch_engine.h"
#include "core/engine/patch_engine_build_state.h"
#include "core/engine/patcher_format.h"
#include "platform/file_system.h"

namespace mw {

void CPatchEngine::WriteItems(BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise) {
  raise.ProgressOn();
  const std::int32_t count = set_.Items.Count();
  std::int32_t i = 0;
  for (const auto& item : set_.Items) {
    ++i;
    // A Stop Build command can only arrive while messages are processed.
    raise.ProcessPendingMessages();
    if (m_bStopBuild) {
      raise.AddStatusLine("Build failed - canceled by user.");
      build.stopped = true;
      break;
    }
    raise.StatusText("Processing item '" + ItemDisplayName(*item) + "'");
    raise.Progress(ProgressPercent(i, count));
    WriteItem(*item, build, trap, raise);
  }
}

void CPatchEngine::WriteItem(const CPatchItem& item, BuildState& build, ProcedureTrap& trap,
                             EngineEventRaiser& raise) {
  const std::string name = ItemDisplayName(item);
  std::string emptyOldFile;
  std::string compilerOutput;
  switch (item.PatchAction) {
    case kActionAdd:
      raise.AddStatusLine("Adding source file for patch item '" + name + "'...");
      if (trap.Step([&] { emptyOldFile = tempFile_.GetTempFile(); }) &&
          trap.Step([&] { compilerOutput = tempFile_.GetTempFile(); })) {
        RunCompiler(emptyOldFile, item.NewFileName, compilerOutput, build, trap);
      } else {
        build.damaged = true;
      }
      break;
    case kActionRemove:
      raise.AddStatusLine("Adding remove file information for patch item '" + name + "'...");
      break;
    case kActionUpdate:
      raise.AddStatusLine("Computing binary difference for patch item '" + name + "'...");
      if (trap.Step([&] { compilerOutput = tempFile_.GetTempFile(); })) {
        RunCompiler(item.OldFilename, item.NewFileName, compilerOutput, build, trap);
      } else {
        build.damaged = true;
      }
      break;
    default:
      // The consistency test refuses any other action before a build starts.
      return;
  }
  AppendItemRecord(item, compilerOutput, build, trap);
  if (!compilerOutput.empty()) platform::RemoveFile(compilerOutput);
  if (!emptyOldFile.empty()) platform::RemoveFile(emptyOldFile);
  raise.AddStatusText(" done");
}

void CPatchEngine::RunCompiler(const std::string& oldFile, const std::string& newFile,
                               const std::string& outputFile, BuildState& build,
                               ProcedureTrap& trap) {
  const std::string compiler = CompilerPath();
  const std::string commandLine =
      delta::BuilderCompilerCommandLine(compiler, oldFile, newFile, outputFile);
  // The launcher puts the program in front of its arguments again.
  const std::string arguments = commandLine.substr(compiler.size() + 1);
  const bool ran = trap.Step([&] {
    const int exitCode =
        Launcher().LaunchProgram(compiler, arguments, "", platform::WindowShow::kHidden);
    if (exitCode != 0) {
      throw CError(kErrInternal, ComponentSource("CPatchEngine"),
                   "The patch compiler failed on '" + newFile + "' (exit code " +
                       std::to_string(exitCode) + ")");
    }
  });
  // What a failed run left would make an item that cannot be applied.
  if (!ran) build.damaged = true;
}

void CPatchEngine::AppendItemRecord(const CPatchItem& item, const std::string& compilerOutput,
                                    BuildState& build, ProcedureTrap& trap) {
  const bool written = trap.Step([&] {
    const bool hasOutput = !compilerOutput.empty() && platform::FileExists(compilerOutput);
    std::uint64_t size = 0;
    if (hasOutput) {
      const auto found = platform::FileSize(compilerOutput);
      if (!found || *found > 0x7FFFFFFFu) {
        throw std::runtime_error("The compiler output for " + item.Name + " cannot be stored");
      }
      size = *found;
    }
    const std::int32_t kind = DataKindFor(item.PatchAction, hasOutput).value_or(kDataNone);
    const std::string record = ItemRecordBytes(item, kind, static_cast<std::uint32_t>(size));
    build.file->Write(record.data(), record.size());
    if (hasOutput && CopyCompilerOutput(compilerOutput, *build.file) != size) {
      throw std::runtime_error(compilerOutput + " changed while it was copied");
    }
  });
  if (!written) build.damaged = true;
}

}  // namespace mw
