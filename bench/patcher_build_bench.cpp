// Build time of patchers: a set of many small items (1,000 unless given) and
// the corpus (every new file of every pair, as an update item where the old
// version has it, else as an add item). Reports the patch compiler's own time
// and the time spent outside it per item: the engine's overhead.
//
//   scripts/bench.sh patcher_build_bench [ITEMS [CORPUS]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/common/app_settings.h"
#include "core/engine/helpers/shell.h"
#include "core/engine/patch_engine.h"
#include "platform/file_system.h"
#include "platform/memory_registry.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Drops every engine event, so status and progress output cost nothing during the timed build.
class QuietEvents : public mw::IPatchEngineEvents {
 public:
  void StatusText(const std::string&) override {}
  void AddStatusLine(const std::string&) override {}
  void AddStatusText(const std::string&) override {}
  void Progress(std::int16_t&) override {}
  void ProgressOn() override {}
  void ProgressOff() override {}
  void ProcessIsStarting() override {}
  void ProcessEnded() override {}
  void Done() override {}
};

// Answers Yes to every question the engine asks and prints its text to standard error, so a build
// never waits for input.
class NoPrompt : public mw::platform::IPrompt {
 public:
  mw::platform::PromptAnswer Ask(const mw::platform::PromptRequest& request) override {
    std::fprintf(stderr, "message: %s\n", request.text.c_str());
    return mw::platform::PromptAnswer::Yes;
  }
};

// A runtime of the usual size, so that writing it costs what it costs.
class BenchRuntimes : public mw::platform::IResourceLibrary {
 public:
  // Returns the same 390,000 bytes for whatever name and id are asked for.
  std::optional<std::string_view> Lookup(std::string_view,
                                         const mw::platform::ResourceId&) override {
    return std::string_view(bytes_);
  }

 private:
  std::string bytes_ = std::string(390000, 'R');
};

// The real launcher, timed.
class TimedLauncher : public mw::IProgramLauncher {
 public:
  // Runs the program through CShell and adds its wall time and one run to the totals. Report
  // subtracts these from the whole build time to get the engine's share.
  int LaunchProgram(const std::string& program, const std::string& arguments,
                    const std::string& folder, mw::platform::WindowShow show) override {
    const auto start = Clock::now();
    const int exitCode = shell_.LaunchProgram(program, arguments, folder, show);
    seconds += SecondsSince(start);
    ++runs;
    return exitCode;
  }
  double seconds = 0;
  int runs = 0;

 private:
  mw::CShell shell_;
};

// Every item goes into the {app} folder with the key made of path and name, so within a set the
// names alone tell items apart.
void AddItem(mw::CPatchSet& set, std::int16_t action, const std::string& name,
             const std::string& oldFile, const std::string& newFile) {
  auto item = std::make_shared<mw::CPatchItem>();
  item->PatchAction = action;
  item->Path = "{app}";
  item->Name = name;
  item->OldFilename = oldFile;
  item->NewFileName = newFile;
  set.Items.Add(item, mw::ItemKey(item->Path, item->Name));
}

// Every file below new (recursively), paired with the same path below old.
void AddCorpusItems(mw::CPatchSet& set, const std::string& oldRoot, const std::string& newRoot,
                    const std::string& prefix) {
  // Folder names are joined into the item name with underscores: pair a, folder bin and file x.dll
  // give a_bin_x.dll in {app}. A file becomes an update item when the same relative path exists
  // under old, otherwise an add item; files found only under old produce nothing.
  for (const auto& entry : mw::platform::ListDirectory(newRoot, "*")) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string newPath = newRoot + "\\" + entry.name;
    const std::string oldPath = oldRoot + "\\" + entry.name;
    const std::string name = prefix + entry.name;
    if (entry.isDirectory) {
      AddCorpusItems(set, oldPath, newPath, name + "_");
    } else if (mw::platform::FileExists(oldPath)) {
      AddItem(set, mw::kActionUpdate, name, oldPath, newPath);
    } else {
      AddItem(set, mw::kActionAdd, name, "", newPath);
    }
  }
}

// Builds the patcher with fresh in-memory settings, the fixed runtime and the timed launcher. The
// per-item figure is (total - compiler time) * 1000 / items in ms; for example, 3 s total with 2 s
// in the compiler over 1,000 items gives 1 ms, and an empty set prints 0. The output is deleted
// whatever the result.
bool Report(const char* label, mw::CPatchSet& set) {
  mw::platform::MemoryRegistry registry;
  mw::CAppSettings settings(registry);
  settings.Init("Quiverly", "Mendwell 2001");
  QuietEvents events;
  NoPrompt prompt;
  BenchRuntimes runtimes;
  TimedLauncher launcher;
  mw::CPatchEngine engine(set, events, prompt, settings);
  // The compiler's programs are looked up relative to this program's own folder.
  engine.SetProgramFolder(mw::platform::ProgramFolder() + "/../src/programs");
  engine.SetResourceLibrary(runtimes);
  engine.SetProgramLauncher(launcher);
  std::string output = set.OutputFile;
  const auto start = Clock::now();
  const bool built = engine.BuildPatcher(output);
  const double total = SecondsSince(start);
  const auto size = mw::platform::FileSize(output).value_or(0);
  const int items = set.Items.Count();
  std::printf(
      "%s: %d items, patcher %.1f MB, total %.2f s, compiler %.2f s (%d runs), "
      "outside the compiler %.2f ms per item\n",
      label, items, static_cast<double>(size) / 1048576.0, total, launcher.seconds, launcher.runs,
      items ? (total - launcher.seconds) * 1000.0 / items : 0.0);
  mw::platform::RemoveFile(output);
  if (!built) std::fprintf(stderr, "%s: the build failed\n", label);
  return built;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  // The corpus root comes from the second argument, then MW_CORPUS, then the default path.
  const std::string corpus = argc > 2                   ? argv[2]
                             : std::getenv("MW_CORPUS") ? std::getenv("MW_CORPUS")
                                                        : "/work/shared/corpus";
  const std::string work = mw::platform::FromNativePath(mw::platform::TempFolder()) +
                           "mw-build-bench-" + std::to_string(count);
  mw::platform::CreateFolders(work);

  mw::CPatchSet small;
  small.PathFileName = work + "\\small.pts";
  small.OutputFile = "small.exe";
  for (int i = 0; i < count; ++i) {
    const std::string name = "file" + std::to_string(i) + ".dat";
    // Each old file holds 2,000 to 2,499 copies of one letter, and the new copy changes the byte
    // at i % 2000; for item 2005 that is index 5. Every tenth item is an add item, though its old
    // file is still written.
    std::string bytes(2000 + i % 500, static_cast<char>('a' + i % 26));
    const std::string oldFile = work + "\\old_" + name;
    mw::platform::WriteWholeFile(oldFile, bytes);
    bytes[i % 2000] = '!';
    const std::string newFile = work + "\\new_" + name;
    mw::platform::WriteWholeFile(newFile, bytes);
    AddItem(small, i % 10 == 0 ? mw::kActionAdd : mw::kActionUpdate, name, oldFile, newFile);
  }
  bool ok = Report("small items", small);

  mw::CPatchSet corpusSet;
  corpusSet.PathFileName = work + "\\corpus.pts";
  corpusSet.OutputFile = "corpus.exe";
  const std::string corpusRoot = mw::platform::FromNativePath(corpus);
  // Each folder in the corpus root is one pair, read from its old and new subfolders; plain files
  // at the root are skipped.
  for (const auto& pair : mw::platform::ListDirectory(corpusRoot, "*")) {
    if (!pair.isDirectory || pair.name == "." || pair.name == "..") continue;
    AddCorpusItems(corpusSet, corpusRoot + "\\" + pair.name + "\\old",
                   corpusRoot + "\\" + pair.name + "\\new", pair.name + "_");
  }
  // The corpus is built only when it produced items. Report runs before ok is combined, so a
  // failed small build does not skip it.
  if (corpusSet.Items.Count() > 0) ok = Report("corpus", corpusSet) && ok;

  // Only plain files in the work folder are deleted before the folder itself is removed as an
  // empty folder.
  for (const auto& entry : mw::platform::ListDirectory(work, "*")) {
    if (!entry.isDirectory) mw::platform::RemoveFile(work + "\\" + entry.name);
  }
  mw::platform::RemoveEmptyFolder(work);
  return ok ? 0 : 1;
}
