// BuildPatcher: prerequisites, the runtime, the header and the end of a build.
// The item phase is in patch_engine_items.cpp.
#include "core/common/trap.h"
#include "core/engine/engine_event_raiser.h"
#include "core/engine/helpers/file.h"
#include "core/engine/helpers/resource_binary_file.h"
#include "core/engine/old_version_files.h"
#include "core/engine/patch_engine.h"
#include "core/engine/patch_engine_build_state.h"
#include "platform/file_system.h"

namespace mw {

namespace {

using platform::PromptButtons;
using platform::PromptIcon;

std::string BuildErrorText(const std::string& out) {
  return "There was an error building the '" + out + "' patcher file." + "\r\n" +
         "Please make sure that the disk is not full or write-protected" +
         " and that the file is not currently in use.";
}

}  // namespace

bool CPatchEngine::BuildPatcher(std::string& outputFile) {
  ProcedureTrap trap("CPatchEngine", "BuildPatcher");
  EngineEventRaiser raise(events_, trap);
  raise.StatusText("");
  raise.AddStatusLine("Build started...");
  if (!CheckCompilerPresent(raise)) return false;

  // If resolving throws, outputFile keeps the value the caller passed.
  trap.Step([&] { outputFile = ResolveOutputPath(outputFile); });
  BuildState build;
  build.out = outputFile;
  if (!ConfirmOverwrite(build.out, raise)) return false;
  trap.Step([&] { tempFile_.SetPrefix("ptc"); });
  if (!CheckConsistency(raise)) return false;

  // The stop flag is cleared only here, so a Stop request made before this point has no effect on
  // the build.
  m_bStopBuild = false;
  raise.EnableStopBuild(true);
  if (!StartOutputFile(build, trap, raise)) return false;
  raise.ShowWaitCursor(true);
  WriteHeader(build, trap, raise);
  WriteItems(build, trap, raise);
  return FinishBuild(build, trap, raise);
}

bool CPatchEngine::CheckCompilerPresent(EngineEventRaiser& raise) {
  const std::string compilerName = platform::ExecutableFileName("QvPC");
  // Only the compiler file's existence is checked here, not whether it can run.
  if (platform::FileExists(CompilerPath())) return true;
  Ask("The '" + ProgramFolderWithBackslash() + compilerName + "' file could not be found. " +
          "Please make sure that you are running the Mendwell Builder from the folder " +
          "where it was originally installed.",
      PromptButtons::Ok, PromptIcon::Critical);
  raise.AddStatusLine("Build failed - could not find the " + compilerName + " file.");
  return false;
}

bool CPatchEngine::ConfirmOverwrite(const std::string& out, EngineEventRaiser& raise) {
  CFile existing;
  existing.Init(out);
  // With WarnOverwrite off, an existing file is overwritten without asking.
  if (!Setting("WarnOverwrite", true) || !existing.Exists()) return true;
  if (Ask("The file '" + out + "' already exists. Overwrite it?", PromptButtons::YesNo,
          PromptIcon::Question) == platform::PromptAnswer::Yes) {
    return true;
  }
  Ask("Could not build patcher.", PromptButtons::Ok, PromptIcon::Critical);
  raise.StatusText("");
  raise.AddStatusLine("Build failed - canceled by user.");
  return false;
}

bool CPatchEngine::CheckConsistency(EngineEventRaiser& raise) {
  raise.StatusText("Checking patch set consistency...");
  raise.AddStatusLine("Checking patch set consistency...");
  // The silent test reports through the same events, its own Done included.
  const bool available = TestFilesAvailability(true);
  // A set of several old versions: what would make a patcher that cannot
  // tell its versions apart, or a missing old file named with its version.
  const std::vector<std::string> problems = OldVersionProblems(set_);
  if (!available || !problems.empty()) {
    raise.AddStatusText(" INCONSISTENT");
    for (const std::string& problem : problems) raise.AddStatusLine("Build failed - " + problem);
    raise.AddStatusLine("Build failed.");
    // No problems here means the availability test alone failed.
    if (problems.empty()) {
      Ask("Not all the patch set's files exist - please use the 'Test Files Availability' "
          "feature first.",
          PromptButtons::Ok, PromptIcon::Critical);
    } else {
      std::string text = "The patcher cannot be built:";
      for (const std::string& problem : problems) text += "\r\n- " + problem;
      Ask(text, PromptButtons::Ok, PromptIcon::Critical);
    }
    raise.StatusText("");
    return false;
  }
  // An empty set passes the availability test, so it is caught here; this is the only failure
  // before writing that raises Done.
  if (set_.Items.Count() > 0) {
    raise.AddStatusText(" OK");
    return true;
  }
  Ask("Empty patch set, cannot create patcher.", PromptButtons::Ok, PromptIcon::Exclamation);
  raise.StatusText("Build failed.");
  raise.AddStatusLine("Build failed - empty patch set.");
  raise.Done();
  return false;
}

bool CPatchEngine::StartOutputFile(BuildState& build, ProcedureTrap& trap,
                                   EngineEventRaiser& raise) {
  // The runtime is exported to the output path first; the header and items are then written after
  // it.
  bool started = trap.Step([&] {
    CResourceBinaryFile runtime(*resources_);
    runtime.SetResourceID(set_.ResourceID());
    runtime.SetFileName(build.out);
    runtime.ExportToFile(true);
  });
  started = started && trap.Step([&] {
    const auto size = platform::FileSize(build.out);
    if (!size) throw std::runtime_error("The patcher runtime was not written");
    // The size right after export marks where the appended data starts; the checksum and its field
    // use it later.
    build.runtimeSize = *size;
    build.file = platform::UpdatableFile::Open(build.out);
  });
  if (started) return true;
  Ask(BuildErrorText(build.out), PromptButtons::Ok, PromptIcon::Exclamation);
  raise.EnableStopBuild(false);
  raise.AddStatusLine("Build failed.");
  raise.StatusText("");
  // Only the handle is released; the runtime already exported stays in the output file.
  build.file.reset();
  return false;
}

void CPatchEngine::WriteHeader(BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise) {
  // The checksum's place stays 0 until the finished file is sealed.
  build.buffer.Reset();
  build.buffer.AddLongToBuffer(0);
  // A failed flush marks the build damaged, but writing goes on; SealOutputFile then discards the
  // file.
  if (!trap.Step([&] { build.buffer.Flush(*build.file); })) build.damaged = true;

  std::string description;
  const std::string& readme = set_.ReadmeFile;
  if (!readme.empty()) {
    raise.AddStatusLine("Adding description file '" + readme + "'...");
    CFile readmeFile;
    readmeFile.Init(readme);
    bool exists = false;
    trap.Step([&] { exists = readmeFile.Exists(); });
    if (exists) {
      // A non-zero RtfReadme selects the RTF form of the contents; a missing description file
      // leaves the description empty without damaging the build.
      trap.Step([&] { description = readmeFile.Contents(set_.RtfReadme != 0); });
      raise.AddStatusText(" done");
    } else {
      raise.AddStatusText(" failed");
      raise.AddStatusLine("The description file '" + readme + "' does not exist.");
    }
  }
  const bool written = trap.Step([&] {
    const std::string header = PatcherHeaderBytes(set_, description);
    build.file->Write(header.data(), header.size());
  });
  if (!written) build.damaged = true;
}

bool CPatchEngine::FinishBuild(BuildState& build, ProcedureTrap& trap, EngineEventRaiser& raise) {
  // "Done building" appears only for a run that was neither stopped nor damaged.
  if (!build.stopped && !build.damaged) raise.AddStatusLine("Done building '" + build.out + "'");
  raise.StatusText("");
  raise.ProgressOff();
  raise.ShowWaitCursor(false);
  bool built = false;
  if (build.stopped) {
    // A close that fails is only logged, because the file is removed right after.
    trap.Step([&] { build.file->Close(); });
    build.file.reset();
    build.buffer.Reset();
    raise.StatusText("Build stopped.");
    platform::RemoveFile(build.out);
  } else {
    // On a failed seal, SealOutputFile has already turned Stop off, and no Done is raised.
    if (!SealOutputFile(build, trap, raise)) return false;
    built = true;
  }
  raise.EnableStopBuild(false);
  raise.Done();
  return built;
}

bool CPatchEngine::SealOutputFile(BuildState& build, ProcedureTrap& trap,
                                  EngineEventRaiser& raise) {
  if (!trap.Step([&] { build.file->Close(); })) build.damaged = true;
  build.file.reset();
  if (build.damaged) {
    // A file that lost bytes or holds a failed compiler run is no patcher:
    // it gets no checksum and does not stay behind.
    Ask(BuildErrorText(build.out), PromptButtons::Ok, PromptIcon::Exclamation);
    raise.EnableStopBuild(false);
    raise.AddStatusLine("Build failed.");
    raise.StatusText("");
    platform::RemoveFile(build.out);
    return false;
  }
  // A checksum that cannot be computed stays 0, which no complete file matches.
  std::int32_t checksum = 0;
  // The checksum is taken over the finished file, using the runtime size as its reference point.
  trap.Step([&] { checksum = ComputePatcherChecksum(build.out, build.runtimeSize); });
  // If the checksum field cannot be written, the file stays on disk with a zero checksum and the
  // set stays dirty.
  if (!trap.Step([&] { WriteChecksumField(build.out, build.runtimeSize, checksum); })) {
    Ask("There was an error opening '" + build.out + "', cannot put CRC value in it.",
        PromptButtons::Ok, PromptIcon::Exclamation);
    raise.EnableStopBuild(false);
    raise.AddStatusLine("Build failed.");
    raise.StatusText("");
    return false;
  }
  // The dirty flag is cleared only after the checksum is in place.
  set_.IsDirtySinceLastBuild = false;
  raise.StatusText("Build finished.");
  if (Setting("MsgBoxAfterBuild", false)) {
    Ask("The '" + build.out + "' patcher file was built.", PromptButtons::Ok,
        PromptIcon::Information);
  }
  return true;
}

}  // namespace mw
