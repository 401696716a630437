// Long repeats inside the new file: found at any distance, and taken over
// the old copies only where those would code the bytes as changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/delta/encode/long_repeats.h"
#include "support/delta_test_support.h"

namespace mw::delta {
namespace {

using test::RandomBytes;

TEST(LongRepeatsTest, FindsRepeatsNearAndFarAndNoneInBytesThatDoNotRepeat) {
  // One MiB of random bytes is expected to hold no long repeat.
  EXPECT_TRUE(FindLongRepeats(RandomBytes(1 << 20, 1)).empty());

  const std::string block = RandomBytes(5000, 2);
  const std::string filler = RandomBytes(20 << 20, 3);
  // The layout is block (5000), 1000 filler bytes, block bytes 100..3099 at offset 6000, the rest
  // of the filler, then the block again. The first repeat lies 6000 - 100 = 5900 back; the last
  // lies its own start back, more than 20 MiB, at offset 0.
  const std::string newData = block + filler.substr(0, 1000) + block.substr(100, 3000) +
                              filler.substr(1000) + block;
  const std::vector<LongRepeat> repeats = FindLongRepeats(newData);
  ASSERT_EQ(repeats.size(), 2u);
  EXPECT_EQ(repeats[0].newStart, 6000u);
  EXPECT_EQ(repeats[0].length, 3000u);
  EXPECT_EQ(repeats[0].distance, 5900u);
  EXPECT_EQ(repeats[1].newStart, newData.size() - block.size());
  EXPECT_EQ(repeats[1].length, block.size());
  EXPECT_EQ(repeats[1].distance, newData.size() - block.size());
}

TEST(LongRepeatsTest, RepeatsReplaceOnlyTheOldCopiesThatWouldCodeChanges) {
  // New bytes 0..4000: a repeat of 1000 bytes at 1000 (distance 1000), the
  // old file equal to the new one except where a case changes it.
  const std::string newData = RandomBytes(4000, 4);
  const std::vector<LongRepeat> repeat = {{1000, 1000, 1000}};
  struct Case {
    const char* name;
    std::vector<OldRun> runs;
    bool oldChanged;  // every 50th byte of the repeat differs in the old file
    std::vector<OldRun> expectedRuns;
    std::size_t expectedRepeats;
  };
  // With an unchanged old file, its copy codes the repeated bytes with no changes, so the copy
  // stays and no repeat is taken. With every 50th byte changed, the repeat replaces whatever part
  // of the old copies lies in new bytes 1000..1999.
  const Case cases[] = {
      {"unchanged copy keeps the bytes", {{0, 0, 4000}}, false, {{0, 0, 4000}}, 0},
      {"changed copy is cut around the repeat", {{0, 0, 4000}}, true,
       {{0, 0, 1000}, {2000, 2000, 2000}}, 1},
      {"copies ending and starting inside it lose their parts",
       {{0, 0, 1500}, {1500, 1500, 1500}}, true, {{0, 0, 1000}, {2000, 2000, 1000}}, 1},
      {"no copy there: new bytes", {{0, 0, 500}, {2500, 2500, 1500}}, false,
       {{0, 0, 500}, {2500, 2500, 1500}}, 1},
      {"a copy wholly inside it goes", {{1200, 1200, 100}}, false, {}, 1},
      {"a copy reaching just past it keeps its tail", {{0, 0, 1000}, {1990, 1990, 30}}, true,
       {{0, 0, 1000}, {2000, 2000, 20}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string oldData = newData;
    if (c.oldChanged) {
      // The low bit is flipped in 20 bytes, at offsets 1000, 1050, …, 1950.
      for (std::size_t at = 1000; at < 2000; at += 50) oldData[at] ^= 1;
    }
    // The search segment is the whole new data, 0..4000.
    const CopyPlan plan = PlanCopies(c.runs, repeat, 0, newData.size(), oldData, newData);
    ASSERT_EQ(plan.repeats.size(), c.expectedRepeats);
    ASSERT_EQ(plan.runs.size(), c.expectedRuns.size());
    for (std::size_t i = 0; i < plan.runs.size(); ++i) {
      EXPECT_EQ(plan.runs[i].newStart, c.expectedRuns[i].newStart) << i;
      EXPECT_EQ(plan.runs[i].oldStart, c.expectedRuns[i].oldStart) << i;
      EXPECT_EQ(plan.runs[i].length, c.expectedRuns[i].length) << i;
    }
  }
}

TEST(LongRepeatsTest, ARepeatIsClippedToTheSearchSegment) {
  const std::string newData = RandomBytes(4000, 5);
  const std::vector<LongRepeat> repeat = {{1000, 1000, 1000}};
  // The segment starts at 1500, so the repeat is trimmed to new bytes 1500..1999, 500 bytes long,
  // with its distance unchanged.
  const CopyPlan plan = PlanCopies({}, repeat, 1500, 4000, newData, newData);
  ASSERT_EQ(plan.repeats.size(), 1u);
  EXPECT_EQ(plan.repeats[0].newStart, 1500u);
  EXPECT_EQ(plan.repeats[0].length, 500u);
  EXPECT_EQ(plan.repeats[0].distance, 1000u);
}

}  // namespace
}  // namespace mw::delta
