// Compares two generated folder trees of 100,000 files each (or the count
// given: a quarter changed, some removed and some added) with the folder
// comparison, then the corpus's tree-nodepty pair, and prints the times and
// the peak memory next to those of `diff -rq` on the same trees.
//
//   scripts/bench.sh folder_compare_bench [FILES]
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/engine/search_items.h"
#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;

// Wall seconds from start to now, read from the steady clock so that changes to the system time do
// not move the result.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the search's events without printing anything, so status output adds nothing to the timed
// comparison; FinishedChecking only stores the two flags it is passed.
class QuietEvents : public mw::ISearchItemsEvents {
 public:
  void AddStatusLine(const std::string&) override {}
  void StatusClear() override {}
  void FinishedChecking(bool& added, bool& identical) override {
    itemsAdded = added;
    identicalSkipped = identical;
  }
  void StatusChanged(const std::string&) override {}
  bool itemsAdded = false;
  bool identicalSkipped = false;
};

// Writes 512 to 1535 bytes whose values depend on the seed and on each byte's position; seed 1500
// gives 512 + 476 = 988 bytes, and the changed copy keeps that length.
void WriteFile(const fs::path& path, int seed, bool changed) {
  std::string data(512 + seed % 1024, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((seed * 31 + i) & 0xFF);
  if (changed) data.back() ^= 0x5A;  // same size: only the contents tell
  std::ofstream(path, std::ios::binary) << data;
}

// Starts from an empty root, then puts file i in dir(i % 100)/sub(i % 7) of both trees. The
// folders are created in both trees even when one copy is skipped, so only files differ. Files 1,
// 51, 101 and so on exist only in new, files 2, 52 and so on only in old, and files with i % 4 ==
// 0 differ in content.
void Generate(const fs::path& root, int files) {
  fs::remove_all(root);
  for (int i = 0; i < files; ++i) {
    const fs::path folder =
        fs::path("dir" + std::to_string(i % 100)) / ("sub" + std::to_string(i % 7));
    fs::create_directories(root / "old" / folder);
    fs::create_directories(root / "new" / folder);
    const std::string name = "file" + std::to_string(i) + ".dat";
    if (i % 50 != 1) WriteFile(root / "old" / folder / name, i, false);       // 2% added
    if (i % 50 != 2) WriteFile(root / "new" / folder / name, i, i % 4 == 0);  // 2% removed
  }
}

// Wall seconds and peak resident kilobytes of `diff -rq`, run in a child.
std::pair<double, long> TimeDiff(const std::string& old, const std::string& fresh) {
  // The paths are quoted so that spaces survive the shell, and output is thrown away because only
  // time and memory are measured.
  const std::string command = "diff -rq '" + old + "' '" + fresh + "' >/dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = SecondsSince(start);
  rusage children{};
  // RUSAGE_CHILDREN gives the largest peak of any waited-for child so far, so the figure may come
  // from the warm-up pass rather than this run.
  getrusage(RUSAGE_CHILDREN, &children);
  if (status == -1) std::printf("  diff could not be started\n");
  return {seconds, children.ru_maxrss};
}

void Compare(const char* label, const std::string& old, const std::string& fresh) {
  mw::CPatchSet set;
  mw::CPatchTree tree(set);
  mw::StreamingFileComparer comparer;
  QuietEvents events;
  const auto start = std::chrono::steady_clock::now();
  {
    mw::CSearchItems search(tree, comparer, events);
    search.OldFolder = mw::platform::FromNativePath(old);
    search.NewFolder = mw::platform::FromNativePath(fresh);
    search.UseSubFolders = true;
    search.StartPath = "{app}";
    search.SetWildCards("*");
    search.SearchItems();
  }
  const double seconds = SecondsSince(start);
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  int counts[4] = {};
  // Tallies items by their PatchAction value; the report reads slot 1 as add, 2 as remove and 3 as
  // update.
  for (const auto& item : set.Items) ++counts[item->PatchAction];
  const auto [diffSeconds, diffKilobytes] = TimeDiff(old, fresh);
  std::printf("%s: %d add, %d remove, %d update items\n", label, counts[1], counts[2], counts[3]);
  std::printf("  folder comparison %.3f s, peak %ld MiB (process so far)\n", seconds,
              self.ru_maxrss / 1024);
  std::printf("  diff -rq          %.3f s, peak %ld MiB (largest child so far)\n", diffSeconds,
              diffKilobytes / 1024);
  // The ratio is shown as 0 when diff's time is not positive, which avoids a division by zero.
  std::printf("  ratio             %.2f x diff -rq\n",
              diffSeconds > 0 ? seconds / diffSeconds : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  const fs::path root =
      fs::path(mw::platform::TempFolder()) / ("mw-compare-bench-" + std::to_string(files));
  const auto start = std::chrono::steady_clock::now();
  Generate(root, files);
  std::printf("generated %d files per tree in %.1f s under %s\n", files, SecondsSince(start),
              root.string().c_str());
  // Both runs read the trees from a warm cache: one untimed pass first.
  TimeDiff((root / "old").string(), (root / "new").string());
  Compare("generated", (root / "old").string(), (root / "new").string());
  const char* corpus = std::getenv("MW_CORPUS");
  // MW_CORPUS overrides the corpus root. The tree-nodepty pair is compared only when its folder
  // exists, and the generated trees are deleted afterwards.
  const std::string pair = std::string(corpus ? corpus : "/work/shared/corpus") + "/tree-nodepty";
  if (fs::exists(pair)) Compare("tree-nodepty", pair + "/old", pair + "/new");
  fs::remove_all(root);
  return 0;
}
