/*
 * Tests CMruList, the recently-used file list, against an in-memory registry reached through
 * CAppSettings. The fixture builds the chain registry, then settings, then list. Its helpers read
 * the stored section back in write order, write raw values into it, list the captions top-down,
 * and fill the list. The cases cover ordering, whole-section rewrites, loading, caption
 * shortening, limits, numbered errors and matching a path to its spelling on disk.
 */
#include "core/app/mru_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/common/strings.h"
#include "platform/file_system.h"
#include "platform/memory_registry.h"
#include "support/raised.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

using platform::RegistryRoot;
using Values = std::vector<std::pair<std::string, std::string>>;
using Entries = std::vector<std::string>;

// The key the settings produce for the "MRU Files" section under the current-user root, given the
// two names passed to Init.
constexpr std::string_view kSectionKey = "Software\\Quiverly\\Mendwell 2001\\MRU Files";

class MruListTest : public ::testing::Test {
 protected:
  // The root key and the names are set before list_.Init, so the list sees a ready store.
  // registry_ is declared before settings_, so it exists when settings_ is built on it.
  MruListTest() : settings_(registry_) {
    settings_.SetRootKey(RegistryRoot::CurrentUser);
    settings_.Init("Quiverly", "Mendwell 2001");
    list_.Init(&settings_);
  }

  // The section's values as stored, in the order they were written.
  Values Stored() const {
    // Keys are compared ignoring case. An empty result means the section was never written.
    for (const auto& key : registry_.Keys()) {
      if (!EqualsNoCase(key.path, kSectionKey)) continue;
      Values values;
      for (const auto& value : key.values) values.emplace_back(value.name, value.value.text);
      return values;
    }
    return {};
  }

  void Store(const Values& values) {
    // Values are written through the settings under the "MRU Files" section, so they land under
    // kSectionKey just as the list's own writes do.
    for (const auto& [name, text] : values) settings_.SaveSetting("MRU Files", name, text);
  }

  Entries Listed() const {
    Entries entries;
    for (int i = 1; i <= list_.Count(); ++i) entries.push_back(list_.Caption(i));
    return entries;
  }

  void Fill(const Entries& entries) {
    // AddEntry puts each path on top, so adding in reverse leaves the list in the given order:
    // Fill({"A","B","C"}) adds C, B, A and lists A, B, C.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) list_.AddEntry(*it);
  }

  platform::MemoryRegistry registry_;
  CAppSettings settings_;
  CMruList list_;
};

// Error numbers are 0x80040000 plus the code, and the source is always the CMruList component.
void ExpectError(const CError& error, std::uint32_t number, const std::string& description) {
  EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), 0x80040000u + number) << description;
  EXPECT_EQ(error.Source(), ComponentSource("CMruList"));
  EXPECT_EQ(error.Description(), description);
}

TEST_F(MruListTest, ANewListHasTheDocumentedDefaults) {
  // A list built without Init has no store but is otherwise usable.
  const CMruList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.MaxCount(), 4);
  EXPECT_EQ(list.MaxCaptionLength(), 40);
  EXPECT_TRUE(list.TopSeparator);
  EXPECT_TRUE(list.BottomSeparator);
  EXPECT_EQ(list.AppSettings(), nullptr);
}

TEST_F(MruListTest, AddingPutsEachPathOnTopAndAFullListDropsTheOldest) {
  struct Case {
    Entries before;
    std::string added;
    Entries after;
  };
  // Matching ignores case, and a new path on a full list of four drops the bottom entry.
  const Case cases[] = {
      {{}, "C:\\A.pts", {"C:\\A.pts"}},
      {{"C:\\A.pts"}, "C:\\B.pts", {"C:\\B.pts", "C:\\A.pts"}},
      {{"A", "B", "C", "D"}, "E", {"E", "A", "B", "C"}},
      // A path already listed moves to the top, written as given, without growth.
      {{"A", "C:\\X\\B.pts", "C", "D"}, "c:\\x\\B.pts", {"c:\\x\\B.pts", "A", "C", "D"}},
      {{"A", "B", "C"}, "a", {"a", "B", "C"}},
      {{"A", "B", "C"}, "C", {"C", "A", "B"}},
  };
  for (const Case& c : cases) {
    CMruList list;
    list.Init(&settings_);
    for (auto it = c.before.rbegin(); it != c.before.rend(); ++it) list.AddEntry(*it);
    list.AddEntry(c.added);
    Entries listed;
    for (int i = 1; i <= list.Count(); ++i) listed.push_back(list.Caption(i));
    EXPECT_EQ(listed, c.after) << c.added;
  }
}

TEST_F(MruListTest, EveryChangeRewritesTheWholeSection) {
  Fill({"A", "B", "C"});
  // Stored values are a Count followed by File001, File002 and so on, numbered from the top.
  EXPECT_EQ(Stored(), (Values{{"Count", "3"}, {"File001", "A"}, {"File002", "B"}, {"File003", "C"}}));
  list_.RemoveEntry("b");
  // "b" removes "B" ignoring case. File003 is gone because the whole section is rewritten rather
  // than patched.
  EXPECT_EQ(Stored(), (Values{{"Count", "2"}, {"File001", "A"}, {"File002", "C"}}));
  list_.RemoveEntry("A");
  list_.RemoveEntry("C");
  // Removing the only entry leaves nothing but the count.
  EXPECT_EQ(list_.Count(), 0);
  EXPECT_EQ(Stored(), (Values{{"Count", "0"}}));
}

TEST_F(MruListTest, LoadingAppendsTheStoredNonBlankEntries) {
  struct Case {
    Values stored;
    Entries loaded;
  };
  // Count bounds how many FileNNN values are read, and missing values are skipped. A missing,
  // non-numeric or negative Count loads nothing, and blank values are skipped.
  const Case cases[] = {
      {{{"Count", "3"}, {"File001", "A"}, {"File002", " "}, {"File003", "C"}}, {"A", "C"}},
      {{{"Count", "2"}, {"File001", "A"}}, {"A"}},
      {{{"File001", "A"}}, {}},
      {{{"Count", "x"}, {"File001", "A"}}, {}},
      {{{"Count", "-4"}, {"File001", "A"}}, {}},
      // Not cut to MaxCount.
      {{{"Count", "5"},
        {"File001", "1"},
        {"File002", "2"},
        {"File003", "3"},
        {"File004", "4"},
        {"File005", "5"}},
       {"1", "2", "3", "4", "5"}},
  };
  for (const Case& c : cases) {
    // Reassigning registry_ gives each case an empty store.
    registry_ = platform::MemoryRegistry();
    Store(c.stored);
    CMruList list;
    list.Init(&settings_);
    list.LoadFromRegistry();
    Entries listed;
    for (int i = 1; i <= list.Count(); ++i) listed.push_back(list.Caption(i));
    EXPECT_EQ(listed, c.loaded);
  }
}

TEST_F(MruListTest, LoadingAddsToWhatIsListedAlready) {
  Store({{"Count", "1"}, {"File001", "Stored"}});
  CMruList list;
  list.Init(&settings_);
  list.LoadFromRegistry();
  // A second load appends the same entries again with no duplicate check, so one stored entry
  // gives a count of two.
  list.LoadFromRegistry();
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Caption(2), "Stored");
}

TEST_F(MruListTest, ALongerLoadedListStillDropsItsLastEntryForANewOne) {
  Store({{"Count", "5"}, {"File001", "1"}, {"File002", "2"}, {"File003", "3"},
         {"File004", "4"}, {"File005", "5"}});
  // Five loaded entries stay five: adding N drops only the bottom one rather than trimming down to
  // MaxCount.
  list_.LoadFromRegistry();
  list_.AddEntry("N");
  EXPECT_EQ(Listed(), (Entries{"N", "1", "2", "3", "4"}));
}

TEST_F(MruListTest, CaptionOutsideTheListIsEmpty) {
  Fill({"A", "B"});
  // Captions are numbered from 1. Zero, negatives and indexes past Count give an empty string.
  EXPECT_EQ(list_.Caption(0), "");
  EXPECT_EQ(list_.Caption(1), "A");
  EXPECT_EQ(list_.Caption(2), "B");
  EXPECT_EQ(list_.Caption(3), "");
  EXPECT_EQ(list_.Caption(-1), "");
  EXPECT_EQ(list_.VisibleCaption(3), "");
}

TEST_F(MruListTest, VisibleCaptionShowsTheTailThatFits) {
  struct Case {
    int maxLength;
    std::string entry;
    std::string shown;
  };
  // A path longer than the limit keeps its longest tail that starts at a backslash and fits, with
  // "..." in front. With 30, "\Very long folder name\set.pts" is exactly 30 and fits, while
  // "\Projects\..." at 39 does not. When no tail fits, everything from the first backslash is
  // kept. An ampersand is doubled after the tail is chosen, so the 24-character tail stays within
  // 30.
  const Case cases[] = {
      {20, "C:\\Projects\\Very long folder name\\set.pts", "&1 ...\\set.pts"},
      {40, "C:\\Projects\\Very long folder name\\set.pts", "&1 ...\\Projects\\Very long folder name\\set.pts"},
      {30, "C:\\Projects\\Very long folder name\\set.pts", "&1 ...\\Very long folder name\\set.pts"},
      {60, "C:\\Projects\\Very long folder name\\set.pts", "&1 C:\\Projects\\Very long folder name\\set.pts"},
      // Even the file name is too long: everything from the first backslash.
      {21, "C:\\a\\An extremely long file name.pts", "&1 ...\\a\\An extremely long file name.pts"},
      {21, "A name without any backslash at all.pts", "&1 A name without any backslash at all.pts"},
      {30, "C:\\Tom & Jerry\\Cartoons & more\\set.pts", "&1 ...\\Cartoons && more\\set.pts"},
  };
  for (const Case& c : cases) {
    CMruList list;
    list.SetMaxCaptionLength(c.maxLength);
    list.AddEntry(c.entry);
    EXPECT_EQ(list.VisibleCaption(1), c.shown) << c.maxLength << " " << c.entry;
  }
}

TEST_F(MruListTest, VisibleCaptionNumbersEachEntry) {
  Fill({"C:\\a.pts", "C:\\b.pts"});
  // The number in front is the entry's position in the list.
  EXPECT_EQ(list_.VisibleCaption(1), "&1 C:\\a.pts");
  EXPECT_EQ(list_.VisibleCaption(2), "&2 C:\\b.pts");
}

TEST_F(MruListTest, MaxCaptionLengthBelowTwentyIsIgnored) {
  // Values below 20 leave the previous limit in place; 20 and above are taken.
  const std::pair<int, int> cases[] = {{15, 40}, {19, 40}, {20, 20}, {21, 21}, {60, 60}, {0, 40}, {-5, 40}};
  for (const auto& [written, kept] : cases) {
    CMruList list;
    list.SetMaxCaptionLength(written);
    EXPECT_EQ(list.MaxCaptionLength(), kept) << written;
  }
}

TEST_F(MruListTest, MaxCountBelowOneIsRefusedAndASmallerOneDropsTheSurplus) {
  // A refused value raises error 17863 and leaves MaxCount at 4. Shrinking drops the bottom
  // entries and rewrites the store, and growing lets up to six entries stay.
  ExpectError(test::RaisedBy([&] { list_.SetMaxCount(0); }), 17863,
              "Invalid MaxCount value. Minimum is 1");
  ExpectError(test::RaisedBy([&] { list_.SetMaxCount(-3); }), 17863,
              "Invalid MaxCount value. Minimum is 1");
  EXPECT_EQ(list_.MaxCount(), 4);
  Fill({"A", "B", "C", "D"});
  list_.SetMaxCount(2);
  EXPECT_EQ(Listed(), (Entries{"A", "B"}));
  EXPECT_EQ(Stored(), (Values{{"Count", "2"}, {"File001", "A"}, {"File002", "B"}}));
  list_.SetMaxCount(6);
  Fill({"E", "F", "G", "H"});
  EXPECT_EQ(Listed(), (Entries{"E", "F", "G", "H", "A", "B"}));
}

TEST_F(MruListTest, BlankCaptionsMissingEntriesAndMissingStoresAreRefused) {
  // Blank or whitespace-only captions raise 17864 from either add or remove, and removing an
  // unknown path raises 17865 without changing the list. A null store raises 17861 from both Init
  // and SetAppSettings.
  ExpectError(test::RaisedBy([&] { list_.AddEntry(""); }), 17864, "Invalid Caption value");
  ExpectError(test::RaisedBy([&] { list_.AddEntry("   "); }), 17864, "Invalid Caption value");
  ExpectError(test::RaisedBy([&] { list_.RemoveEntry(" "); }), 17864, "Invalid Caption value");
  list_.AddEntry("A");
  ExpectError(test::RaisedBy([&] { list_.RemoveEntry("B"); }), 17865, "Menu entry not found");
  EXPECT_EQ(Listed(), (Entries{"A"}));
  CMruList list;
  ExpectError(test::RaisedBy([&] { list.Init(nullptr); }), 17861, "Invalid AppSettings object");
  ExpectError(test::RaisedBy([&] { list.SetAppSettings(nullptr); }), 17861,
              "Invalid AppSettings object");
}

TEST_F(MruListTest, WithoutAStoreTheListWorksButNothingIsStored) {
  // Without a store, load and save raise nothing and touch no registry key.
  CMruList list;
  list.AddEntry("A");
  list.LoadFromRegistry();
  list.SaveToRegistry();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(MruListTest, AnEntryMatchesTheFileAsStoredOnDisk) {
  // OnDiskForm gives the path as spelled on disk for a path typed in another case. It gives an
  // empty string for a missing file, a wildcard or a relative path.
  test::TempDir dir;
  ASSERT_TRUE(platform::CreateFolders(dir.File("Sets")));
  ASSERT_TRUE(platform::WriteWholeFile(dir.File("Sets") + platform::PathSeparator() + "Mixed Case.pts", "x"));
  const std::string folder = platform::FromNativePath(dir.Path());
  const std::string stored = folder + "\\Sets\\Mixed Case.pts";
  const std::string typed = folder + "\\SETS\\mixed case.PTS";
  EXPECT_EQ(CMruList::OnDiskForm(typed), stored);
  EXPECT_EQ(CMruList::OnDiskForm(folder + "\\Sets\\Missing.pts"), "");
  EXPECT_EQ(CMruList::OnDiskForm(folder + "\\Se*\\Mixed Case.pts"), "");
  EXPECT_EQ(CMruList::OnDiskForm("relative\\Mixed Case.pts"), "");

  Fill({"A", stored, "B"});
  // Removing by the typed spelling takes out the stored entry.
  list_.RemoveEntry(typed);
  EXPECT_EQ(Listed(), (Entries{"A", "B"}));
  // With a differing second argument, Matches holds when the third equals the first, and fails
  // when the third is empty.
  EXPECT_TRUE(CMruList::Matches(stored, "other", stored));
  EXPECT_FALSE(CMruList::Matches(stored, "other", ""));
}

}  // namespace
}  // namespace mw
