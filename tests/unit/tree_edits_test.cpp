// The tree edits of the builder's main window: renaming folders (with the
// merge of first-level folders), deleting, choosing a dropped file, and the
// observer calls a view mirrors.
#include "core/engine/patch_tree_edits.h"

#include <gtest/gtest.h>

#include "support/scripted_prompt.h"

namespace mw {
namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

// Expected texts are matched exactly, so the CR LF and the two tabs stay as written; the
// first-level list shows no backslash, while the deeper list below shows one.
constexpr const char* kInvalidFirstLevel =
    "Invalid folder name. A folder name cannot contain any of the following characters: \r\n"
    "\t\t / * ? : \" < > |";
constexpr const char* kInvalidDeeper =
    "Invalid folder name. A folder name cannot contain any of the following characters: \r\n"
    "\t\t \\ / * ? : \" < > |";
// Expected for a first-level name with a colon that is not a drive root: in the cases below D:\x,
// x:y and 1: get it, while D: is accepted.
constexpr const char* kDriveOnly =
    "Invalid folder name. Only a root directory of a drive can contain the ':' character.";

// Builds a bare item whose Path is its folder without the {root} prefix: Item("{app}\\bin",
// "core.dll") becomes the node {root}\{app}\bin\core.dll once the tree is built.
std::shared_ptr<CPatchItem> Item(std::string path, std::string name,
                                 std::int16_t action = kActionRemove) {
  auto item = std::make_shared<CPatchItem>();
  item->Path = std::move(path);
  item->Name = std::move(name);
  item->PatchAction = action;
  return item;
}

// {app}: setup.exe, bin\core.dll, bin\x.dll, docs\readme.txt; {win}: a.ini;
// {sys} empty; Tools: t.exe; C:: c.txt.
class TreeEditTest : public ::testing::Test {
 protected:
  // Items go into the set first and the tree is built from them. {sys} is then added as a folder
  // node with no items, which gives the rename and delete cases an empty first-level folder. The
  // dirty flag is cleared last so each test sees only what its own edit changes.
  void SetUp() override {
    // Tree keys are lower-cased while node texts keep their case: Tools and C: are found as
    // {root}\tools and {root}\c: yet listed as Tools and C:.
    for (auto item : {Item("{app}", "setup.exe"), Item("{app}\\bin", "core.dll"),
                      Item("{app}\\bin", "x.dll"), Item("{app}\\docs", "readme.txt"),
                      Item("{win}", "a.ini"), Item("Tools", "t.exe"), Item("C:", "c.txt")}) {
      set.Items.Add(item, ItemKey(item->Path, item->Name));
    }
    tree.BuildPatchTree(false);
    tree.CreateFolderNode("{sys}");
    set.SetIsDirty(false);
  }

  // Names the missing key in the failure; EXPECT is used because gtest's ASSERT macros only
  // compile in functions returning void.
  TreeNode& Node(const char* key) {
    TreeNode* node = tree.Find(key);
    EXPECT_NE(node, nullptr) << key;
    return *node;
  }

  // set must stay declared before tree: members are built in declaration order and tree is
  // constructed from set.
  CPatchSet set;
  CPatchTree tree{set};
  // Records every question asked and answers from its script; the delete tests ask without a
  // script and the delete still goes ahead.
  test::ScriptedPrompt prompt;
};

// Traced through the table: blank names cancel, and so does a brace name equal to the current one
// in any case. A brace name is lower-cased ({Temp} gives {temp}), while a plain name keeps the
// case typed (TOOLS on Tools, Bin on bin). Onto an existing sibling, the empty {sys} is refused,
// and so is bin onto docs one level down, where no merge is offered. Brace names are refused below
// the first level.
TEST_F(TreeEditTest, RenameChecksFollowTheRules) {
  struct Case {
    const char* key;
    const char* name;
    RenameVerdict verdict;
    // Compared with check.message for a refusal and with check.name otherwise, so it is empty for
    // cancels.
    const char* result;  // the name to give, or the message
  };
  const Case cases[] = {
      {"{root}\\{app}", "", RenameVerdict::kCancel, ""},
      {"{root}\\{app}", "   ", RenameVerdict::kCancel, ""},
      {"{root}\\{app}", "{APP}", RenameVerdict::kCancel, ""},
      {"{root}\\{app}", "{Temp}", RenameVerdict::kAccept, "{temp}"},
      {"{root}\\{app}", "D:", RenameVerdict::kAccept, "D:"},
      {"{root}\\c:", "c:", RenameVerdict::kCancel, ""},
      {"{root}\\{app}", "D:\\x", RenameVerdict::kRefuse, kDriveOnly},
      {"{root}\\{app}", "x:y", RenameVerdict::kRefuse, kDriveOnly},
      {"{root}\\{app}", "1:", RenameVerdict::kRefuse, kDriveOnly},
      {"{root}\\{app}", "a*b", RenameVerdict::kRefuse, kInvalidFirstLevel},
      {"{root}\\{app}", "a\"b", RenameVerdict::kRefuse, kInvalidFirstLevel},
      {"{root}\\{app}", "Program", RenameVerdict::kAccept, "Program"},
      {"{root}\\tools", "TOOLS", RenameVerdict::kAccept, "TOOLS"},
      {"{root}\\{sys}", "{win}", RenameVerdict::kRefuse,
       "Cannot rename {sys}: A folder with the name you specified already exists in this "
       "hierarchy level."},
      {"{root}\\{sys}", "tools", RenameVerdict::kRefuse,
       "Cannot rename {sys}: A folder with the name you specified already exists in this "
       "hierarchy level."},
      {"{root}\\{app}\\bin", "{sys}", RenameVerdict::kRefuse,
       "The name {sys} can be used only on first level folders."},
      {"{root}\\{app}\\bin", "Bin", RenameVerdict::kAccept, "Bin"},
      {"{root}\\{app}\\bin", "lib", RenameVerdict::kAccept, "lib"},
      {"{root}\\{app}\\bin", "a\\b", RenameVerdict::kRefuse, kInvalidDeeper},
      {"{root}\\{app}\\bin", "a:b", RenameVerdict::kRefuse, kInvalidDeeper},
      {"{root}\\{app}\\bin", "DOCS", RenameVerdict::kRefuse,
       "Cannot rename bin: A folder with the name you specified already exists in this "
       "hierarchy level."},
  };
  for (const auto& c : cases) {
    const RenameCheck check = CheckFolderRename(tree, Node(c.key), c.name);
    EXPECT_EQ(check.verdict, c.verdict) << c.key << " -> " << c.name;
    EXPECT_EQ(c.verdict == RenameVerdict::kRefuse ? check.message : check.name, c.result)
        << c.key << " -> " << c.name;
  }
}

// Here the folder renamed has contents, unlike {sys} in the table above, so an existing
// first-level name gives kMerge. check.name is the typed name normalised as for an accept, not the
// target's text: c: stays c: though the target shows C:, and {WIN} becomes {win}.
TEST_F(TreeEditTest, RenamingOntoAnotherFirstLevelFolderWithContentsIsAMerge) {
  struct Case {
    const char* key;
    const char* name;
    const char* target;
    const char* mergedName;
  };
  const Case cases[] = {
      {"{root}\\{app}", "{WIN}", "{root}\\{win}", "{win}"},
      {"{root}\\{app}", "c:", "{root}\\c:", "c:"},
      {"{root}\\{win}", "Tools", "{root}\\tools", "Tools"},
  };
  for (const auto& c : cases) {
    const RenameCheck check = CheckFolderRename(tree, Node(c.key), c.name);
    EXPECT_EQ(check.verdict, RenameVerdict::kMerge) << c.name;
    EXPECT_EQ(check.mergeTarget, tree.Find(c.target)) << c.name;
    EXPECT_EQ(check.name, c.mergedName);
  }
}

// No question is asked; the node is rekeyed from {app} to {temp} with its whole subtree, and each
// item's key and Path follow: core.dll moves from key {root}\{app}\bin\core.dll with Path
// {app}\bin to {root}\{temp}\bin\core.dll with Path {temp}\bin.
TEST_F(TreeEditTest, AcceptedRenameRewritesKeysSelectsAndChangesTheSet) {
  EXPECT_EQ(RenameFolder(tree, "{root}\\{app}", "{Temp}", prompt), RenameOutcome::kAccepted);
  EXPECT_TRUE(prompt.Asked().empty());
  EXPECT_EQ(tree.Find("{root}\\{app}"), nullptr);
  TreeNode& renamed = Node("{root}\\{temp}");
  EXPECT_EQ(renamed.text, "{temp}");
  EXPECT_EQ(tree.Selected(), &renamed);
  EXPECT_TRUE(set.IsDirty());
  EXPECT_NE(tree.Find("{root}\\{temp}\\bin\\core.dll"), nullptr);
  const auto moved = set.Items.Item("{root}\\{temp}\\bin\\core.dll");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Path, "{temp}\\bin");
  EXPECT_FALSE(set.Items.Exists("{root}\\{app}\\bin\\core.dll"));
  // The root's children are in order again.
  std::vector<std::string> texts;
  // The renamed folder is re-sorted among its siblings: {temp} lands between {sys} and {win},
  // after C: and Tools.
  for (const auto& child : tree.Root()->children) texts.push_back(child->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"C:", "Tools", "{sys}", "{temp}", "{win}"}));
}

// One OK warning with the exclamation icon and the builder's title; the node keeps its text and
// the set stays clean.
TEST_F(TreeEditTest, RefusedRenameWarnsWithTheBuildersTitleAndChangesNothing) {
  EXPECT_EQ(RenameFolder(tree, "{root}\\{app}\\bin", "{sys}", prompt), RenameOutcome::kRefused);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  const auto& warning = prompt.Asked()[0];
  EXPECT_EQ(warning.text, "The name {sys} can be used only on first level folders.");
  EXPECT_EQ(warning.title, "Quiverly Mendwell 2001");
  EXPECT_EQ(warning.buttons, PromptButtons::Ok);
  EXPECT_EQ(warning.icon, PromptIcon::Exclamation);
  EXPECT_EQ(Node("{root}\\{app}\\bin").text, "bin");
  EXPECT_FALSE(set.IsDirty());
}

// {App} lower-cases to the current {app}, and an unknown key finds no node; both end as kCancelled
// without a question.
TEST_F(TreeEditTest, CancelledRenameAsksNothing) {
  EXPECT_EQ(RenameFolder(tree, "{root}\\{app}", "{App}", prompt), RenameOutcome::kCancelled);
  EXPECT_EQ(RenameFolder(tree, "{root}\\nothing", "x", prompt), RenameOutcome::kCancelled);
  EXPECT_TRUE(prompt.Asked().empty());
  EXPECT_EQ(Node("{root}\\{app}").text, "{app}");
}

// The one scripted Yes answers the Yes/No merge question. Every item of {app}, nested ones too,
// ends under {win} beside a.ini, with Path rewritten ({app}\bin becomes {win}\bin). The {app} node
// goes and the existing {win} is selected.
TEST_F(TreeEditTest, MergeMovesEverythingAndSelectsTheExistingFolder) {
  prompt.Script({PromptAnswer::Yes});
  EXPECT_EQ(RenameFolder(tree, "{root}\\{app}", "{Win}", prompt), RenameOutcome::kMerged);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text,
            "The {win} folder already exists.\r\nDo you want to move all the contained items to "
            "the existing {win} folder?");
  EXPECT_EQ(prompt.Asked()[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(prompt.Asked()[0].icon, PromptIcon::Question);
  EXPECT_EQ(tree.Find("{root}\\{app}"), nullptr);
  EXPECT_EQ(tree.Selected(), tree.Find("{root}\\{win}"));
  for (const char* key : {"{root}\\{win}\\setup.exe", "{root}\\{win}\\bin\\core.dll",
                          "{root}\\{win}\\docs\\readme.txt", "{root}\\{win}\\a.ini"}) {
    EXPECT_NE(tree.Find(key), nullptr) << key;
    EXPECT_TRUE(set.Items.Exists(key)) << key;
  }
  EXPECT_EQ(set.Items.Item("{root}\\{win}\\bin\\core.dll")->Path, "{win}\\bin");
  EXPECT_TRUE(set.IsDirty());
}

// Answering No to the merge question reports kRefused and leaves the tree and the set as they
// were.
TEST_F(TreeEditTest, DeclinedMergeIsARefusal) {
  prompt.Script({PromptAnswer::No});
  EXPECT_EQ(RenameFolder(tree, "{root}\\{app}", "{win}", prompt), RenameOutcome::kRefused);
  EXPECT_NE(tree.Find("{root}\\{app}\\bin\\core.dll"), nullptr);
  EXPECT_FALSE(set.IsDirty());
}

// A {win}\setup.exe clashes with {app}\setup.exe. Yes to the merge and No to overwriting gives
// three questions: the merge, the overwrite and a closing warning. The kept item stays under {app}
// in both tree and set, while the others, such as x.dll, still move.
TEST_F(TreeEditTest, MergeWithAKeptItemLeavesItAndSaysSo) {
  ASSERT_NE(tree.InsertItem(Item("{win}", "setup.exe"), false), nullptr);
  set.SetIsDirty(false);
  prompt.Script({PromptAnswer::Yes, PromptAnswer::No});
  EXPECT_EQ(RenameFolder(tree, "{root}\\{app}", "{win}", prompt),
            RenameOutcome::kMergeIncomplete);
  ASSERT_EQ(prompt.Asked().size(), 3u);
  EXPECT_EQ(prompt.Asked()[1].text,
            "The item {win}\\setup.exe already exists. Do you want to overwrite it?");
  EXPECT_EQ(prompt.Asked()[2].text, "Unable to move all the items from {app} to {win}");
  EXPECT_NE(tree.Find("{root}\\{app}\\setup.exe"), nullptr);
  EXPECT_TRUE(set.Items.Exists("{root}\\{app}\\setup.exe"));
  EXPECT_NE(tree.Find("{root}\\{win}\\bin\\x.dll"), nullptr);
}

// Only the leading {app} of the Path is replaced: {app}\data becomes {win}\data, and the name
// {app}.txt is left alone.
TEST_F(TreeEditTest, MergeRenamesOnlyTheFirstLevelComponent) {
  auto braces = Item("{app}\\data", "{app}.txt");
  tree.InsertItem(braces, false);
  prompt.Script({PromptAnswer::Yes});
  EXPECT_EQ(RenameFolder(tree, "{root}\\{app}", "{win}", prompt), RenameOutcome::kMerged);
  EXPECT_NE(tree.Find("{root}\\{win}\\data\\{app}.txt"), nullptr);
  const auto moved = set.Items.Item("{root}\\{win}\\data\\{app}.txt");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Name, "{app}.txt");
  EXPECT_EQ(moved->Path, "{win}\\data");
}

// Removing readme.txt empties docs, which is pruned too, so the selection moves up to {app}, the
// nearest folder left.
TEST_F(TreeEditTest, DeletingAnItemAsksAndPrunesEmptiedFolders) {
  tree.Select(&Node("{root}\\{app}\\docs\\readme.txt"));
  const DeleteResult result = DeleteSelection(tree, prompt);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text, "Do you want to delete the 'readme.txt' item?");
  EXPECT_EQ(prompt.Asked()[0].title, "Quiverly Mendwell 2001");
  EXPECT_EQ(prompt.Asked()[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(result.outcome, DeleteOutcome::kItemRemoved);
  EXPECT_EQ(result.statusText, "Item removed from patch set.");
  EXPECT_EQ(tree.Find("{root}\\{app}\\docs"), nullptr);
  EXPECT_FALSE(set.Items.Exists("{root}\\{app}\\docs\\readme.txt"));
  EXPECT_EQ(tree.Selected(), tree.Find("{root}\\{app}"));
  EXPECT_TRUE(set.IsDirty());
}

// A folder holding items gets the two-line question and all its items leave the set; the empty
// {sys} gets only the first line. Deleting a first-level folder moves the selection to the root.
TEST_F(TreeEditTest, DeletingAFolderRemovesItsItemsButKeepsItsParent) {
  tree.Select(&Node("{root}\\{app}\\bin"));
  const DeleteResult result = DeleteSelection(tree, prompt);
  ASSERT_EQ(prompt.Asked().size(), 1u);
  EXPECT_EQ(prompt.Asked()[0].text,
            "Do you want to delete this folder?\r\nAll the contained items will be lost.");
  EXPECT_EQ(result.outcome, DeleteOutcome::kFolderRemoved);
  EXPECT_EQ(result.statusText, "Folder removed from patch set.");
  EXPECT_EQ(tree.Find("{root}\\{app}\\bin"), nullptr);
  EXPECT_FALSE(set.Items.Exists("{root}\\{app}\\bin\\core.dll"));
  EXPECT_FALSE(set.Items.Exists("{root}\\{app}\\bin\\x.dll"));
  EXPECT_EQ(tree.Selected(), tree.Find("{root}\\{app}"));

  tree.Select(&Node("{root}\\{sys}"));
  DeleteSelection(tree, prompt);
  EXPECT_EQ(prompt.Asked().back().text, "Do you want to delete this folder?");
  EXPECT_EQ(tree.Find("{root}\\{sys}"), nullptr);
  EXPECT_EQ(tree.Selected(), tree.Root());
}

// The only question is the one answered No. With the root or no node selected, nothing is asked
// and kNothing comes back, so there is one question in all and the set stays clean.
TEST_F(TreeEditTest, DeclinedOrRootDeletesNothing) {
  prompt.Script({PromptAnswer::No});
  tree.Select(&Node("{root}\\{win}\\a.ini"));
  EXPECT_EQ(DeleteSelection(tree, prompt).outcome, DeleteOutcome::kDeclined);
  EXPECT_TRUE(set.Items.Exists("{root}\\{win}\\a.ini"));
  tree.Select(tree.Root());
  EXPECT_EQ(DeleteSelection(tree, prompt).outcome, DeleteOutcome::kNothing);
  tree.Select(nullptr);
  EXPECT_EQ(DeleteSelection(tree, prompt).outcome, DeleteOutcome::kNothing);
  EXPECT_EQ(prompt.Asked().size(), 1u);
  EXPECT_FALSE(set.IsDirty());
}

// Only a path whose extension is .pts, in any case, counts, and only when its attributes do not
// mark a folder; the first such path wins. Paths containing folder or archived-dir get attributes
// that mark a folder. A path containing gone gets none and is still chosen. .ptsx, a bare pts and
// an empty list give an empty string.
TEST(TreeEditDropTest, OnlyTheFirstPatchSetThatIsNoFolderIsChosen) {
  const auto attributes = [](const std::string& path) -> std::optional<std::uint32_t> {
    if (path.find("folder") != std::string::npos) return 0x10;
    if (path.find("archived-dir") != std::string::npos) return 0x30;
    if (path.find("gone") != std::string::npos) return std::nullopt;
    return 0x20;
  };
  struct Case {
    std::vector<std::string> paths;
    const char* chosen;
  };
  const Case cases[] = {
      {{"C:\\folder\\old.pts", "C:\\a\\new.pts"}, "C:\\a\\new.pts"},
      {{"C:\\a\\readme.txt"}, ""},
      {{}, ""},
      {{"C:\\a\\one.PTS", "C:\\a\\two.pts"}, "C:\\a\\one.PTS"},
      {{"C:\\a\\x.ptsx", "C:\\a\\pts", "C:\\archived-dir\\y.pts"}, ""},
      {{"C:\\gone\\lost.pts"}, "C:\\gone\\lost.pts"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseDroppedPatchSet(c.paths, attributes), c.chosen);
}

// Every observer call as text, the node read during the call.
class RecordingObserver : public IPatchTreeObserver {
 public:
  void TreeReset(const TreeNode& root) override { calls.push_back("reset " + root.text); }
  void NodeAdded(const TreeNode& node) override {
    calls.push_back("added " + node.key);
    // Serials are kept so the test can check that added nodes get different ones.
    serials.push_back(node.serial);
  }
  void NodeRemoving(const TreeNode& node) override {
    // The child count shows whether the node still holds its children when the view is told.
    calls.push_back("removing " + node.key + " (" + std::to_string(node.children.size()) + ")");
  }
  void NodeChanged(const TreeNode& node) override { calls.push_back("changed " + node.key); }
  void ChildrenReordered(const TreeNode& parent) override {
    calls.push_back("reordered " + parent.key);
  }
  void SelectionChanged(const TreeNode* node) override {
    calls.push_back("selected " + (node ? node->key : std::string("-")));
  }
  void UpdateBegin() override { calls.push_back("begin"); }
  void UpdateEnd() override { calls.push_back("end"); }

  std::vector<std::string> calls;
  std::vector<std::uint32_t> serials;
};

// Building with true wraps the calls in begin and end, after a reset naming the root Destination
// Computer. Each folder and item is announced as added then changed, b.txt before a.txt as stored,
// and only afterwards is each folder re-sorted, deepest first.
TEST(TreeEditObserverTest, ViewsAreToldOfEveryChange) {
  CPatchSet set;
  set.Items.Add(Item("{app}", "b.txt"), "{root}\\{app}\\b.txt");
  set.Items.Add(Item("{app}", "a.txt"), "{root}\\{app}\\a.txt");
  CPatchTree tree(set);
  RecordingObserver seen;
  tree.AddObserver(&seen);
  tree.BuildPatchTree(true);
  EXPECT_EQ(seen.calls, (std::vector<std::string>{
                            "begin", "reset Destination Computer", "added {root}\\{app}",
                            "added {root}\\{app}\\b.txt", "changed {root}\\{app}\\b.txt",
                            "changed {root}\\{app}", "added {root}\\{app}\\a.txt",
                            "changed {root}\\{app}\\a.txt", "reordered {root}\\{app}",
                            "reordered {root}", "end"}));
  // Three nodes were added ({app}, b.txt and a.txt), and neighbouring serials must differ.
  EXPECT_EQ(seen.serials.size(), 3u);
  EXPECT_NE(seen.serials[0], seen.serials[1]);
  EXPECT_NE(seen.serials[1], seen.serials[2]);

  seen.calls.clear();
  tree.Select(tree.Find("{root}\\{app}\\a.txt"));
  // Marking a.txt missing twice reports one change, so a mark already set sends nothing. Removing
  // {app} reports one call made while it still has its 2 children, with no calls for the children
  // themselves and none for the selection.
  tree.SetMissingMark(*tree.Find("{root}\\{app}\\a.txt"), true);
  tree.SetMissingMark(*tree.Find("{root}\\{app}\\a.txt"), true);
  tree.RemoveNodeFromTree("{root}\\{app}");
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"selected {root}\\{app}\\a.txt",
                                                  "changed {root}\\{app}\\a.txt",
                                                  "removing {root}\\{app} (2)"}));

  // After RemoveObserver, PrepareNewSet tells this observer nothing.
  tree.RemoveObserver(&seen);
  seen.calls.clear();
  tree.PrepareNewSet();
  EXPECT_TRUE(seen.calls.empty());
}

// The tree keeps the one sort order: a new one re-sorts every folder and
// tells the views, later sorts follow it, the same order changes nothing.
TEST(TreeEditObserverTest, TheTreesSortOrderReordersItAndItsViews) {
  CPatchSet set;
  set.Items.Add(Item("{app}\\bin", "b.txt"), "{root}\\{app}\\bin\\b.txt");
  set.Items.Add(Item("{app}\\bin", "c.dll"), "{root}\\{app}\\bin\\c.dll");
  set.Items.Add(Item("{app}", "z.txt"), "{root}\\{app}\\z.txt");
  set.Items.Add(Item("{app}", "a.ini"), "{root}\\{app}\\a.ini");
  CPatchTree tree(set);
  tree.BuildPatchTree(false);
  // Sorting by name is the default, so bin starts as b.txt, c.dll.
  EXPECT_FALSE(tree.OrderByExtension());
  const auto texts = [&](const char* key) {
    std::vector<std::string> found;
    for (const auto& child : tree.Find(key)->children) found.push_back(child->text);
    return found;
  };
  ASSERT_EQ(texts("{root}\\{app}\\bin"), (std::vector<std::string>{"b.txt", "c.dll"}));
  RecordingObserver seen;
  tree.AddObserver(&seen);

  // By extension, dll comes before txt in bin, and folders stay before items in {app} (bin, then
  // a.ini, z.txt). The re-sorts are reported from the deepest folder up to the root.
  tree.SetOrderByExtension(true);
  EXPECT_TRUE(tree.OrderByExtension());
  EXPECT_EQ(texts("{root}\\{app}\\bin"), (std::vector<std::string>{"c.dll", "b.txt"}));
  EXPECT_EQ(texts("{root}\\{app}"), (std::vector<std::string>{"bin", "a.ini", "z.txt"}));
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"reordered {root}\\{app}\\bin",
                                                  "reordered {root}\\{app}", "reordered {root}"}));
  seen.calls.clear();
  // Setting the order already in force reorders and reports nothing.
  tree.SetOrderByExtension(true);
  EXPECT_TRUE(seen.calls.empty());

  // A later sort follows the tree's order.
  auto added = Item("{app}\\bin", "a.txt");
  // The new a.txt is placed by the current order: after c.dll, since dll precedes txt, and before
  // b.txt by name.
  tree.InsertItem(added, false);
  EXPECT_EQ(texts("{root}\\{app}\\bin"), (std::vector<std::string>{"c.dll", "a.txt", "b.txt"}));
  // Back to name order: a.txt, b.txt, c.dll.
  tree.SetOrderByExtension(false);
  EXPECT_EQ(texts("{root}\\{app}\\bin"), (std::vector<std::string>{"a.txt", "b.txt", "c.dll"}));
  // seen was declared after tree and so is destroyed first; it is detached before that.
  tree.RemoveObserver(&seen);
}

}  // namespace
}  // namespace mw
