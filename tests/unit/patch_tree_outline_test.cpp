// Expand All and Collapse All on the patch tree model: which folders change,
// in which order, and which node the view selects afterwards.
#include "core/engine/patch_tree_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace mw {
namespace {

// Records the order of the expansion notices a view receives.
class ExpansionLog : public IPatchTreeObserver {
 public:
  // Keys of the nodes reported through NodeChanged, in the order the notices came.
  std::vector<std::string> changed;
  void TreeReset(const TreeNode&) override {}
  void NodeAdded(const TreeNode&) override {}
  void NodeRemoving(const TreeNode&) override {}
  // Only change notices are recorded, and the tests expect every folder expansion to arrive as
  // one.
  void NodeChanged(const TreeNode& node) override { changed.push_back(node.key); }
  void ChildrenReordered(const TreeNode&) override {}
  void SelectionChanged(const TreeNode*) override {}
  void UpdateBegin() override {}
  void UpdateEnd() override {}
};

class PatchTreeOutlineTest : public ::testing::Test {
 protected:
  // Adds four remove items: three in a nested {app} chain and one in {win}. The tree is then built
  // with its folders closed, and an extra {sys} folder with no children is added.
  void SetUp() override {
    for (auto [path, name] : {std::pair{"{app}", "setup.exe"},
                              {"{app}\\bin", "core.dll"},
                              {"{app}\\bin\\x64", "fast.dll"},
                              {"{win}", "a.ini"}}) {
      auto item = std::make_shared<CPatchItem>();
      item->Path = path;
      item->Name = name;
      item->PatchAction = kActionRemove;
      set.Items.Add(item, ItemKey(path, name));
    }
    tree.BuildPatchTree(false);
    tree.CreateFolderNode("{sys}");  // no children
  }
  // Looks up a node by key and reports a test failure naming the key when it is absent.
  TreeNode& Node(const std::string& key) {
    TreeNode* node = tree.Find(key);
    EXPECT_NE(node, nullptr) << key;
    return *node;
  }

  CPatchSet set;
  CPatchTree tree{set};
};

TEST_F(PatchTreeOutlineTest, ExpandAllOpensFoldersWithChildrenDeepestFirst) {
  struct Case {
    const char* selected;  // before; "" for none
    const char* toSelect;  // the node returned
  };
  const Case cases[] = {
      {"", "{root}"},
      {"{root}\\{app}\\bin", "{root}\\{app}\\bin"},
      {"{root}\\{app}\\bin\\core.dll", "{root}\\{app}\\bin\\core.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    // Collapsing first makes every case start from the same state, whatever the previous case left
    // behind.
    CollapseAllFolders(tree);
    tree.Select(*c.selected ? &Node(c.selected) : nullptr);
    ExpansionLog log;
    // The observer is attached only around ExpandAllFolders, so the log holds just its notices.
    tree.AddObserver(&log);
    // The node returned is the one to select: the existing selection when there is one, otherwise
    // the root.
    TreeNode* selected = ExpandAllFolders(tree);
    tree.RemoveObserver(&log);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->key, c.toSelect);
    for (const char* key :
         {"{root}\\{app}", "{root}\\{app}\\bin", "{root}\\{app}\\bin\\x64", "{root}\\{win}"}) {
      EXPECT_TRUE(Node(key).expanded) << key;
    }
    // {sys} has no children, so Expand All leaves it closed.
    EXPECT_FALSE(Node("{root}\\{sys}").expanded);
    // A folder opens only after every folder below it.
    auto at = [&](const std::string& key) {
      const auto found = std::find(log.changed.begin(), log.changed.end(), key);
      EXPECT_NE(found, log.changed.end()) << key;
      return found - log.changed.begin();
    };
    EXPECT_LT(at("{root}\\{app}\\bin\\x64"), at("{root}\\{app}\\bin"));
    EXPECT_LT(at("{root}\\{app}\\bin"), at("{root}\\{app}"));
  }
}

// After Collapse All, a selected folder stays selected. A selected item, which is now hidden, and
// an empty selection both give way to the root.
TEST_F(PatchTreeOutlineTest, CollapseAllClosesEveryFolderAndKeepsOnlyAFolderSelected) {
  struct Case {
    const char* selected;
    const char* toSelect;
  };
  const Case cases[] = {
      {"", "{root}"},
      {"{root}\\{app}\\bin", "{root}\\{app}\\bin"},
      {"{root}\\{app}\\bin\\core.dll", "{root}"},  // a hidden item is not kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    // Expanding first gives the collapse something to close and makes the nested item selectable.
    ExpandAllFolders(tree);
    tree.Select(*c.selected ? &Node(c.selected) : nullptr);
    TreeNode* selected = CollapseAllFolders(tree);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->key, c.toSelect);
    for (const char* key : {"{root}\\{app}", "{root}\\{app}\\bin", "{root}\\{app}\\bin\\x64",
                            "{root}\\{win}", "{root}\\{sys}"}) {
      EXPECT_FALSE(Node(key).expanded) << key;
    }
  }
}

// With no items, both operations still return the root.
TEST(PatchTreeOutlineEmptyTest, AnEmptyTreeHasNothingToSelect) {
  CPatchSet set;
  CPatchTree tree{set};
  EXPECT_EQ(ExpandAllFolders(tree)->key, "{root}");
  EXPECT_EQ(CollapseAllFolders(tree)->key, "{root}");
}

}  // namespace
}  // namespace mw
