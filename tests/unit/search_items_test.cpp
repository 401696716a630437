/*
 * Tests the pass that compares an older folder (low) with a newer one (high) and adds patch items
 * to a set and a tree. Each test builds both folders in a TempDir with Folder and Write, then
 * calls Comparison::Run. The Comparison's members record the outcome. set and tree hold the items.
 * events holds the log lines, status texts and finished flags. comparer lists the pairs it was
 * asked about. ItemLines() gives each item as "action path|name|old file|new file". Per the log
 * lines, actions 3, 2 and 1 are update, remove and add. The last test covers CFinderItems, a keyed
 * list that ignores case.
 */
#include "core/engine/search_items.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/folder_comparison.h"
#include "support/recording_sink.h"
#include "support/scripted_prompt.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

using test::Comparison;
using test::Folder;
using test::Write;

// a.txt pairs with A.TXT without regard to case. b.txt exists only in low and becomes a remove
// item with both file fields empty. c.txt exists only in high and becomes an add item that carries
// just the new file.
TEST(SearchItemsTest, UpdateRemoveAndAddInOrder) {
  test::TempDir dir;
  const std::string low = Folder(dir, "low"), high = Folder(dir, "high");
  Write(low, "a.txt", "old a");
  Write(low, "b.txt", "b");
  Write(high, "A.TXT", "new a");
  Write(high, "c.txt", "c");
  Comparison run;
  run.Run(low, high);
  // The high file keeps its own spelling (A.TXT) in the item line, while the item name comes from
  // the low side.
  EXPECT_EQ(run.ItemLines(), (std::vector<std::string>{
                                 "3 {app}|a.txt|" + low + "\\a.txt|" + high + "\\A.TXT",
                                 "2 {app}|b.txt||",
                                 "1 {app}|c.txt||" + high + "\\c.txt",
                             }));
  EXPECT_EQ(run.events.lines,
            (std::vector<std::string>{"<clear>", "Adding patch items...",
                                      "Added an 'update file' patch item for file pair '" + low +
                                          "\\a.txt' and '" + high + "\\A.TXT'",
                                      "Added a 'remove file' patch item for '" + low + "\\b.txt'",
                                      "Added an 'add file' patch item for '" + high + "\\c.txt'",
                                      "<finished>", "Finished adding patch items."}));
  // The finished pair {true, false} is what these tests show after items were added.
  EXPECT_EQ(run.events.finished, (std::vector<std::pair<bool, bool>>{{true, false}}));
  EXPECT_EQ(run.events.statuses.front(), "Analyzing " + low + "\\a.txt");
  EXPECT_EQ(run.events.statuses.back(), "Adding item c.txt");
  EXPECT_TRUE(run.set.IsDirty());
  const TreeNode* app = run.tree.Find("{root}\\{app}");
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(app->children.size(), 3u);
  EXPECT_EQ(app->children[0]->key, "{root}\\{app}\\a.txt");
  EXPECT_EQ(app->children[0]->stateImage, kActionUpdate);
  // No warning text is produced when items were added.
  EXPECT_EQ(FinishedCheckingWarning(true, false), std::nullopt);
}

// Each identical pair is asked about once, skipped with its own log line, and leaves the finished
// pair at {false, true}.
TEST(SearchItemsTest, IdenticalFoldersAddNothingAndWarn) {
  test::TempDir dir;
  const std::string low = Folder(dir, "low"), high = Folder(dir, "high");
  for (const char* name : {"x.dll", "y.exe"}) {
    Write(low, name, name);
    Write(high, name, name);
  }
  Comparison run;
  run.Run(low, high);
  EXPECT_EQ(run.set.Items.Count(), 0);
  EXPECT_EQ(run.events.finished, (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_EQ(run.events.lines[2],
            "Identical files '" + low + "\\x.dll' and '" + high + "\\x.dll', skipping");
  EXPECT_EQ(run.comparer.asked.size(), 2u);
  test::ScriptedPrompt prompt;
  // Only (false, true) and (false, false) raise a prompt. (true, true) is silent, so two prompts
  // are expected from three calls.
  ShowFinishedCheckingWarning(false, true, prompt);
  ShowFinishedCheckingWarning(false, false, prompt);
  ShowFinishedCheckingWarning(true, true, prompt);
  ASSERT_EQ(prompt.Asked().size(), 2u);
  EXPECT_EQ(prompt.Asked()[0].text, "All the file pairs in the specified folders are identical.");
  EXPECT_EQ(prompt.Asked()[1].text, "There are no files in the specified folder.");
  EXPECT_EQ(prompt.Asked()[1].title, "Quiverly Mendwell 2001");
  EXPECT_EQ(prompt.Asked()[1].icon, platform::PromptIcon::Exclamation);
}

// high holds README, a.dll and b.exe, and low is empty, so every selected file becomes an add
// item. "*.*" drops README, which has no dot. "*" keeps it. Patterns may be separated by ";" or ",
// ". The bare word "exe" selects only b.exe, and ";" selects nothing.
TEST(SearchItemsTest, FiltersDecideWhatIsSeen) {
  struct Case {
    const char* filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.*", {"a.dll", "b.exe"}},
      {"*", {"a.dll", "b.exe", "README"}},
      {"*.exe;*.dll", {"a.dll", "b.exe"}},
      {"*.exe, *.dll", {"a.dll", "b.exe"}},
      {"exe", {"b.exe"}},
      {";", {}},
  };
  test::TempDir dir;
  const std::string low = Folder(dir, "low"), high = Folder(dir, "high");
  for (const char* name : {"README", "a.dll", "b.exe"}) Write(high, name, name);
  for (const auto& c : cases) {
    Comparison run;
    run.Run(low, high, c.filter);
    std::vector<std::string> names;
    for (const auto& item : run.set.Items) names.push_back(item->Name);
    EXPECT_EQ(names, c.names) << c.filter;
    // The first finished flag is true exactly when some item was added.
    EXPECT_EQ(run.events.finished.at(0).first, !c.names.empty()) << c.filter;
  }
}

// The last argument is the target path for the items. With subfolders on, sub\\x.dll differs and
// becomes an update under {app}\\bin\\sub, while the identical top.txt is skipped. With subfolders
// off, only top.txt is seen, so nothing is added and the pair reports {false, true}.
TEST(SearchItemsTest, SubfoldersOnAndOff) {
  test::TempDir dir;
  const std::string low = Folder(dir, "low"), high = Folder(dir, "high");
  Write(low, "sub\\x.dll", "1");
  Write(high, "sub\\x.dll", "2");
  Write(low, "top.txt", "same");
  Write(high, "top.txt", "same");
  for (bool subfolders : {true, false}) {
    Comparison run;
    run.Run(low, high, "*.*", subfolders, "{app}\\bin");
    if (subfolders) {
      EXPECT_EQ(run.ItemLines(), std::vector<std::string>{"3 {app}\\bin\\sub|x.dll|" + low +
                                                          "\\sub\\x.dll|" + high + "\\sub\\x.dll"});
      EXPECT_NE(run.tree.Find("{root}\\{app}\\bin\\sub\\x.dll"), nullptr);
    } else {
      EXPECT_EQ(run.set.Items.Count(), 0);
      EXPECT_EQ(run.events.finished.at(0), std::make_pair(false, true));
    }
  }
}

// An item keyed A.dll is already in the tree, so the differing a.dll pair collides with it without
// regard to case. The pair is skipped without a log line or an error entry, and the earlier item
// stays unchanged.
TEST(SearchItemsTest, AnExistingKeyIsSkippedSilently) {
  test::TempDir dir;
  const std::string low = Folder(dir, "low"), high = Folder(dir, "high");
  Write(low, "a.dll", "1");
  Write(high, "a.dll", "2");
  Comparison run;
  auto earlier = std::make_shared<CPatchItem>();
  earlier->Name = "A.dll";
  earlier->Path = "{app}";
  earlier->PatchAction = kActionRemove;
  ASSERT_NE(run.tree.InsertItem(earlier, false), nullptr);
  // The sink is created before Run so that any error raised during the run would be recorded.
  test::RecordingSink log;
  run.Run(low, high);
  EXPECT_EQ(run.set.Items.Count(), 1);
  EXPECT_EQ(run.set.Items.Item(1), earlier);
  EXPECT_EQ(run.events.finished, (std::vector<std::pair<bool, bool>>{{false, false}}));
  EXPECT_EQ(run.events.lines,
            (std::vector<std::string>{"<clear>", "Adding patch items...", "<finished>",
                                      "Finished adding patch items."}));
  EXPECT_TRUE(log.Entries().empty());
}

// The trailing backslash must not double in the logged path: the line shows low followed by one
// backslash and setup.ini.
TEST(SearchItemsTest, FolderGivenWithATrailingBackslash) {
  test::TempDir dir;
  const std::string low = Folder(dir, "low"), high = Folder(dir, "high");
  Write(low, "setup.ini", "1");
  Comparison run;
  run.Run(low + "\\", high);
  EXPECT_EQ(run.ItemLines(), std::vector<std::string>{"2 {app}|setup.ini||"});
  EXPECT_EQ(run.events.lines[2], "Added a 'remove file' patch item for '" + low + "\\setup.ini'");
}

// With low missing, every high file becomes an add item. With both folders missing, nothing is
// added and the finished pair is {false, false}.
TEST(SearchItemsTest, MissingFolders) {
  test::TempDir dir;
  const std::string high = Folder(dir, "high");
  Write(high, "n.txt", "n");
  const std::string missing = platform::FromNativePath(dir.File("missing"));
  Comparison run;
  run.Run(missing, high);
  EXPECT_EQ(run.ItemLines(), std::vector<std::string>{"1 {app}|n.txt||" + high + "\\n.txt"});
  Comparison none;
  none.Run(missing, missing + "2");
  EXPECT_EQ(none.events.finished, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

// The folder pkg.d has a dot in its name but does not become an item. Only the file inside it
// does, and pkg.d appears as a folder node in the tree.
TEST(SearchItemsTest, FolderEntriesOnlyEnsureFolderNodes) {
  test::TempDir dir;
  const std::string low = Folder(dir, "low"), high = Folder(dir, "high");
  Write(high, "pkg.d\\inner.txt", "x");
  Comparison run;
  run.Run(low, high, "*.*", true, "{win}");
  EXPECT_EQ(run.ItemLines(),
            std::vector<std::string>{"1 {win}\\pkg.d|inner.txt||" + high + "\\pkg.d\\inner.txt"});
  EXPECT_EQ(run.tree.Find("{root}\\{win}\\pkg.d")->image, "<Folder 3>");
}

// Add takes the value and then its key. A second key that differs only in case logs one error from
// CFinderItems.Add and keeps the first entry, so FileName stays X.dll.
TEST(FinderItemsTest, KeyedWithoutCaseInInsertionOrder) {
  CFinderItems items;
  items.Add({"C:\\a\\X.dll", "X.dll"}, "X.dll");
  items.Add({"C:\\a\\y.dll", "y.dll"}, "y.dll");
  {
    test::RecordingSink log;
    items.Add({"C:\\a\\x.DLL", "x.DLL"}, "x.DLL");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].source, "QvPatchManager.CFinderItems.Add");
  }
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Item("x.dll")->FileName, "C:\\a\\X.dll");
  // Removing a key that is not there has no effect on Count.
  items.Remove("X.DLL");
  items.Remove("not there");
  EXPECT_EQ(items.Item("x.dll"), nullptr);
  EXPECT_EQ(items.Count(), 1);
  // Removal does not compact positions: EndPosition stays 2, and slot 0 now holds null while y.dll
  // stays at 1.
  ASSERT_EQ(items.EndPosition(), 2u);
  EXPECT_EQ(items.At(0), nullptr);
  EXPECT_EQ(items.At(1)->Key, "y.dll");
}

}  // namespace
}  // namespace mw
