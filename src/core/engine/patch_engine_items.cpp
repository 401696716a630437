// BuildPatcher's item phase: one record per item, with the patch compiler's
// output (or the cache's copy of it) for add and update items.
#include <vector>

#include "core/common/trap.h"
#include "core/delta/compiler_command.h"
#include "core/engine/engine_event_raiser.h"
#include "core/engine/old_version_files.h"
#include "core/engine/patch_engine.h"
#include "core/engine/patch_engine_build_state.h"
#include "core/engine/patcher_format.h"
#include "core/engine/work_ahead.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace mw {

// The temporary files behind one item's difference; whoever holds it removes them.
struct CPatchEngine::CompiledDifference {
  std::string outputFile;    // the compiler's output ("" for a remove item)
  std::string emptyOldFile;  // the old file of an add item
  bool fromCache = false;

  void RemoveFiles() {
    if (!outputFile.empty()) platform::RemoveFile(outputFile);
    if (!emptyOldFile.empty()) platform::RemoveFile(emptyOldFile);
  }
};

namespace {
bool NeedsCompiler(const CPatchItem& item) {
  return item.PatchAction == kActionAdd || item.PatchAction == kActionUpdate;
}
}  // namespace

void CPatchEngine::WriteItems(BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise) {
  raise.ProgressOn();
  std::vector<const CPatchItem*> items;
  for (const auto& item : set_.Items) items.push_back(item.get());
  // With one job there is no worker: each difference is computed on this
  // thread when its item's turn comes.
  WorkAhead<CompiledDifference> differences(
      items.size(), compilerJobs_ > 1 ? compilerJobs_ : 0,
      [&](std::size_t number) { return CompileDifference(*items[number]); },
      [](CompiledDifference& unused) { unused.RemoveFiles(); });
  const auto count = static_cast<std::int32_t>(items.size());
  for (std::int32_t i = 1; i <= count; ++i) {
    const CPatchItem& item = *items[i - 1];
    // A Stop Build command can only arrive while messages are processed.
    raise.ProcessPendingMessages();
    if (m_bStopBuild) {
      raise.AddStatusLine("Build failed - canceled by user.");
      build.stopped = true;
      break;
    }
    raise.StatusText("Processing item '" + ItemDisplayName(item) + "'");
    raise.Progress(ProgressPercent(i, count));
    const auto difference = [&] { return differences.Take(i - 1); };
    WriteItem(item, difference, build, trap, raise);
  }
  differences.Stop();
  if (!build.stopped) ReportCachedDifferences(build, raise);
}

void CPatchEngine::WriteItem(const CPatchItem& item,
                             const std::function<CompiledDifference()>& compile, BuildState& build,
                             ProcedureTrap& trap, EngineEventRaiser& raise) {
  const std::string name = ItemDisplayName(item);
  switch (item.PatchAction) {
    case kActionAdd:
      raise.AddStatusLine("Adding source file for patch item '" + name + "'...");
      break;
    case kActionRemove:
      raise.AddStatusLine("Adding remove file information for patch item '" + name + "'...");
      break;
    case kActionUpdate:
      raise.AddStatusLine("Computing binary difference for patch item '" + name + "'...");
      break;
    default:
      // The consistency test refuses any other action before a build starts.
      return;
  }
  CompiledDifference difference;
  if (NeedsCompiler(item)) {
    ++build.differences;
    // What a failed run left would make an item that cannot be applied.
    if (!trap.Step([&] { difference = compile(); })) build.damaged = true;
    if (difference.fromCache) ++build.cachedDifferences;
  }
  AppendItemRecord(item, difference.outputFile, build, trap);
  difference.RemoveFiles();
  raise.AddStatusText(" done");
}

CPatchEngine::CompiledDifference CPatchEngine::CompileDifference(const CPatchItem& item) const {
  CompiledDifference difference;
  if (!NeedsCompiler(item)) return difference;
  if (item.PatchAction == kActionUpdate && set_.OldVersionCount() > 1) {
    return CompileVersionDifferences(item);
  }
  try {
    if (item.PatchAction == kActionAdd) difference.emptyOldFile = tempFile_.GetTempFile();
    difference.outputFile = tempFile_.GetTempFile();
    const std::string& oldFile =
        item.PatchAction == kActionAdd ? difference.emptyOldFile : item.OldFilename;
    difference.fromCache = CompilePair(oldFile, item.NewFileName, difference.outputFile);
    return difference;
  } catch (...) {
    difference.RemoveFiles();
    throw;
  }
}

bool CPatchEngine::CompilePair(const std::string& oldFile, const std::string& newFile,
                               const std::string& outputFile) const {
  std::optional<DifferenceKey> key;
  if (cache_) {
    // A file that cannot be read is the compiler's to report.
    try {
      key = DifferenceKeyOf(oldFile, newFile);
    } catch (...) {
    }
  }
  if (key && cache_->Fetch(*key, outputFile)) return true;
  RunCompiler(oldFile, newFile, outputFile);
  if (key) cache_->Store(*key, outputFile);
  return false;
}

// One difference per distinct old file, then the item's data as the patcher
// holds it (patcher_format.h): the version table and the differences. When a
// run leaves no output, neither does the item (data kind 0).
CPatchEngine::CompiledDifference CPatchEngine::CompileVersionDifferences(
    const CPatchItem& item) const {
  const VersionDifferencePlan plan = PlanVersionDifferences(item, set_.OldVersionCount());
  CompiledDifference difference;
  std::vector<std::string> parts;
  const auto removeParts = [&] {
    for (const std::string& part : parts) platform::RemoveFile(part);
  };
  try {
    difference.fromCache = true;
    std::vector<std::uint32_t> sizes;
    for (const std::string& old : plan.oldFiles) {
      if (old.empty() && difference.emptyOldFile.empty()) {
        difference.emptyOldFile = tempFile_.GetTempFile();
      }
      parts.push_back(tempFile_.GetTempFile());
      const std::string& from = old.empty() ? difference.emptyOldFile : old;
      difference.fromCache =
          CompilePair(from, item.NewFileName, parts.back()) && difference.fromCache;
      const auto size =
          platform::FileExists(parts.back()) ? platform::FileSize(parts.back()) : std::nullopt;
      if (!size) {
        removeParts();
        difference.outputFile.clear();
        return difference;
      }
      if (*size > 0x7FFFFFFFu) {
        throw std::runtime_error("A difference for " + item.Name + " is too large for a patcher");
      }
      sizes.push_back(static_cast<std::uint32_t>(*size));
    }
    difference.outputFile = tempFile_.GetTempFile();
    auto out = platform::UpdatableFile::Open(difference.outputFile);
    const std::string table = VersionTableBytes(plan.versionDifference, sizes);
    out->Write(table.data(), table.size());
    for (std::size_t d = 0; d < parts.size(); ++d) {
      if (CopyCompilerOutput(parts[d], *out) != sizes[d]) {
        throw std::runtime_error(parts[d] + " changed while it was copied");
      }
    }
    out->Close();
    removeParts();
    return difference;
  } catch (...) {
    removeParts();
    difference.RemoveFiles();
    throw;
  }
}

void CPatchEngine::RunCompiler(const std::string& oldFile, const std::string& newFile,
                               const std::string& outputFile) const {
  const std::string compiler = CompilerPath();
  const std::string commandLine =
      delta::BuilderCompilerCommandLine(compiler, oldFile, newFile, outputFile);
  // The launcher puts the program in front of its arguments again.
  const std::string arguments = commandLine.substr(compiler.size() + 1);
  const int exitCode =
      Launcher().LaunchProgram(compiler, arguments, "", platform::WindowShow::kHidden);
  if (exitCode != 0) {
    throw CError(kErrInternal, ComponentSource("CPatchEngine"),
                 "The patch compiler failed on '" + newFile + "' (exit code " +
                     std::to_string(exitCode) + ")");
  }
}

void CPatchEngine::ReportCachedDifferences(BuildState& build, EngineEventRaiser& raise) {
  if (!cache_) return;
  raise.AddStatusLine(std::to_string(build.cachedDifferences) + " of " +
                      std::to_string(build.differences) + " differences came from the cache.");
  // Only new entries can push the cache over its limit.
  if (build.cachedDifferences < build.differences) cache_->Trim();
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
    const std::int32_t kind =
        DataKindFor(item.PatchAction, hasOutput, set_.OldVersionCount() > 1).value_or(kDataNone);
    const std::string record = ItemRecordBytes(item, kind, static_cast<std::uint32_t>(size));
    build.file->Write(record.data(), record.size());
    if (hasOutput && CopyCompilerOutput(compilerOutput, *build.file) != size) {
      throw std::runtime_error(compilerOutput + " changed while it was copied");
    }
  });
  if (!written) build.damaged = true;
}

}  // namespace mw
