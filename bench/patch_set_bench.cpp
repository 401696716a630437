// Saves and loads a patch set of 100,000 items (or the count given) and
// prints the times.
//
//   scripts/bench.sh patch_set_bench [ITEMS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/model/patch_set.h"
#include "platform/file_system.h"

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main(int argc, char** argv) {
  // The count comes from the first argument through atoi, so text that is not a number gives 0; it
  // defaults to 100,000.
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::string native =
      mw::platform::TempFolder() + "mw-bench-" + std::to_string(count) + ".pts";
  const std::string base = mw::platform::FromNativePath(mw::platform::TempFolder());

  mw::CPatchSet set;
  set.PathFileName = mw::platform::FromNativePath(native);
  // Actions cycle 1, 2, 3, a third of the items each. Remove items get no new file name and only
  // update items get an old one; each item is keyed by its path and name.
  for (int i = 0; i < count; ++i) {
    auto item = std::make_shared<mw::CPatchItem>();
    item->PatchAction = i % 3 + 1;
    item->Path = "{app}\\folder" + std::to_string(i % 100);
    item->Name = "file" + std::to_string(i) + ".dll";
    if (item->PatchAction != mw::kActionRemove) item->NewFileName = base + "new\\" + item->Name;
    if (item->PatchAction == mw::kActionUpdate) item->OldFilename = base + "old\\" + item->Name;
    set.Items.Add(item, mw::ItemKey(item->Path, item->Name));
  }

  // A file left by an earlier run with the same count is removed first, so the size read later
  // belongs to this save.
  mw::platform::RemoveFile(native);
  auto start = std::chrono::steady_clock::now();
  const bool saved = set.SaveToFile();
  const double saveSeconds = SecondsSince(start);

  // Loading into a fresh set with the same path checks the round trip: the loaded item count must
  // equal the count saved.
  mw::CPatchSet loaded;
  loaded.PathFileName = set.PathFileName;
  start = std::chrono::steady_clock::now();
  const bool read = loaded.LoadFromFile();
  const double loadSeconds = SecondsSince(start);
  const auto size = mw::platform::FileSize(native).value_or(0);
  mw::platform::RemoveFile(native);

  std::printf("items %d, file %.1f MB: save %.3f s, load %.3f s, total %.3f s\n", count,
              static_cast<double>(size) / 1048576.0, saveSeconds, loadSeconds,
              saveSeconds + loadSeconds);
  if (!saved || !read || loaded.Items.Count() != count) {
    std::fprintf(stderr, "round trip failed: saved %d, loaded %d items of %d\n", saved,
                 loaded.Items.Count(), count);
    return 1;
  }
  return 0;
}
