// BuildPatcher with compiler runs ahead on worker threads and with a cache of
// differences: the events, the records and the patcher's bytes are those of
// a plain build; the cache saves compiler runs, and a damaged entry is
// computed again.
#include <functional>

#include "patch_engine_fixture.h"
#include "platform/cache_files.h"
#include "support/recording_sink.h"

namespace mw {
namespace {

// Adds builds that use several compiler jobs and a difference cache, and reports what each build
// produced, so that builds can be compared with each other.
class PatchEngineJobsTest : public PatchEngineTest {
 protected:
  // Update, add and remove items in a mixed order.
  void AddMixedItems() {
    for (int i = 1; i <= 7; ++i) {
      const std::string name = "f" + std::to_string(i) + ".dll";
      // Items 3 and 6 are adds, item 5 is a remove, and items 1, 2, 4 and 7 are updates. The four
      // updates and two adds make six compiler runs.
      if (i % 3 == 0) {
        AddItem(kActionAdd, name, {}, Write("add_" + name, SampleBytes(40 + i, 5000)));
      } else if (i == 5) {
        AddItem(kActionRemove, name);
      } else {
        AddUpdate(name, i);
      }
    }
  }

  struct Built {
    bool ok = false;
    std::string bytes;
    std::vector<std::string> events;
    std::size_t compilerRuns = 0;
  };
  Built BuildWith(int jobs, const DifferenceCache* cache,
                  const std::function<void(CPatchEngine&)>& watch = {}) {
    // The events are reset so that each build's log is compared on its own.
    events_ = test::RecordingEvents();
    // The launcher keeps every launch, so this build's runs are counted from the launch count
    // before the build.
    const std::size_t runsBefore = launcher_.Launches().size();
    auto engine = MakeEngine();
    engine->SetCompilerJobs(jobs);
    engine->SetDifferenceCache(cache);
    if (watch) watch(*engine);
    std::string output = "demo.exe";
    Built built;
    built.ok = engine->BuildPatcher(output);
    built.bytes = platform::ReadWholeFile(output).value_or("<none>");
    built.events = events_.Log();
    built.compilerRuns = launcher_.Launches().size() - runsBefore;
    return built;
  }

  std::string CacheLine() const {
    for (const std::string& line : events_.Pane()) {
      // A build without a cache writes no such line, so the result is empty.
      if (line.find("came from the cache") != std::string::npos) return line;
    }
    return "";
  }

  std::string CacheFolder() const { return Path("cache"); }
};

TEST_F(PatchEngineJobsTest, ManyJobsGiveTheEventsAndBytesOfOne) {
  AddMixedItems();
  SetSetting("WarnOverwrite", false);
  const Built one = BuildWith(1, nullptr);
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.compilerRuns, 6u);
  for (int jobs : {2, 4, 16}) {
    SCOPED_TRACE(jobs);
    const Built many = BuildWith(jobs, nullptr);
    ASSERT_TRUE(many.ok);
    EXPECT_TRUE(many.bytes == one.bytes) << "another patcher";
    // The log is identical for any number of jobs, so work done ahead on other threads is reported
    // in item order.
    EXPECT_EQ(many.events, one.events);
    EXPECT_EQ(many.compilerRuns, 6u);
  }
}

TEST_F(PatchEngineJobsTest, TheCacheServesUnchangedPairsAndRecomputesDamagedOnes) {
  AddMixedItems();
  SetSetting("WarnOverwrite", false);
  const Built plain = BuildWith(1, nullptr);
  EXPECT_EQ(CacheLine(), "");
  // One cache over one folder is shared by all steps, so each step sees the entries left by the
  // ones before.
  const DifferenceCache cache(CacheFolder());

  struct Step {
    const char* name;
    std::function<void()> before;
    int jobs;
    std::size_t compilerRuns;
    std::string line;
  };
  const auto entries = [&] { return platform::ListStampedFiles(CacheFolder()); };
  const auto damageFirstEntry = [&](const std::function<void(std::string&)>& damage) {
    const auto files = entries();
    ASSERT_FALSE(files.empty());
    // The entry chosen is the first one the folder listing returns.
    const std::string entry = CacheFolder() + "\\" + files.front().name;
    std::string bytes = platform::ReadWholeFile(entry).value_or("");
    damage(bytes);
    ASSERT_TRUE(platform::WriteWholeFile(entry, bytes));
  };
  // Each kind of damage (a flipped data byte, a cut-off file, a changed header hash, an emptied
  // file) is found and computed again: one compiler run and five hits. Changing f1's new file
  // changes its pair, so it also misses once.
  const Step steps[] = {
      {"cold", [] {}, 1, 6, "0 of 6 differences came from the cache."},
      {"warm", [] {}, 1, 0, "6 of 6 differences came from the cache."},
      {"warm, four jobs", [] {}, 4, 0, "6 of 6 differences came from the cache."},
      {"a data byte changed",
       [&] { damageFirstEntry([](std::string& b) { b[b.size() - 3] ^= 0x10; }); }, 1, 1,
       "5 of 6 differences came from the cache."},
      {"cut short", [&] { damageFirstEntry([](std::string& b) { b.resize(b.size() / 2); }); }, 4, 1,
       "5 of 6 differences came from the cache."},
      {"a hash in the header changed",
       [&] { damageFirstEntry([](std::string& b) { b[20] ^= 0x01; }); }, 1, 1,
       "5 of 6 differences came from the cache."},
      {"emptied", [&] { damageFirstEntry([](std::string& b) { b.clear(); }); }, 1, 1,
       "5 of 6 differences came from the cache."},
      {"one new file changed", [&] { Write("new_f1.dll", SampleBytes(1, 4000) + "a little more"); },
       2, 1, "5 of 6 differences came from the cache."},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.before();
    const Built built = BuildWith(step.jobs, &cache);
    // The build's own events say why it failed, when it does.
    std::string events;
    for (const std::string& event : built.events) events += event + "\n";
    ASSERT_TRUE(built.ok) << events;
    EXPECT_EQ(built.compilerRuns, step.compilerRuns);
    EXPECT_EQ(CacheLine(), step.line);
    // Only the step that changes a file yields a different patcher.
    if (std::string(step.name) != "one new file changed") {
      EXPECT_TRUE(built.bytes == plain.bytes) << "another patcher";
    }
  }
  // The changed file's difference went in beside the others.
  EXPECT_EQ(entries().size(), 7u);
  const PatcherData data = ReadBuilt(Path("demo.exe"));
  ASSERT_EQ(data.items.size(), 7u);
  // Item 0 is f1, so applying its difference to old_f1.dll gives the changed file.
  EXPECT_EQ(Rebuild(Path("demo.exe"), data.items[0], Path("old_f1.dll")),
            SampleBytes(1, 4000) + "a little more");
}

TEST_F(PatchEngineJobsTest, ACacheOverItsLimitDropsTheLeastRecentlyUsedEntries) {
  AddMixedItems();
  SetSetting("WarnOverwrite", false);
  // Room for about half of the six entries.
  BuildWith(1, nullptr);
  // An unlimited cache in a separate folder measures the total size of all six entries, so the
  // limited cache can be given half of it.
  const DifferenceCache unlimited(Path("measure"));
  BuildWith(1, &unlimited);
  std::uint64_t total = 0;
  for (const auto& file : platform::ListStampedFiles(Path("measure"))) total += file.size;
  const DifferenceCache cache(CacheFolder(), total / 2);
  const Built built = BuildWith(1, &cache);
  ASSERT_TRUE(built.ok);
  std::uint64_t kept = 0;
  const auto files = platform::ListStampedFiles(CacheFolder());
  for (const auto& file : files) kept += file.size;
  EXPECT_LE(kept, total / 2);
  EXPECT_FALSE(files.empty());
  // The items written last were used last: they stay.
  const Built again = BuildWith(1, &cache);
  // Each entry kept is a hit on the next build, and every other pair needs a compiler run.
  EXPECT_EQ(again.compilerRuns, 6u - files.size());
}

TEST_F(PatchEngineJobsTest, AStopWithJobsRunningAheadEndsLikeAPlainStop) {
  for (int i = 1; i <= 6; ++i) AddUpdate("f" + std::to_string(i) + ".dll", i);
  const DifferenceCache cache(CacheFolder());
  // The pane is checked for both one job and three, so the stop must end the same way whether or
  // not work ran ahead.
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    const Built built = BuildWith(jobs, &cache, [&](CPatchEngine& engine) {
      events_.onEvent = [&](const std::string& entry) {
        if (entry == "StatusText:Processing item '{app}\\f3.dll'") engine.m_bStopBuild = true;
      };
    });
    // The callback captures an engine that no longer exists once BuildWith has returned.
    events_.onEvent = nullptr;
    EXPECT_FALSE(built.ok);
    const auto& pane = events_.Pane();
    ASSERT_EQ(pane.size(), 7u);
    EXPECT_EQ(pane[5], "Computing binary difference for patch item '{app}\\f3.dll'... done");
    EXPECT_EQ(pane[6], "Build failed - canceled by user.");
    EXPECT_EQ(built.bytes, "<none>");
  }
}

TEST_F(PatchEngineJobsTest, AFailingCompilerRunAheadFailsTheBuildAndLeavesNoPatcher) {
  for (int i = 1; i <= 4; ++i) AddUpdate("f" + std::to_string(i) + ".dll", i);
  // Every launch then reports exit code 3 without running the real compiler.
  launcher_.delegate = false;
  launcher_.exitCode = 3;
  test::RecordingSink log;
  const Built built = BuildWith(4, nullptr);
  EXPECT_FALSE(built.ok);
  EXPECT_EQ(built.bytes, "<none>");
  // With four jobs, all four runs are started even though each one fails.
  EXPECT_EQ(built.compilerRuns, 4u);
  // Every item is still reported, in order, and each failure is logged.
  std::vector<std::string> items;
  for (const std::string& line : events_.Pane()) {
    if (line.rfind("Computing binary difference", 0) == 0) items.push_back(line);
  }
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[3], "Computing binary difference for patch item '{app}\\f4.dll'... done");
  // The sink holds one entry for each failed run.
  EXPECT_EQ(log.Entries().size(), 4u);
}

}  // namespace
}  // namespace mw
