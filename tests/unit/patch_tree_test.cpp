/*
 * Tests CPatchTree, the folder-and-item tree model built over a CPatchSet. It covers node keys,
 * texts and images, sorting, extension icon keys, and the edits that must keep the set and the
 * tree in step: insert, remove, rename and merge. Helpers flatten the tree and the set into key
 * lists, so ExpectInStep can check after an edit that item nodes and set items are the same keys.
 * Questions go through a ScriptedPrompt with scripted answers, and log entries go to a
 * RecordingSink.
 */
#include "core/engine/patch_tree.h"

#include <gtest/gtest.h>

#include "support/recording_sink.h"
#include "support/scripted_prompt.h"

namespace mw {
namespace {

// The action defaults to remove unless a test passes another.
std::shared_ptr<CPatchItem> MakeItem(std::string path, std::string name,
                                     std::int16_t action = kActionRemove) {
  auto item = std::make_shared<CPatchItem>();
  item->Path = std::move(path);
  item->Name = std::move(name);
  item->PatchAction = action;
  return item;
}

// Texts of the direct children in their current order, or an empty list for a null node.
std::vector<std::string> Texts(const TreeNode* node) {
  std::vector<std::string> texts;
  if (!node) return texts;
  for (const auto& child : node->children) texts.push_back(child->text);
  return texts;
}

// Every key of the tree below the root, depth first, and every key of the set.
std::vector<std::string> TreeKeys(const TreeNode& node) {
  // Walks depth first, listing each node before its descendants, and leaves out the node it starts
  // from.
  std::vector<std::string> keys;
  for (const auto& child : node.children) {
    keys.push_back(child->key);
    for (auto& below : TreeKeys(*child)) keys.push_back(below);
  }
  return keys;
}
std::vector<std::string> ItemKeys(const CPatchSet& set) {
  std::vector<std::string> keys;
  for (const auto& item : set.Items) keys.push_back(ItemKey(item->Path, item->Name));
  return keys;
}

// The items of the set and the item nodes of the tree are the same keys.
void ExpectInStep(const CPatchTree& tree, CPatchSet& set) {
  // Only item nodes count, because folders have no entry in the set.
  std::vector<std::string> itemNodes;
  for (const auto& key : TreeKeys(*tree.Root())) {
    if (tree.Find(key)->IsItem()) itemNodes.push_back(key);
  }
  auto items = ItemKeys(set);
  // Both lists are sorted because tree order and insertion order differ.
  std::sort(itemNodes.begin(), itemNodes.end());
  std::sort(items.begin(), items.end());
  EXPECT_EQ(itemNodes, items);
  // Also checks that each key resolves through the collection's own lookup.
  for (const auto& key : items) EXPECT_TRUE(set.Items.Exists(key)) << key;
}

TEST(PatchTreeTest, ImageKindsFollowTheImageKey) {
  struct Case {
    const char* image;
    bool folder;
    bool item;
  };
  // As the cases show, "<Folder" in any letter case is a folder image. "<Fold" is too short to be
  // one, and the destination-computer images are neither kind. Every other key, including an empty
  // one, is an item image.
  const Case cases[] = {
      {"<Folder 1>", true, false}, {"<folder 4>", true, false},
      {"<FOLDER", true, false},    {"<Destination Computer>", false, false},
      {"<DESTIN", false, false},   {"SimpleCode", false, true},
      {"txt", false, true},        {"<Fold", false, true},
      {"N_Fake001", false, true},  {"", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFolderImage(c.image), c.folder) << c.image;
    EXPECT_EQ(IsItemImage(c.image), c.item) << c.image;
  }
}

TEST(PatchTreeTest, NewSetShowsRootAndApp) {
  CPatchSet set;
  CPatchTree tree(set);
  const TreeNode* root = tree.Root();
  EXPECT_EQ(root->key, "{root}");
  EXPECT_EQ(root->text, "Destination Computer");
  EXPECT_EQ(root->image, "<Destination Computer>");
  EXPECT_EQ(Texts(root), std::vector<std::string>{"{app}"});
  EXPECT_EQ(root->children[0]->key, "{root}\\{app}");
  EXPECT_TRUE(root->children[0]->children.empty());
  // Nothing is selected in a new tree, yet the selected path is still "{app}".
  EXPECT_EQ(tree.GetSelectedPath(), "{app}");
}

TEST(PatchTreeTest, FolderNodesKeepTheCallersTextsAndKeysInLowerCase) {
  CPatchSet set;
  CPatchTree tree(set);
  // Creates the missing {WIN} and System folders on the way. Keys are lower-cased, while texts
  // keep the caller's letters.
  const TreeNode* sub = tree.CreateFolderNode("{WIN}\\System\\Sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->key, "{root}\\{win}\\system\\sub");
  EXPECT_EQ(sub->text, "Sub");
  EXPECT_EQ(sub->image, "<Folder 3>");
  EXPECT_EQ(sub->expandedImage, "<Folder 4>");
  const TreeNode* win = tree.Find("{root}\\{win}");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->text, "{WIN}");
  EXPECT_EQ(win->image, "<Folder 1>");
  // NodePath rebuilds the path from node texts below the root, so the original case comes back.
  EXPECT_EQ(CPatchTree::NodePath(*sub), "{WIN}\\System\\Sub");
  // The same folder in other letters is the same node; a blank path is none.
  EXPECT_EQ(tree.CreateFolderNode("{win}\\SYSTEM\\sub"), sub);
  EXPECT_EQ(tree.CreateFolderNode(""), nullptr);
  EXPECT_EQ(tree.CreateFolderNode("  "), nullptr);
  // Top-level folders stay in the order of their texts as they come.
  tree.CreateFolderNode("C:");
  tree.CreateFolderNode("{sys}");
  // The expected order matches comparing texts without regard to case: "C:" before "{", and
  // "{app}", "{sys}", "{WIN}" alphabetically.
  EXPECT_EQ(Texts(tree.Root()), (std::vector<std::string>{"C:", "{app}", "{sys}", "{WIN}"}));
}

TEST(PatchTreeTest, BuildFromALoadedSet) {
  CPatchSet set;
  set.Items.Add(MakeItem("{win}", "win.ini", kActionUpdate), "{root}\\{win}\\win.ini");
  set.Items.Add(MakeItem("{app}\\bin", "tool.exe", kActionAdd), "{root}\\{app}\\bin\\tool.exe");
  // A UNC path: its empty leading segments yield no nodes, so "server" becomes a direct child of
  // the root.
  set.Items.Add(MakeItem("\\\\server\\share\\dir", "a.txt"),
                "{root}\\\\\\server\\share\\dir\\a.txt");
  CPatchTree tree(set);
  // Building with true opens folders that hold items directly; {app} holds only the folder bin, so
  // it stays closed.
  tree.BuildPatchTree(true);
  const TreeNode* root = tree.Root();
  EXPECT_EQ(Texts(root), (std::vector<std::string>{"server", "{app}", "{win}"}));
  const TreeNode* app = tree.Find("{root}\\{app}");
  const TreeNode* win = tree.Find("{root}\\{win}");
  ASSERT_TRUE(app && win);
  EXPECT_FALSE(app->expanded);  // holds only the folder bin
  EXPECT_TRUE(win->expanded);
  EXPECT_EQ(Texts(tree.Find("{root}\\server\\share")), std::vector<std::string>{"dir"});
  const TreeNode* tool = tree.Find("{root}\\{app}\\bin\\tool.exe");
  ASSERT_NE(tool, nullptr);
  // The state image carries the item's patch action, and the image is the extension key.
  EXPECT_EQ(tool->stateImage, kActionAdd);
  EXPECT_EQ(tool->image, "exe");
  // This add item has no NewFileName, and the build leaves it unmarked.
  EXPECT_FALSE(tool->missingMark);
  EXPECT_EQ(tree.Find("{root}\\{win}\\win.ini")->stateImage, kActionUpdate);

  // Rebuilding with false leaves folders closed again.
  tree.BuildPatchTree(false);
  EXPECT_FALSE(tree.Find("{root}\\{win}")->expanded);
}

TEST(PatchTreeTest, SortOrders) {
  struct Case {
    bool byExtension;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // "x." has a blank extension, which comes before every other.
      {true, {"lib", "Sub", "x.", "a.dll", "c.dll", "Makefile", "b.txt"}},
      {false, {"lib", "Sub", "a.dll", "b.txt", "c.dll", "Makefile", "x."}},
  };
  for (const auto& c : cases) {
    CPatchSet set;
    CPatchTree tree(set);
    TreeNode* app = tree.Find("{root}\\{app}");
    for (const char* name : {"b.txt", "a.dll", "x.", "c.dll", "Makefile"}) {
      tree.AddItemNode(*app, MakeItem("{app}", name));
    }
    tree.CreateFolderNode("{app}\\Sub");
    tree.CreateFolderNode("{app}\\lib");
    tree.SetOrderByExtension(c.byExtension);
    // False sorts only the direct children of app.
    tree.SortChildNodes(app, false);
    EXPECT_EQ(Texts(app), c.expected) << c.byExtension;
    // An empty extension gets the generic image key.
    EXPECT_EQ(tree.Find("{root}\\{app}\\x.")->image, "SimpleCode");
  }
}

TEST(PatchTreeTest, RecursiveSortReachesNestedFolders) {
  CPatchSet set;
  CPatchTree tree(set);
  TreeNode* bin = tree.CreateFolderNode("{app}\\bin");
  tree.AddItemNode(*bin, MakeItem("{app}\\bin", "z.dll"));
  tree.AddItemNode(*bin, MakeItem("{app}\\bin", "A.exe"));
  // Sorting the root without recursion leaves bin in insertion order; with true it reaches the
  // nested folder.
  tree.SortChildNodes(tree.Root(), false);
  EXPECT_EQ(Texts(bin), (std::vector<std::string>{"z.dll", "A.exe"}));
  tree.SortChildNodes(tree.Root(), true);
  EXPECT_EQ(Texts(bin), (std::vector<std::string>{"A.exe", "z.dll"}));
}

TEST(PatchTreeTest, NumericExtensionsGetOneFakeKey) {
  CPatchSet set;
  CPatchTree tree(set);
  TreeNode* app = tree.Find("{root}\\{app}");
  const TreeNode* first = tree.AddItemNode(*app, MakeItem("{app}", "data.001"));
  const TreeNode* second = tree.AddItemNode(*app, MakeItem("{app}", "more.001"));
  const TreeNode* text = tree.AddItemNode(*app, MakeItem("{app}", "read.TXT"));
  const TreeNode* mixed = tree.AddItemNode(*app, MakeItem("{app}", "x.1a"));
  ASSERT_TRUE(first && second && text && mixed);
  // The all-digit extension 001 maps to the key N_Fake001, so both files share one key.
  EXPECT_EQ(first->image, "N_Fake001");
  EXPECT_EQ(second->image, "N_Fake001");
  EXPECT_EQ(text->image, "TXT");
  EXPECT_EQ(mixed->image, "1a");
  // Keys are listed in first-seen order. "TXT" keeps its first spelling, and "1a" is not all
  // digits, so it keeps its own key.
  EXPECT_EQ(tree.ExtensionImageKeys(), (std::vector<std::string>{"N_Fake001", "TXT", "1a"}));
  // The given text is returned, but no key is added, because "txt" matches "TXT" without regard to
  // case.
  EXPECT_EQ(tree.InsureIconExists("txt"), "txt");
  EXPECT_EQ(tree.ExtensionImageKeys().size(), 3u);  // "txt" is the key "TXT" again
}

TEST(PatchTreeTest, AnItemWhoseKeyExistsIsRefusedAndTheSetStaysUnchanged) {
  CPatchSet set;
  CPatchTree tree(set);
  ASSERT_NE(tree.InsertItem(MakeItem("{app}", "Readme.txt", kActionRemove), false), nullptr);
  // Clears the dirty flag so the test can show that a refused insert leaves it clear.
  set.SetIsDirty(false);
  test::RecordingSink log;
  // The same key in other letters is refused with a null result and one log entry, and neither the
  // tree nor the set changes.
  EXPECT_EQ(tree.InsertItem(MakeItem("{app}", "readme.TXT", kActionRemove), false), nullptr);
  EXPECT_EQ(set.Items.Count(), 1);
  EXPECT_EQ(set.Items.Item(1)->Name, "Readme.txt");
  EXPECT_FALSE(set.IsDirty());
  EXPECT_EQ(Texts(tree.Find("{root}\\{app}")), std::vector<std::string>{"Readme.txt"});
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].source, "QvPatchManager.FPatchCreator.InsertItem");
  EXPECT_NE(log.Entries()[0].text.find("Key is not unique"), std::string::npos);

  // A key the set holds without a node is refused too, and no node stays.
  set.Items.Add(MakeItem("{app}", "ghost.dll"), "{root}\\{app}\\ghost.dll");
  // InsertItem checks the set as well as the tree. The refusal leaves no node behind, and the
  // set's own item is untouched.
  EXPECT_EQ(tree.InsertItem(MakeItem("{app}", "Ghost.dll"), false), nullptr);
  EXPECT_EQ(tree.Find("{root}\\{app}\\ghost.dll"), nullptr);
  EXPECT_EQ(set.Items.Item("{root}\\{app}\\ghost.dll")->Name, "ghost.dll");
}

TEST(PatchTreeTest, InsertedItemIsSelectedMarkedAndSorted) {
  CPatchSet set;
  CPatchTree tree(set);
  auto missing = MakeItem("{app}\\bin", "new.dll", kActionAdd);
  // The new file does not exist, so the inserted node gets the missing mark.
  missing->NewFileName = "\\no\\such\\folder\\new.dll";
  // Passing true selects the new node, which also opens its ancestors; inserting marks the set
  // dirty.
  const TreeNode* node = tree.InsertItem(missing, true);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->missingMark);
  EXPECT_TRUE(set.IsDirty());
  EXPECT_EQ(tree.Selected(), node);
  // For an item, the selected path is its folder's path.
  EXPECT_EQ(tree.GetSelectedPath(), "{app}\\bin");
  EXPECT_TRUE(tree.Find("{root}\\{app}")->expanded);
  EXPECT_FALSE(
      tree.InsertItem(MakeItem("{app}\\bin", "old.dll", kActionRemove), false)->missingMark);
  EXPECT_EQ(Texts(tree.Find("{root}\\{app}\\bin")),
            (std::vector<std::string>{"new.dll", "old.dll"}));
  tree.Select(tree.Find("{root}\\{app}\\bin"));
  EXPECT_EQ(tree.GetSelectedPath(), "{app}\\bin");
  tree.Select(tree.Root());
  // Selecting the root gives "{app}" as the path.
  EXPECT_EQ(tree.GetSelectedPath(), "{app}");
  ExpectInStep(tree, set);
}

TEST(PatchTreeTest, RemovingTheLastItemPrunesEmptyFolders) {
  struct Case {
    bool appHasAnotherChild;
    std::vector<std::string> rootChildren;
  };
  // With x.dll as the only item, the whole empty chain up to and including {app} is pruned. With
  // keep.txt in {app}, pruning stops at {app}.
  const Case cases[] = {{false, {}}, {true, {"{app}"}}};
  for (const auto& c : cases) {
    CPatchSet set;
    CPatchTree tree(set);
    tree.InsertItem(MakeItem("{app}\\bin\\sub", "x.dll"), false);
    if (c.appHasAnotherChild) tree.InsertItem(MakeItem("{app}", "keep.txt"), false);
    tree.RemoveNodeFromTree("{root}\\{app}\\bin\\sub\\x.dll");
    EXPECT_EQ(Texts(tree.Root()), c.rootChildren);
    EXPECT_EQ(tree.Find("{root}\\{app}\\bin"), nullptr);
    // The root itself always remains.
    EXPECT_NE(tree.Root(), nullptr);
  }
  // Removing something that is not there changes nothing.
  CPatchSet set;
  CPatchTree tree(set);
  tree.RemoveNodeFromTree("{root}\\nothing");
  // Removing the root key, like an unknown key, is ignored.
  tree.RemoveNodeFromTree("{root}");
  EXPECT_EQ(Texts(tree.Root()), std::vector<std::string>{"{app}"});
}

TEST(PatchTreeTest, RemovingAFolderTakesItsItemsButKeepsItsParent) {
  CPatchSet set;
  CPatchTree tree(set);
  tree.InsertItem(MakeItem("{app}\\bin", "a.dll"), false);
  tree.InsertItem(MakeItem("{app}\\bin\\sub", "b.dll"), false);
  tree.InsertItem(MakeItem("{app}\\bin\\sub\\deep", "c.dll"), false);
  tree.InsertItem(MakeItem("{win}", "keep.ini"), false);
  set.SetIsDirty(false);
  // Removing a folder drops every item below it at any depth from the set and marks the set dirty.
  // Unlike pruning, it keeps the emptied parent {app}.
  tree.RemoveNodeFromTree("{root}\\{app}\\bin");
  EXPECT_EQ(set.Items.Count(), 1);
  EXPECT_TRUE(set.Items.Exists("{root}\\{win}\\keep.ini"));
  EXPECT_TRUE(set.IsDirty());
  EXPECT_EQ(tree.Find("{root}\\{app}\\bin\\sub\\deep"), nullptr);
  ASSERT_NE(tree.Find("{root}\\{app}"), nullptr);
  EXPECT_TRUE(tree.Find("{root}\\{app}")->children.empty());
  ExpectInStep(tree, set);
}

TEST(PatchTreeTest, RenamingAFolderRewritesKeysAndPaths) {
  CPatchSet set;
  CPatchTree tree(set);
  tree.InsertItem(MakeItem("{app}\\bin", "a.dll", kActionUpdate), false);
  tree.InsertItem(MakeItem("{app}\\bin\\sub", "B.dll"), false);
  tree.InsertItem(MakeItem("{app}\\other", "c.dll"), false);
  // A non-default field, so the test can show that a rename keeps item settings.
  set.Items.Item("{root}\\{app}\\bin\\a.dll")->RegisterServer = kRegisterAfterCopy;
  TreeNode* bin = tree.Find("{root}\\{app}\\bin");
  // "other" already exists beside bin, and names clash without regard to case, so the rename is
  // refused and the text stays.
  EXPECT_FALSE(tree.RenameFolderNode(*bin, "Other"));  // taken by a sibling
  EXPECT_EQ(bin->text, "bin");
  // Renaming rewrites the folder key, the keys of every descendant node and set item, and the Path
  // texts, using the new spelling.
  ASSERT_TRUE(tree.RenameFolderNode(*bin, "Tools"));
  EXPECT_EQ(bin->key, "{root}\\{app}\\tools");
  EXPECT_EQ(tree.Find("{root}\\{app}\\bin\\sub"), nullptr);
  ASSERT_NE(tree.Find("{root}\\{app}\\tools\\sub\\b.dll"), nullptr);
  const auto moved = set.Items.Item("{root}\\{app}\\tools\\a.dll");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Path, "{app}\\Tools");
  EXPECT_EQ(moved->PatchAction, kActionUpdate);
  EXPECT_EQ(moved->RegisterServer, kRegisterAfterCopy);
  EXPECT_EQ(set.Items.Item("{root}\\{app}\\tools\\sub\\b.dll")->Path, "{app}\\Tools\\sub");
  // The renamed folder is re-sorted among its siblings.
  EXPECT_EQ(Texts(tree.Find("{root}\\{app}")), (std::vector<std::string>{"other", "Tools"}));
  // A change of letter case only is a rename of the folder itself.
  EXPECT_TRUE(tree.RenameFolderNode(*bin, "TOOLS"));
  EXPECT_EQ(set.Items.Item("{root}\\{app}\\tools\\a.dll")->Path, "{app}\\TOOLS");
  ExpectInStep(tree, set);
}

TEST(PatchTreeTest, MergingAsksBeforeOverwriting) {
  struct Case {
    platform::PromptAnswer answer;
    const char* winBinA;  // new file of the item left at {win}\bin\a.dll
    bool appBinStays;     // {app}\bin keeps the declined item
  };
  // Only A.dll collides. Yes replaces the {win} item with the one from {app}, which lets {app}\bin
  // empty and be pruned. No keeps the {win} item and leaves the declined one in {app}\bin.
  const Case cases[] = {
      {platform::PromptAnswer::Yes, "from-app", false},
      {platform::PromptAnswer::No, "from-win", true},
  };
  for (const auto& c : cases) {
    CPatchSet set;
    CPatchTree tree(set);
    auto appA = MakeItem("{app}\\bin", "A.dll", kActionAdd);
    appA->NewFileName = "from-app";
    auto winA = MakeItem("{win}\\bin", "a.dll", kActionAdd);
    winA->NewFileName = "from-win";
    tree.InsertItem(appA, false);
    tree.InsertItem(MakeItem("{app}\\bin\\deep", "d.txt"), false);
    tree.InsertItem(MakeItem("{app}", "top.txt"), false);
    tree.InsertItem(winA, false);
    test::ScriptedPrompt prompt;
    prompt.Script({c.answer});
    TreeNode* app = tree.Find("{root}\\{app}");
    // Merges {app}'s contents into {win}, with both paths given in letters that differ from the
    // stored ones. The moved items take the existing folder's text "{win}" in their Path.
    tree.UpdateChildNodeInfoEx(*app, "{APP}", "{Win}", prompt);

    // One collision means exactly one question.
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].text,
              "The item {win}\\bin\\a.dll already exists. Do you want to overwrite it?");
    EXPECT_EQ(prompt.Asked()[0].title, "Quiverly Mendwell 2001");
    EXPECT_EQ(prompt.Asked()[0].buttons, platform::PromptButtons::YesNo);
    EXPECT_EQ(prompt.Asked()[0].icon, platform::PromptIcon::Question);

    EXPECT_EQ(set.Items.Item("{root}\\{win}\\bin\\a.dll")->NewFileName, c.winBinA);
    EXPECT_EQ(set.Items.Item("{root}\\{win}\\bin\\deep\\d.txt")->Path, "{win}\\bin\\deep");
    EXPECT_EQ(set.Items.Item("{root}\\{win}\\top.txt")->Path, "{win}");
    EXPECT_EQ(tree.Find("{root}\\{app}\\bin") != nullptr, c.appBinStays);
    // The deep folder moves in full either way, so none of it remains under {app}.
    EXPECT_EQ(tree.Find("{root}\\{app}\\bin\\deep"), nullptr);
    ExpectInStep(tree, set);
  }
}

}  // namespace
}  // namespace mw
