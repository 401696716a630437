/*
 * Tests the options rules against a CAppSettings backed by an in-memory registry. The cases cover
 * defaults when nothing is stored, clamping of stored values on load and of text in the log size
 * box, what SaveOptions writes and how it shrinks the recent files list, and clearing that list.
 * ListDouble implements IRecentFilesTarget as a plain vector, so the tests can count removals and
 * menu refreshes and read the maximum that was set.
 */
#include "core/dialogs/options_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/memory_registry.h"

namespace mw {
namespace {

// Entries are numbered 1 to count. With stuck set, RemoveLastEntry removes nothing, so a caller
// looping on Count would never reach its target.
class ListDouble : public IRecentFilesTarget {
 public:
  explicit ListDouble(int count) {
    for (int i = 1; i <= count; ++i) entries.push_back("C:\\Sets\\" + std::to_string(i) + ".pts");
  }
  int Count() const override { return static_cast<int>(entries.size()); }
  void RemoveLastEntry() override {
    if (!stuck) entries.pop_back();
  }
  void SetMaxCount(int count) override { maxCount = count; }
  void RefreshMenu() override { ++menuRefreshes; }
  std::vector<std::string> entries;
  int maxCount = 4;
  int menuRefreshes = 0;
  bool stuck = false;
};

class OptionsRulesTest : public ::testing::Test {
 protected:
  // registry_ is declared before settings_, so it exists when settings_ is built on it.
  OptionsRulesTest() : settings_(registry_) {
    settings_.SetRootKey(platform::RegistryRoot::CurrentUser);
    settings_.Init("Quiverly", "Mendwell 2001");
  }
  platform::MemoryRegistry registry_;
  CAppSettings settings_;
};

TEST_F(OptionsRulesTest, DefaultsWhenNothingIsStored) {
  const OptionsValues v = LoadOptions(settings_);
  EXPECT_TRUE(v.autoExpand);
  EXPECT_TRUE(v.loadLast);
  EXPECT_FALSE(v.autoSave);
  EXPECT_TRUE(v.warnOverwrite);
  EXPECT_FALSE(v.msgBoxAfterBuild);
  EXPECT_TRUE(v.useBuildCache);
  EXPECT_TRUE(v.mainWindow);
  EXPECT_TRUE(v.eachWindow);
  EXPECT_EQ(v.mruEntries, 4);
  EXPECT_TRUE(v.reportErrors);
  EXPECT_TRUE(v.logging);
  EXPECT_EQ(v.logFileSize, "512");
}

TEST_F(OptionsRulesTest, StoredValuesAreClampedOnLoad) {
  struct Case {
    SettingValue mru;
    int shownMru;
    SettingValue logSize;
    std::string shownLog;
  };
  const Case cases[] = {
      {std::int32_t{7}, 7, "2048", "2048"},
      {"10", 10, std::int32_t{10240}, "10240"},
      {std::int32_t{3}, 4, "10241", "512"},
      {std::int32_t{11}, 4, "-1", "512"},
      {"abc", 4, "abc", "512"},
      {"", 4, "70000", "512"},
      {std::int32_t{4}, 4, "0", "0"},
  };
  // MRU counts of 7 and 10, also as text, are kept, while 3, 11 and unreadable text fall back to
  // 4. Log sizes up to 10240 are kept, and larger, negative or unreadable ones become 512, yet "0"
  // survives loading.
  for (const auto& c : cases) {
    settings_.SaveSetting("Settings\\MRU", "MRUEntries", c.mru);
    settings_.SaveSetting("Settings\\EH", "LogFileSize", c.logSize);
    const OptionsValues v = LoadOptions(settings_);
    EXPECT_EQ(v.mruEntries, c.shownMru) << AsText(c.mru);
    EXPECT_EQ(v.logFileSize, c.shownLog) << AsText(c.logSize);
  }
}

TEST_F(OptionsRulesTest, LogSizeBoxClamping) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {{"1", "1"},     {"10240", "10240"}, {"10241", "512"}, {"0", "512"},
                        {"-5", "512"},  {"abc", "512"},     {"", "512"},      {"20000", "512"},
                        {" 64 ", "64"}, {"12x", "512"},     {"99999", "512"}};
  // Unlike loading, the box turns "0" into 512. Surrounding spaces are trimmed, and any text other
  // than a whole number from 1 to 10240 gives 512.
  for (const auto& c : cases) EXPECT_EQ(ClampLogFileSizeText(c.text), c.result) << c.text;
}

TEST_F(OptionsRulesTest, OkSavesEverySettingAndShrinksTheList) {
  OptionsValues v = LoadOptions(settings_);
  v.autoSave = true;
  v.useBuildCache = false;
  v.eachWindow = false;
  v.reportErrors = false;
  v.mruEntries = 5;
  v.logFileSize = "20000";
  ListDouble list(8);
  // SaveOptions rewrites v's log size in place, from "20000" to "512", and removes entries from
  // the end until 5 remain.
  SaveOptions(v, settings_, &list);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.entries.back(), "C:\\Sets\\5.pts");
  EXPECT_EQ(list.maxCount, 5);
  EXPECT_EQ(list.menuRefreshes, 1);
  EXPECT_EQ(v.logFileSize, "512");
  // Flags are stored as "True" or "False" text, the MRU count as a 32-bit integer and the log size
  // as text. Unchanged values such as AutoExpand are written too.
  EXPECT_EQ(settings_.GetSetting("Settings\\Actions", "AutoSave"), SettingValue("True"));
  EXPECT_EQ(settings_.GetSetting("Settings\\Actions", "AutoExpand"), SettingValue("True"));
  EXPECT_EQ(settings_.GetSetting("Settings\\Actions", "UseBuildCache"), SettingValue("False"));
  EXPECT_EQ(settings_.GetSetting("Settings\\Persistence", "EachWindow"), SettingValue("False"));
  EXPECT_EQ(settings_.GetSetting("Settings\\MRU", "MRUEntries"), SettingValue(std::int32_t{5}));
  EXPECT_EQ(settings_.GetSetting("Settings\\EH", "ReportErrors"), SettingValue("False"));
  EXPECT_EQ(settings_.GetSetting("Settings\\EH", "LogFileSize"), SettingValue("512"));
  const OptionsValues back = LoadOptions(settings_);
  EXPECT_TRUE(back.autoSave);
  EXPECT_FALSE(back.useBuildCache);
  EXPECT_FALSE(back.eachWindow);
  EXPECT_EQ(back.mruEntries, 5);
}

TEST_F(OptionsRulesTest, ClearAndAFailingListEndTheLoop) {
  ListDouble list(6);
  ClearRecentFiles(list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.menuRefreshes, 1);

  ListDouble stuck(6);
  stuck.stuck = true;
  OptionsValues v;
  v.mruEntries = 4;
  // A list that will not shrink does not hang the save: the count stays 6, while the maximum still
  // becomes 4.
  SaveOptions(v, settings_, &stuck);
  EXPECT_EQ(stuck.Count(), 6);
  EXPECT_EQ(stuck.maxCount, 4);
}

}  // namespace
}  // namespace mw
