// A build with the runner's own runtimes (resources 101 to 106, as the
// builder carries them) and the real patch compiler; under wine64 the patcher
// then updates a copy of the old folder unattended.
#include <gtest/gtest.h>

#include "core/common/app_settings.h"
#include "core/engine/patch_engine.h"
#include "core/engine/patcher_reader.h"
#include "platform/delta_files.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/memory_registry.h"
#include "support/engine_doubles.h"
#include "support/run_program.h"
#include "support/runtimes.h"
#include "support/sample_patch_set.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Walks a folder recursively into a map from backslash-joined relative paths to file contents,
// skipping the "." and ".." entries. Files in a subfolder get the subfolder's relative prefix and
// are merged in. A file that cannot be read is stored as "<unreadable>", so it shows as a mismatch
// instead of stopping the walk.
test::FileTree ReadTree(const std::string& root, const std::string& prefix = {}) {
  test::FileTree tree;
  for (const platform::DirectoryEntry& entry : platform::ListDirectory(root, "*")) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string relative = prefix.empty() ? entry.name : prefix + "\\" + entry.name;
    const std::string path = root + "\\" + entry.name;
    if (entry.isDirectory) {
      tree.merge(ReadTree(path, relative));
    } else {
      tree[relative] = platform::ReadWholeFile(path).value_or("<unreadable>");
    }
  }
  return tree;
}

TEST(PatchEngineRuntimeTest, TheProgramsOwnRuntimesMakeAPatcherThatUpdatesTheOldFolder) {
  // A Windows runner must carry the runtimes, so their absence fails the test there and only skips
  // it elsewhere.
  if (!test::CarriesPatcherRuntimes()) {
#ifdef _WIN32
    FAIL() << "the runner carries no patcher runtimes";
#else
    GTEST_SKIP() << "no x86_64 runtimes were embedded (see MW_RUNTIME_DIR)";
#endif
  }
  test::TempDir dir;
  const std::string root = platform::FromNativePath(dir.Path());
  CPatchSet set;
  test::WriteSampleSet(root, set);
  platform::MemoryRegistry registry;
  CAppSettings settings(registry);
  settings.Init("Quiverly", "Mendwell 2001");
  test::RecordingEvents events;
  test::ScriptedPrompt prompt;
  CPatchEngine engine(set, events, prompt, settings);
  std::string output = set.OutputFile;
  ASSERT_TRUE(engine.BuildPatcher(output));
  // Building a fresh sample set must not ask any question.
  EXPECT_TRUE(prompt.Asked().empty());

  // The runtime is the resource byte for byte, and its PE headers give its size.
  const std::string runtime(*platform::ProgramResources().Lookup("CUSTOM", std::uint16_t{101}));
  const std::string patcher = platform::ReadWholeFile(output).value_or("");
  EXPECT_EQ(patcher.substr(0, runtime.size()), runtime);
  // The parsed header must agree with the embedded runtime's size and with the sample set, which
  // has four items.
  const PatcherData data = ReadPatcherFile(output);
  EXPECT_EQ(data.runtimeSize, runtime.size());
  EXPECT_EQ(data.header.ApplicationName, "Sample");
  EXPECT_EQ(data.header.description, "Sample update\r\nSecond line");
  ASSERT_EQ(data.items.size(), 4u);

  const test::FileTree newTree = test::SampleNewTree();
#ifdef _WIN32
  // The old tree is laid out under "installed". The patcher then runs silently with /S and /D=
  // naming that folder, must exit with 0 and must leave exactly the new tree.
  const std::string target = dir.File("installed");
  for (const auto& [relative, contents] : test::SampleOldTree()) {
    const std::string path = target + "\\" + relative;
    ASSERT_TRUE(platform::CreateFolders(path.substr(0, path.find_last_of('\\'))));
    ASSERT_TRUE(platform::WriteWholeFile(path, contents));
  }
  ASSERT_EQ(
      test::RunCommandLine("\"" + output + "\" /S /D=\"" + target + "\"", dir.File("errors.txt")),
      0);
  EXPECT_EQ(ReadTree(target), newTree);
#else
  // The runtime cannot run here; the update items' data must still rebuild
  // the new files from the old ones.
  const std::pair<std::size_t, std::string> updates[] = {{0, "app.exe"}, {1, "bin\\core.dll"}};
  for (const auto& [index, relative] : updates) {
    const PatcherItemRecord& record = data.items[index];
    ASSERT_TRUE(platform::WriteWholeFile(dir.File("data.bin"),
                                         patcher.substr(record.dataOffset, record.dataSize)));
    platform::ApplyFiles(root + "\\old\\" + relative, dir.File("data.bin"), dir.File("out.bin"));
    EXPECT_EQ(platform::ReadWholeFile(dir.File("out.bin")), newTree.at(relative)) << relative;
  }
#endif
}

}  // namespace
}  // namespace mw
