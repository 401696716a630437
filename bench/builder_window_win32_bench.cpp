// The builder's main window with a patch set of 10,000 items (Windows only,
// run under wine64 by bench/builder-window.sh): the time from creating the
// window to the whole tree shown, Expand All and Sort by Type, and the
// process's memory afterwards.
//
//   builder_window_win32_bench [ITEMS]
#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/common/app_settings.h"
#include "core/model/patch_set.h"
#include "platform/file_system.h"
#include "platform/memory_registry.h"
#include "programs/builder/app/builder_app.h"
#include "programs/builder/app/control_library.h"
#include "programs/builder/ui/main_window.h"
#include "programs/win/message_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

// A set of `count` items spread over folders 20 wide and 3 deep, with a mix
// of extensions, written next to the program.
std::string WriteSet(int count) {
  const std::string folder = mw::platform::TempFolder() + "builder-bench";
  mw::platform::CreateFolders(folder);
  static const char* const kExtensions[] = {"dll", "exe", "txt", "dat", "ocx"};
  mw::CPatchSet set;
  set.ApplicationName = "Bench";
  set.OutputFile = "bench.exe";
  set.PathFileName = folder + "\\bench.pts";
  for (int i = 0; i < count; ++i) {
    auto item = std::make_shared<mw::CPatchItem>();
    // Remove items need no source files, so the set loads the same anywhere.
    item->PatchAction = mw::kActionRemove;
    item->Path = "{app}\\f" + std::to_string(i % 20) + "\\g" + std::to_string(i / 20 % 20) +
                 "\\h" + std::to_string(i / 400 % 5);
    item->Name = "file" + std::to_string(i) + "." + kExtensions[i % 5];
    set.Items.Add(item, mw::ItemKey(item->Path, item->Name));
  }
  set.SaveToFile();
  return set.PathFileName;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  mw::builder::InitCC();
  const std::string file = WriteSet(count);

  mw::platform::MemoryRegistry registry;
  mw::CAppSettings settings(registry);
  settings.Init("Quiverly", "Mendwell 2001");
  settings.SaveSetting("Settings\\Actions", "LoadLast", false);
  settings.SaveSetting("Settings\\Actions", "AutoExpand", true);
  mw::builder::ControlLibrary controls;
  struct Quiet : mw::platform::IPrompt {
    mw::platform::PromptAnswer Ask(const mw::platform::PromptRequest& r) override {
      std::printf("asked: %s\n", r.text.c_str());
      return mw::platform::PromptAnswer::Cancel;
    }
  } prompt;
  mw::builder::AppContext app;
  app.options.FileName = file;
  app.options.Minimized = true;
  app.settings = &settings;
  app.prompt = &prompt;
  app.controls = &controls;

  const Clock::time_point start = Clock::now();
  mw::builder::MainWindow window(app);
  if (!window.Create()) return 2;
  ::ShowWindow(window.Window(), SW_SHOWNORMAL);
  ::UpdateWindow(window.Window());
  mw::win::PumpPendingMessages();
  const double shown = Seconds(start);
  const int items = window.PatchSet() ? window.PatchSet()->Items.Count() : 0;

  Clock::time_point t = Clock::now();
  window.ToolClick("ID_ExpandAll");
  ::UpdateWindow(window.Window());
  const double expand = Seconds(t);

  t = Clock::now();
  window.ToolClick("ID_SortbyType");
  ::UpdateWindow(window.Window());
  const double sort = Seconds(t);

  PROCESS_MEMORY_COUNTERS memory{};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
  std::printf("items loaded           %d\n", items);
  std::printf("open to tree shown     %.3f s\n", shown);
  std::printf("Expand All             %.3f s\n", expand);
  std::printf("Sort by Type           %.3f s\n", sort);
  std::printf("working set            %.1f MB (peak %.1f MB)\n", memory.WorkingSetSize / 1048576.0,
              memory.PeakWorkingSetSize / 1048576.0);
  return items == count ? 0 : 1;
}
