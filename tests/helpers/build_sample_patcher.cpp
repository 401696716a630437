// build_sample_patcher FOLDER [--other-scripts]: writes the sample patch set
// into FOLDER and builds FOLDER/sample.exe with the program's own runtimes and
// the patch compiler beside it, as the builder would; with --other-scripts
// the sample whose names are in other scripts. The test run builds both
// natively and under wine64 and compares the patchers byte for byte.
#include <cstdio>
#include <string>
#include <vector>

#include "core/common/app_settings.h"
#include "core/common/error.h"
#include "core/common/trap.h"
#include "core/engine/patch_engine.h"
#include "platform/command_line.h"
#include "platform/memory_registry.h"
#include "support/sample_patch_set.h"

namespace {

class PrintedEvents : public mw::IPatchEngineEvents {
 public:
  void StatusText(const std::string&) override {}
  void AddStatusLine(const std::string& text) override { std::printf("\n%s", text.c_str()); }
  void AddStatusText(const std::string& text) override { std::printf("%s", text.c_str()); }
  void Progress(std::int16_t&) override {}
  void ProgressOn() override {}
  void ProgressOff() override {}
  void ProcessIsStarting() override {}
  void ProcessEnded() override {}
  void Done() override {}
};

// Nobody is there to answer: every question is printed and declined.
class DecliningPrompt : public mw::platform::IPrompt {
 public:
  mw::platform::PromptAnswer Ask(const mw::platform::PromptRequest& request) override {
    std::fprintf(stderr, "\nmessage: %s\n", request.text.c_str());
    return mw::platform::PromptAnswer::Cancel;
  }
};

class PrintedLog : public mw::IErrorSink {
 public:
  void Write(const std::string& text, const std::string& source, int line) noexcept override {
    std::fprintf(stderr, "\nfailure: %s in %s / %d\n", text.c_str(), source.c_str(), line);
  }
};

}  // namespace

int main(int argc, char** argv) {
  mw::SetProgramName("build_sample_patcher");
  const bool otherScripts = argc == 3 && std::string(argv[2]) == "--other-scripts";
  if (argc != 2 && !otherScripts) {
    std::fputs("Usage: build_sample_patcher FOLDER [--other-scripts]\n", stderr);
    return 2;
  }
  PrintedLog log;
  mw::SetErrorSink(&log);
  mw::CPatchSet set;
  // The folder comes as the wide command line gives it, whatever its script.
  const std::vector<std::string> arguments = mw::platform::ProgramArguments(argc, argv);
  mw::test::WriteSampleSet(arguments[0], set, otherScripts);
  mw::platform::MemoryRegistry registry;
  mw::CAppSettings settings(registry);
  settings.Init("Quiverly", "Mendwell 2001");
  PrintedEvents events;
  DecliningPrompt prompt;
  mw::CPatchEngine engine(set, events, prompt, settings);
  std::string output = set.OutputFile;
  const bool built = engine.BuildPatcher(output);
  std::printf("\n");
  return built ? 0 : 1;
}
