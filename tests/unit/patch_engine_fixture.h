// A patch set in a fresh folder, an engine over test doubles (scripted
// prompt, recorded events, runtimes held in memory) and the real patch
// compiler next to the test runner.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "core/common/app_settings.h"
#include "core/engine/patch_engine.h"
#include "core/engine/patcher_reader.h"
#include "platform/delta_files.h"
#include "platform/file_comparer.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/memory_registry.h"
#include "support/engine_doubles.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw {

inline std::string SampleBytes(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() % 5 == 0 ? random() : 'a' + seed % 26);
  return bytes;
}

class PatchEngineTest : public ::testing::Test {
 protected:
  PatchEngineTest() : settings_(registry_) {
    settings_.Init("Quiverly", "Mendwell 2001");
    for (std::uint16_t id = 101; id <= 106; ++id) {
      resources_.Add(id, "runtime " + std::to_string(id) + SampleBytes(id, 3000));
    }
    set_.IsNew = false;
    set_.PathFileName = Path("demo.pts");
    set_.OutputFile = "demo.exe";
    set_.ApplicationName = "Demo";
    launcher_.delegate = true;
  }

  // A file of the test's folder in the core's backslash form.
  std::string Path(const std::string& name) const {
    return platform::FromNativePath(dir_.File(name));
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(platform::WriteWholeFile(Path(name), bytes));
    return Path(name);
  }
  std::shared_ptr<CPatchItem> AddItem(std::int16_t action, const std::string& name,
                                      const std::string& oldFile = {},
                                      const std::string& newFile = {}) {
    auto item = std::make_shared<CPatchItem>();
    item->PatchAction = action;
    item->Path = "{app}";
    item->Name = name;
    item->OldFilename = oldFile;
    item->NewFileName = newFile;
    EXPECT_TRUE(set_.Items.Add(item, ItemKey(item->Path, item->Name)));
    return item;
  }
  // An update item whose old and new files exist.
  void AddUpdate(const std::string& name, unsigned seed) {
    std::string newBytes = SampleBytes(seed, 4000);
    const std::string oldFile = Write("old_" + name, newBytes.substr(0, 3000));
    AddItem(kActionUpdate, name, oldFile, Write("new_" + name, newBytes));
  }
  void SetSetting(const char* key, bool value) {
    settings_.SaveSetting(kActionsSection, key, value);
  }

  std::unique_ptr<CPatchEngine> MakeEngine() {
    auto engine = std::make_unique<CPatchEngine>(set_, events_, prompt_, settings_);
    engine->SetResourceLibrary(resources_);
    engine->SetProgramLauncher(launcher_);
    return engine;
  }
  bool Build(std::string& outputFile) { return MakeEngine()->BuildPatcher(outputFile); }

  // The appended data of a patcher built from the in-memory runtime 101.
  PatcherData ReadBuilt(const std::string& patcher) {
    auto source = platform::FileSource::Open(patcher);
    return ReadPatcherData(*source, RuntimeBytes(101).size());
  }
  std::string RuntimeBytes(std::uint16_t id) {
    return std::string(*resources_.Lookup("CUSTOM", id));
  }
  // Rebuilds an item's file from its data in the patcher and the old file.
  std::string Rebuild(const std::string& patcher, const PatcherItemRecord& record,
                      const std::string& oldFile) {
    const std::string all = platform::ReadWholeFile(patcher).value_or("");
    const std::string data = Write("data.bin", all.substr(record.dataOffset, record.dataSize));
    const std::string rebuilt = Path("rebuilt.bin");
    platform::ApplyFiles(oldFile, data, rebuilt);
    return platform::ReadWholeFile(rebuilt).value_or("<missing>");
  }

  test::TempDir dir_;
  CPatchSet set_;
  platform::MemoryRegistry registry_;
  CAppSettings settings_;
  test::ScriptedPrompt prompt_;
  test::RecordingEvents events_;
  test::MemoryResources resources_;
  test::RecordingLauncher launcher_;
};

}  // namespace mw
