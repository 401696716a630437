// Where an item goes after the Edit Patch Item dialog: it stays, moves to its
// new key, or goes back as it was when its new place is refused.
#include "core/engine/edited_item_move.h"

#include <gtest/gtest.h>

#include "support/recording_sink.h"

namespace mw {
namespace {

std::shared_ptr<CPatchItem> Item(std::string path, std::string name) {
  auto item = std::make_shared<CPatchItem>();
  item->Path = std::move(path);
  item->Name = std::move(name);
  item->PatchAction = kActionRemove;
  return item;
}

TEST(EditedItemMoveTest, TheItemStaysMovesOrGoesBackAsItWas) {
  struct Case {
    const char* label;
    const char* newPath;  // what the dialog left in the item
    const char* newName;
    EditedItemOutcome outcome;
    const char* shownPath;  // where the item is afterwards
    const char* shownName;
    bool docsFolderLeft;  // {app}\docs held only the edited item
  };
  const Case cases[] = {
      {"unchanged", "{app}\\docs", "readme.txt", EditedItemOutcome::kStayed, "{app}\\docs",
       "readme.txt", true},
      {"renamed", "{app}\\docs", "guide.txt", EditedItemOutcome::kMoved, "{app}\\docs", "guide.txt",
       true},
      {"to an existing folder", "{app}\\bin", "readme.txt", EditedItemOutcome::kMoved, "{app}\\bin",
       "readme.txt", false},
      {"to a new folder", "{win}\\help", "readme.txt", EditedItemOutcome::kMoved, "{win}\\help",
       "readme.txt", false},
      {"onto another item's key", "{app}\\bin", "core.dll", EditedItemOutcome::kPutBack,
       "{app}\\docs", "readme.txt", true},
      {"to a blank folder", "", "readme.txt", EditedItemOutcome::kPutBack, "{app}\\docs",
       "readme.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::RecordingSink sink;
    CPatchSet set;
    CPatchTree tree{set};
    for (auto item : {Item("{app}", "setup.exe"), Item("{app}\\bin", "core.dll"),
                      Item("{app}\\docs", "readme.txt")}) {
      set.Items.Add(item, ItemKey(item->Path, item->Name));
    }
    tree.BuildPatchTree(false);
    const std::string oldKey = ItemKey("{app}\\docs", "readme.txt");
    const std::shared_ptr<CPatchItem> edited = set.Items.Item(oldKey);
    ASSERT_NE(edited, nullptr);
    edited->NewFileName = "before";
    const CPatchItem original = *edited;
    // The dialog's changes, in place.
    edited->Path = c.newPath;
    edited->Name = c.newName;
    edited->NewFileName = "after";

    const EditedItemPlacement placed = PlaceEditedItem(tree, oldKey, original);

    EXPECT_EQ(placed.outcome, c.outcome);
    const std::string shownKey = ItemKey(c.shownPath, c.shownName);
    ASSERT_NE(placed.node, nullptr);
    EXPECT_EQ(placed.node->key, shownKey);
    const std::shared_ptr<CPatchItem> now = set.Items.Item(shownKey);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Path, c.shownPath);
    EXPECT_EQ(now->Name, c.shownName);
    // A put-back item is the item from before the edit, not the refused one.
    EXPECT_EQ(now->NewFileName, c.outcome == EditedItemOutcome::kPutBack ? "before" : "after");
    if (shownKey != oldKey) EXPECT_EQ(set.Items.Item(oldKey), nullptr);
    EXPECT_EQ(tree.Find(ItemKey("{app}\\bin", "core.dll")) != nullptr, true);
    EXPECT_EQ(tree.Find("{root}\\{app}\\docs") != nullptr, c.docsFolderLeft);
    if (c.outcome != EditedItemOutcome::kStayed) EXPECT_EQ(tree.Selected(), placed.node);
  }
}

}  // namespace
}  // namespace mw
