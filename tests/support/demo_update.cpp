/*
 * Builds the demo file trees, writes them to real folders and reads them back, and turns a patch
 * set into a patcher file. Paths are joined in the core's backslash form and converted back to
 * native, so roots may come in either form. WriteTestPatcher walks the set's items in order and
 * runs the real compiler on each item's files in the work folder. It then hands WritePatcherFile
 * the runtime image and one data slot per item.
 */
#include "support/demo_update.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/engine/old_version_files.h"
#include "core/engine/patcher_writer.h"
#include "platform/delta_files.h"
#include "platform/file_system.h"
#include "support/pe_image.h"

namespace mw::test {

namespace {

// Converting the folder to backslash form first lets a native or a core root take the relative
// part; the result is native again.
std::string Join(const std::string& folder, const std::string& relative) {
  return platform::ToNativePath(platform::FromNativePath(folder) + "\\" + relative);
}

// Walks depth first; each key is the path below the starting root, so core.dll in bin becomes
// "bin\core.dll". A file that cannot be read still appears, with "<unreadable>" as its contents.
void ReadInto(const std::string& root, const std::string& prefix, FileTree& tree) {
  for (const platform::DirectoryEntry& entry : platform::ListDirectory(root, "*")) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string relative = prefix.empty() ? entry.name : prefix + "\\" + entry.name;
    const std::string path = Join(root, entry.name);
    if (entry.isDirectory) {
      ReadInto(path, relative, tree);
    } else {
      tree[relative] = platform::ReadWholeFile(path).value_or("<unreadable>");
    }
  }
}

// Text with some variety, so that the compiler has something to match.
std::string Filler(unsigned seed, std::size_t size) {
  std::string bytes(size, '\0');
  // A linear congruential sequence: about one byte in five is noise from the state, the rest a
  // letter fixed by the seed ('b' for seed 1). Runs repeat, so the compiler finds matches, and the
  // same seed always gives the same bytes.
  unsigned state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>((state >> 16) % 5 == 0 ? (state >> 8) : 'a' + seed % 20);
  }
  return bytes;
}

}  // namespace

bool WriteFileTree(const std::string& root, const FileTree& tree) {
  for (const auto& [relative, contents] : tree) {
    const std::string path = Join(root, relative);
    const std::string core = platform::FromNativePath(path);
    // The parent folder comes from the backslash form; writing stops at the first failure and
    // keeps the files written before it.
    if (!platform::CreateFolders(core.substr(0, core.rfind('\\')))) return false;
    if (!platform::WriteWholeFile(path, contents)) return false;
  }
  return true;
}

FileTree ReadFileTree(const std::string& root) {
  FileTree tree;
  ReadInto(root, "", tree);
  return tree;
}

FileTree DemoOldTree() {
  return {{"app.exe", Filler(1, 6000)},
          {"bin\\core.dll", Filler(2, 3000)},
          {"bin\\same.dat", Filler(3, 500)},
          {"legacy.txt", "obsolete\r\n"}};
}

FileTree DemoNewTree() {
  FileTree tree = DemoOldTree();
  tree["app.exe"].replace(1000, 300, Filler(4, 500));
  tree["bin\\core.dll"] += Filler(5, 200);
  tree["docs\\notes.txt"] = "Release notes\r\n";
  tree.erase("legacy.txt");
  return tree;
}

FileTree UnicodeOldTree() {
  return {{"\u0447\u0438\u0442\u0430\u0442\u044C.txt", "\u043F\u0435\u0440\u0432\u0430\u044F\r\n"},
          {"\u65E5\u672C\u8A9E\\\uD55C\uAD6D\uC5B4.dll", Filler(6, 4000)},
          {"\u03B1\u03C1\u03C7\u03B5\u03AF\u03BF.dat", Filler(7, 300)},
          {"\u05E7\u05D5\u05D1\u05E5.txt", "same\r\n"}};
}

FileTree UnicodeNewTree() {
  FileTree tree = UnicodeOldTree();
  tree["\u0447\u0438\u0442\u0430\u0442\u044C.txt"] += "\u0432\u0442\u043E\u0440\u0430\u044F\r\n";
  tree["\u65E5\u672C\u8A9E\\\uD55C\uAD6D\uC5B4.dll"].replace(100, 50, Filler(8, 70));
  tree.erase("\u03B1\u03C1\u03C7\u03B5\u03AF\u03BF.dat");
  tree["\u0645\u0644\u0641 \U0001F389\\party.txt"] = "new\r\n";
  return tree;
}

void AddItem(CPatchSet& set, std::int16_t action, const std::string& path, const std::string& name,
             const std::string& oldFile, const std::string& newFile) {
  auto item = std::make_shared<CPatchItem>();
  item->Path = path;
  item->Name = name;
  item->PatchAction = action;
  item->OldFilename = oldFile;
  item->NewFileName = newFile;
  set.Items.Add(item, ItemKey(path, name));
}

void WriteTestPatcher(const CPatchSet& set, const std::string& workFolder,
                      const std::string& patcherPath, const std::string& runtimeFile) {
  std::string runtime = runtimeFile;
  if (runtime.empty()) {
    // Without a runtime, the patcher carries MakePeImage's image with the default layout.
    runtime = Join(workFolder, "runtime.exe");
    platform::WriteWholeFile(runtime, MakePeImage({}));
  }
  const std::string empty = Join(workFolder, "empty.tmp");
  // An empty file is the old side of added files and of old versions that lack the file.
  platform::WriteWholeFile(empty, "");
  // One slot per item, in item order: no data for removals, else the path of the compiler output.
  std::vector<std::optional<std::string>> data;
  for (const auto& item : set.Items) {
    if (item->PatchAction == kActionRemove) {
      data.push_back(std::nullopt);
      continue;
    }
    const std::string output = Join(workFolder, "item" + std::to_string(data.size()) + ".ptc");
    // In a set of several old versions, each distinct old file of an update gets its own part
    // file, item<N>.ptc.<k>. The version table with the part sizes is then written ahead of all
    // parts.
    if (item->PatchAction == kActionUpdate && set.OldVersionCount() > 1) {
      // The kind-4 data: the version table, then one difference per distinct old file.
      const VersionDifferencePlan plan = PlanVersionDifferences(*item, set.OldVersionCount());
      std::vector<std::uint32_t> sizes;
      std::string differences;
      for (const std::string& old : plan.oldFiles) {
        const std::string part = output + "." + std::to_string(sizes.size());
        platform::DiffFiles(old.empty() ? empty : old, item->NewFileName, part);
        // A part that cannot be read back counts as zero bytes.
        const std::string bytes = platform::ReadWholeFile(part).value_or("");
        sizes.push_back(static_cast<std::uint32_t>(bytes.size()));
        differences += bytes;
      }
      platform::WriteWholeFile(output,
                               VersionTableBytes(plan.versionDifference, sizes) + differences);
      data.push_back(output);
      continue;
    }
    platform::DiffFiles(item->PatchAction == kActionAdd ? empty : item->OldFilename,
                        item->NewFileName, output);
    data.push_back(output);
  }
  WritePatcherFile(runtime, set, data, patcherPath);
}

}  // namespace mw::test
