/*
 * Holds the engine's small shared helpers: the constructor that binds its collaborators,
 * output-path resolution, the toolbar build command, and guarded wrappers for prompts and settings
 * that fall back to a default when the call throws. It also holds the compiler's path, the choice
 * of launcher and two free functions used for status lines and progress. Each wrapper runs its
 * call inside a ProcedureTrap step, so a failure is logged and the caller goes on with the
 * fallback.
 */
#include "core/engine/patch_engine.h"

#include "core/common/trap.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace mw {

// resources_ starts at the program's own resources until SetResourceLibrary replaces it.
CPatchEngine::CPatchEngine(CPatchSet& patchSet, IPatchEngineEvents& events,
                           platform::IPrompt& prompt, const CAppSettings& settings)
    : set_(patchSet),
      events_(events),
      prompt_(prompt),
      settings_(settings),
      resources_(&platform::ProgramResources()) {}

std::string CPatchEngine::ResolveOutputPath(const std::string& outputFile) const {
  // Any backslash counts as a path, so a relative "sub\out.exe" is also returned unchanged.
  if (outputFile.find('\\') != std::string::npos) return outputFile;
  std::string folder;
  if (set_.IsNew) {
    folder = platform::FromNativePath(platform::TempFolder());
  } else {
    // A set saved as "C:\Sets\a.qps" gives "C:\Sets"; a file name without a backslash gives an
    // empty folder, so the bare name is returned as it is.
    const auto slash = set_.PathFileName.find_last_of('\\');
    folder = slash == std::string::npos ? std::string() : set_.PathFileName.substr(0, slash);
  }
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + outputFile;
}

bool CPatchEngine::BuildPatcherCommand() {
  ProcedureTrap trap("CPatchEngine", "BuildPatcherCommand");
  // A save that throws is logged by the trap and the build still runs.
  if (Setting("AutoSave", false)) trap.Step([&] { set_.SaveToFile(); });
  // BuildPatcher rewrites its argument to the resolved path, so it gets a copy and the set's
  // OutputFile keeps its stored value.
  std::string outputFile = set_.OutputFile;
  return BuildPatcher(outputFile);
}

platform::PromptAnswer CPatchEngine::Ask(const std::string& text, platform::PromptButtons buttons,
                                         platform::PromptIcon icon) {
  platform::PromptRequest request;
  request.text = text;
  request.title = kMessageBoxTitle;
  request.buttons = buttons;
  request.icon = icon;
  // A question that cannot be asked is answered Cancel: nothing goes ahead.
  ProcedureTrap trap("CPatchEngine", "Ask");
  auto answer = platform::PromptAnswer::Cancel;
  trap.Step([&] { answer = prompt_.Ask(request); });
  return answer;
}

std::string CPatchEngine::ProgramFolderWithBackslash() const {
  std::string folder = programFolder_.empty() ? platform::FromNativePath(platform::ProgramFolder())
                                              : platform::FromNativePath(programFolder_);
  // An empty program folder becomes a lone "\".
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

std::string CPatchEngine::CompilerPath() const {
  return ProgramFolderWithBackslash() + platform::ExecutableFileName("QvPC");
}

bool CPatchEngine::Setting(const char* key, bool defaultValue) const {
  ProcedureTrap trap("CPatchEngine", "Setting");
  bool value = defaultValue;
  trap.Step([&] { value = settings_.GetBoolean(kActionsSection, key, defaultValue); });
  return value;
}

// A launcher given through SetProgramLauncher wins; otherwise the engine's own shell_ starts
// programs.
IProgramLauncher& CPatchEngine::Launcher() const { return launcher_ ? *launcher_ : shell_; }

std::int16_t ProgressPercent(std::int64_t i, std::int64_t count) {
  if (count <= 0) return 0;
  const std::int64_t scaled = i * 100;
  std::int64_t quotient = scaled / count;
  const std::int64_t twiceRemainder = (scaled % count) * 2;
  // For i=1 and count=8, 12.5 stays 12 because 12 is even; for i=3 and count=8, 37.5 becomes 38. A
  // count of 0 or less gives 0.
  if (twiceRemainder > count || (twiceRemainder == count && quotient % 2 == 1)) ++quotient;
  return static_cast<std::int16_t>(quotient);
}

std::string ItemDisplayName(const CPatchItem& item) { return item.Path + "\\" + item.Name; }

}  // namespace mw
