/*
 * Builds a fixed test fixture. SampleBytes makes reproducible filler from a seed, and
 * SampleOldTree and SampleNewTree derive the two versions from it. WriteSampleSet writes both
 * trees under a folder and fills a CPatchSet with one item per changed file. Nothing depends on
 * the clock or on randomness, so every run writes identical files and items.
 */
#include "support/sample_patch_set.h"

#include <iterator>
#include <memory>
#include <vector>

#include "platform/file_system.h"

namespace mw::test {

namespace {

// A fixed linear congruential sequence: the same bytes on every system.
std::string SampleBytes(std::uint32_t seed, std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top three bits of the state decide each byte. When they are zero, the byte comes from
    // bits 16 to 23; otherwise it is the letter 'A' + seed, such as 'B' for seed 1, so most bytes
    // repeat.
    byte = (state >> 29) == 0 ? static_cast<char>(state >> 16) : static_cast<char>('A' + seed);
  }
  return bytes;
}

void WriteTree(const std::string& root, const FileTree& tree) {
  for (const auto& [relative, contents] : tree) {
    const std::string path = root + "\\" + relative;
    // Every path has a backslash after root, so the cut leaves the file's folder, which is created
    // before the file is written.
    platform::CreateFolders(path.substr(0, path.find_last_of('\\')));
    platform::WriteWholeFile(path, contents);
  }
}

}  // namespace

FileTree SampleOldTree() {
  return {{"app.exe", SampleBytes(1, 60000)},
          {"bin\\core.dll", SampleBytes(2, 30000)},
          {"legacy.txt", "obsolete\r\n"}};
}

FileTree SampleNewTree() {
  FileTree tree = SampleOldTree();
  // Replacing 300 bytes at offset 1000 with 500 new ones makes app.exe 60200 bytes, and core.dll
  // grows from 30000 to 32000 bytes.
  tree["app.exe"].replace(1000, 300, SampleBytes(4, 500));
  tree["bin\\core.dll"] += SampleBytes(5, 2000);
  tree["docs\\notes.txt"] = "Release notes\r\n";
  tree.erase("legacy.txt");
  return tree;
}

void WriteSampleSet(const std::string& folder, CPatchSet& set, bool otherScripts) {
  const std::string root = platform::FromNativePath(folder);
  FileTree newTree = SampleNewTree();
  if (otherScripts) newTree[kOtherScriptsFile] = "\u041F\u0440\u0438\u0432\u0435\u0442\r\n";
  WriteTree(root + "\\old", SampleOldTree());
  WriteTree(root + "\\new", newTree);
  set.ReadmeFile = root + "\\readme.txt";
  platform::WriteWholeFile(set.ReadmeFile, otherScripts ? "Sample \u65E5\u672C\u8A9E\r\n"
                                                        : "Sample update\r\nSecond line\r\n");

  set.ApplicationName = otherScripts ? "Sample \u65E5\u672C\u8A9E" : "Sample";
  set.OldVersionName = "1.0";
  set.NewVersionName = "2.0";
  set.DefaultAppPath = "{programfiles}\\Sample";
  set.IsNew = false;
  set.PathFileName = root + "\\sample.pts";
  set.OutputFile = "sample.exe";
  struct Entry {
    std::int16_t action;
    const char* path;
    const char* name;
    const char* relative;
  };
  const Entry entries[] = {{kActionUpdate, "{app}", "app.exe", "app.exe"},
                           {kActionUpdate, "{app}\\bin", "core.dll", "bin\\core.dll"},
                           {kActionAdd, "{app}\\docs", "notes.txt", "docs\\notes.txt"},
                           {kActionRemove, "{app}", "legacy.txt", "legacy.txt"}};
  std::vector<Entry> chosen(std::begin(entries), std::end(entries));
  if (otherScripts) {
    chosen.push_back({kActionAdd, "{app}\\\u0414\u043C\u0438\u0442\u0440\u0438\u0439",
                      "\u0447\u0438\u0442\u0430\u0442\u044C \U0001F389.txt", kOtherScriptsFile});
  }
  for (const Entry& entry : chosen) {
    auto item = std::make_shared<CPatchItem>();
    item->PatchAction = entry.action;
    item->Path = entry.path;
    item->Name = entry.name;
    // Updates carry both an old and a new file, adds carry only a new one, and removes carry
    // neither; each item is keyed by its path and name.
    if (entry.action == kActionUpdate) item->OldFilename = root + "\\old\\" + entry.relative;
    if (entry.action != kActionRemove) item->NewFileName = root + "\\new\\" + entry.relative;
    set.Items.Add(item, ItemKey(entry.path, entry.name));
  }
}

}  // namespace mw::test
