/*
 * Exercises the patch-set model. CPatchItems acts as a keyed collection with 1-based positions,
 * and failed adds and removes go to the log rather than throwing. The tests also check the initial
 * values and dirty flags of CPatchSet, and the two-way mapping between language codes, names and
 * resource ids. Each test builds its own objects. The RecordingSink collects whatever Add and
 * Remove log, so entry counts show which calls failed.
 */
#include <gtest/gtest.h>

#include "core/model/patch_set.h"
#include "platform/file_system.h"
#include "support/recording_sink.h"

namespace mw {
namespace {

// Builds an add item with only a folder and name set. The key is not derived here: each caller
// passes one to Add.
CPatchItems::ItemPtr MakeItem(const std::string& path, const std::string& name) {
  auto item = std::make_shared<CPatchItem>();
  item->Path = path;
  item->Name = name;
  item->PatchAction = kActionAdd;
  return item;
}

TEST(PatchItemsTest, KeyedOrderedCollection) {
  test::RecordingSink sink;
  CPatchItems items;
  auto first = MakeItem("{app}", "Tool.exe");
  // ItemKey prefixes "{root}", joins folder and name with a backslash and lowers the case: "{app}"
  // and "Tool.exe" give "{root}\{app}\tool.exe".
  EXPECT_EQ(ItemKey(first->Path, first->Name), "{root}\\{app}\\tool.exe");
  EXPECT_TRUE(items.Add(first, ItemKey(first->Path, first->Name)));
  // Add stores the key exactly as given, so these literal keys are written in the same lower-case
  // form that ItemKey produces.
  EXPECT_TRUE(items.Add(MakeItem("{sys}", "b.dll"), "{root}\\{sys}\\b.dll"));
  EXPECT_TRUE(items.Add(MakeItem("{app}\\bin", "c.dll"), "{root}\\{app}\\bin\\c.dll"));

  // A duplicate key, in any case, keeps the first item and is logged.
  EXPECT_FALSE(items.Add(MakeItem("{APP}", "TOOL.EXE"), "{ROOT}\\{APP}\\TOOL.EXE"));
  // Exactly one entry so far, and it comes from the refused duplicate.
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].source, "QvPatchManager.CPatchItems.Add");
  EXPECT_EQ(sink.Entries()[0].text,
            "(457) 'This key is already associated with an element of this collection'");
  EXPECT_EQ(items.Count(), 3);
  // The lookup by a key in mixed case still finds the first item, so keys are compared without
  // regard to case.
  EXPECT_EQ(items.Item("{root}\\{app}\\TOOL.exe"), first);

  // Positions are 1-based; lookups of missing items never fail.
  EXPECT_EQ(items.Item(1), first);
  EXPECT_EQ(items.Item(3)->Name, "c.dll");
  EXPECT_EQ(items.Item(0), nullptr);
  EXPECT_EQ(items.Item(4), nullptr);
  EXPECT_EQ(items.Item("missing"), nullptr);
  EXPECT_FALSE(items.Exists("missing"));
  // Out-of-range positions and missing keys return null or false without logging, so the count
  // stays at the single duplicate entry.
  EXPECT_EQ(sink.Entries().size(), 1u);

  // Removing position 2 moves c.dll from position 3 down to 2.
  EXPECT_TRUE(items.Remove("{root}\\{sys}\\b.dll"));
  EXPECT_EQ(items.Item(2)->Name, "c.dll");
  EXPECT_FALSE(items.Exists("{root}\\{sys}\\b.dll"));
  // Removes Tool.exe at position 1, leaving only c.dll. The failed removes by position 5 and by a
  // missing key each add one log entry, which brings the total to 3.
  EXPECT_TRUE(items.Remove(1));
  EXPECT_FALSE(items.Remove(5));
  EXPECT_FALSE(items.Remove("missing"));
  EXPECT_EQ(sink.Entries().size(), 3u);
  EXPECT_EQ(sink.Entries()[2].source, "QvPatchManager.CPatchItems.Remove");

  std::vector<std::string> names;
  // Iteration visits the remaining items in the order they were added.
  for (const auto& item : items) names.push_back(item->Name);
  EXPECT_EQ(names, std::vector<std::string>{"c.dll"});
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
}

TEST(PatchSetTest, NewSetHasItsInitialValues) {
  CPatchSet set;
  EXPECT_EQ(set.ApplicationName, "Untitled");
  EXPECT_EQ(set.DefaultAppPath, "{programfiles}\\Untitled");
  EXPECT_EQ(set.OldVersionName, "Old version");
  EXPECT_EQ(set.NewVersionName, "New version");
  EXPECT_EQ(
      set.OutputFile,
      platform::FromNativePath(platform::LongPathName(platform::TempFolder())) + "Untitled.exe");
  EXPECT_TRUE(set.CreateBackupsCheckboxSet);
  EXPECT_TRUE(set.CreateLogCheckboxSet);
  // IsNew starts false, and the dirty state starts clear.
  EXPECT_FALSE(set.IsNew);
  EXPECT_FALSE(set.IsDirty());
  EXPECT_EQ(set.Items.Count(), 0);
  EXPECT_EQ(set.Language, 0);
}

TEST(PatchSetTest, DirtyFlagsAndFileName) {
  CPatchSet set;
  // SetIsDirty also writes IsDirtySinceLastBuild.
  set.SetIsDirty(true);
  EXPECT_TRUE(set.IsDirtySinceLastBuild);
  set.SetIsDirty(false);
  EXPECT_FALSE(set.IsDirtySinceLastBuild);
  // Setting this field directly does not make IsDirty report true, so the two flags are separate
  // state.
  set.IsDirtySinceLastBuild = true;
  EXPECT_FALSE(set.IsDirty());

  set.PathFileName = "C:\\Sets\\My set.pts";
  // FileName keeps the text after the last backslash, or the whole string when there is none.
  EXPECT_EQ(set.FileName(), "My set.pts");
  set.PathFileName = "Untitled.pts";
  EXPECT_EQ(set.FileName(), "Untitled.pts");
}

TEST(PatchSetTest, LanguageTable) {
  struct Case {
    std::int32_t code;
    const char* name;
    std::int32_t resource;
  };
  // Each known code maps to a name and a resource id. The unknown codes 105 and -1 give an empty
  // name and fall back to resource 101, which is also English's.
  const Case cases[] = {{0, "English", 101},  {100, "Dutch", 102},   {103, "French", 103},
                        {101, "German", 104}, {102, "Italian", 105}, {104, "Spanish", 106},
                        {105, "", 101},       {-1, "", 101}};
  for (const auto& c : cases) {
    CPatchSet set;
    set.Language = c.code;
    EXPECT_EQ(set.ResourceID(), c.resource) << c.code;
    EXPECT_EQ(IdToLanguage(c.code), c.name) << c.code;
    // Only cases with a name are checked in reverse, because an empty name has no code to return.
    if (*c.name) {
      EXPECT_EQ(LanguageToId(c.name), c.code);
    }
  }
  // LanguageToId matches names with case significant. Lower-case and unknown names all give 0, the
  // code for English.
  EXPECT_EQ(LanguageToId("english"), 0);
  EXPECT_EQ(LanguageToId("french"), 0);
  EXPECT_EQ(LanguageToId("Klingon"), 0);
}

}  // namespace
}  // namespace mw
