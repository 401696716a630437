// The patch tree: the open patch set as the destination computer receives
// it, one root, one node per destination folder and one node per item. The
// builder's tree control mirrors this model; every rule lives here.
//
// Keys: a folder's key is "{root}\" and its path in lower case
// ({root}\{app}\bin); an item's key is its folder's key, "\" and its name in
// lower case, and is also the item's key in the patch set. Every operation
// that adds, moves or removes an item node changes the set's items in step.
//
// Failures follow the builder's trap convention: a routine logs what fails
// under its qualified name (QvPatchManager.MMain.CreateFolderNode, ...) and
// goes on. Looking a node up is never a failure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/common/strings.h"
#include "core/model/patch_set.h"
#include "platform/prompt.h"

namespace mw {

// Image keys of the node pictures.
inline constexpr std::string_view kImageRoot = "<Destination Computer>";
inline constexpr std::string_view kImageTopFolder = "<Folder 1>";
inline constexpr std::string_view kImageTopFolderOpen = "<Folder 2>";
inline constexpr std::string_view kImageFolder = "<Folder 3>";
inline constexpr std::string_view kImageFolderOpen = "<Folder 4>";
inline constexpr std::string_view kImageGenericFile = "SimpleCode";

inline constexpr std::string_view kRootKey = "{root}";
inline constexpr std::string_view kRootText = "Destination Computer";

// A node's kind follows from its image key: "<folder..." is a folder,
// anything but a folder or "<destin..." is an item (case is ignored).
bool IsFolderImage(std::string_view image);
bool IsItemImage(std::string_view image);

struct TreeNode {
  // Unique for the tree's lifetime, never reused: what a view keeps to find
  // the node again (keys change on rename, pointers die on removal).
  std::uint32_t serial = 0;
  std::string key;
  std::string text;
  std::string image;          // collapsed
  std::string expandedImage;  // "" for items, which have one picture
  TreeNode* parent = nullptr;
  std::vector<std::unique_ptr<TreeNode>> children;
  bool expanded = false;
  // While set, a new child goes to its place in the order of texts instead
  // of to the end.
  bool sortedChildren = false;
  std::int16_t stateImage = 0;  // an item's PatchAction; 0 for others
  bool missingMark = false;     // drawn red and bold: a source file is missing

  bool IsFolder() const { return IsFolderImage(image); }
  bool IsItem() const { return IsItemImage(image); }
};

// Told of every change of the tree's nodes, so that a view can mirror the
// model without reading it again. Calls arrive while the tree is being
// changed: an observer reads the nodes it is given and must not change the
// tree from inside a call.
class IPatchTreeObserver {
 public:
  virtual ~IPatchTreeObserver() = default;
  // Every node is gone; root is the new root (not yet with children).
  virtual void TreeReset(const TreeNode& root) = 0;
  // node is in its parent's children at its place in the order.
  virtual void NodeAdded(const TreeNode& node) = 0;
  // node and everything below it are about to be freed; they are intact.
  virtual void NodeRemoving(const TreeNode& node) = 0;
  // Text, key, images, state image, missing-file mark or expanded changed.
  virtual void NodeChanged(const TreeNode& node) = 0;
  // parent's children are in a new order.
  virtual void ChildrenReordered(const TreeNode& parent) = 0;
  // The selected node changed (nullptr: none).
  virtual void SelectionChanged(const TreeNode* node) = 0;
  // A run of many changes (the whole tree rebuilt) starts and ends.
  virtual void UpdateBegin() {}
  virtual void UpdateEnd() {}
};

// Whether the source files an item needs exist: add needs its new file,
// update both files, remove none.
bool ItemSourceMissing(const CPatchItem& item);

class CPatchTree {
 public:
  // Starts as for a new patch set (PrepareNewSet).
  explicit CPatchTree(CPatchSet& set);
  CPatchTree(const CPatchTree&) = delete;
  CPatchTree& operator=(const CPatchTree&) = delete;

  // Whether items group by extension when sorted ("OrderByExtension"
  // setting): the tree's own, which its views read and every sort follows.
  bool OrderByExtension() const { return orderByExtension_; }
  // Another order re-sorts the whole tree (ChildrenReordered for every
  // folder with children); the same order changes nothing.
  void SetOrderByExtension(bool byExtension);

  // Observers follow every change until removed; they must outlive that.
  void AddObserver(IPatchTreeObserver* observer);
  void RemoveObserver(IPatchTreeObserver* observer);

  // Changes of a node's shown state, told to the observers.
  void SetExpanded(TreeNode& node, bool expanded);
  void SetMissingMark(TreeNode& node, bool missing);
  void SetStateImage(TreeNode& node, std::int16_t stateImage);

  CPatchSet& PatchSet() { return set_; }
  const CPatchSet& PatchSet() const { return set_; }
  TreeNode* Root() const { return root_.get(); }
  TreeNode* Find(std::string_view key) const;

  // The texts of the node's ancestors below the root and its own, joined by
  // backslashes; "" for the root. An item's destination path is the node
  // path of its folder.
  static std::string NodePath(const TreeNode& node);

  // A new patch set: the root and the top-level folder {app}.
  void PrepareNewSet();

  // Rebuilds the tree from the set's items, in their order, then sorts it.
  // With autoExpand, the top-level folders that directly hold an item are
  // expanded. An item whose node key exists already gets no node.
  void BuildPatchTree(bool autoExpand);

  // The folder node for a path, created with its missing ancestors. A new
  // node's text is the path's component as given. nullptr for a blank path.
  // The network flag is passed down unchanged and has no other effect.
  TreeNode* CreateFolderNode(std::string_view path, bool network = false);

  // CreateFolderNode for an item's Path: a network path (two leading
  // backslashes) is created without them, as \\server\share gives server.
  TreeNode* FolderNodeForItemPath(std::string_view path);

  // Adds the item's node as the last child of folder, then the item to the
  // set under the node's key, and marks the set changed. Raises the tree's
  // error 35602 "Key is not unique in collection" when the key exists; then
  // neither the tree nor the set changes. nullptr when the set refuses the
  // key (it logs that), with the node taken away again.
  TreeNode* AddItemNode(TreeNode& folder, std::shared_ptr<CPatchItem> item);

  // A finished item of the Add Items wizard: adds it under its folder
  // (a duplicate key is logged and changes nothing), re-sorts the folder's
  // parent, expands the first level when autoExpand, sets the missing-file
  // mark and selects the node. The new node, or nullptr.
  TreeNode* InsertItem(std::shared_ptr<CPatchItem> item, bool autoExpand);

  // Removes a node. An item node: its emptied ancestor folders go too, up to
  // the first that still has children; never the root. The caller removes
  // the item from the set. A folder node: every item below it leaves the
  // set (marked changed); its own ancestors stay.
  void RemoveNodeFromTree(std::string_view key);

  // Re-sorts a node's children once: folders first, in name order, then
  // items in name order or, by extension (OrderByExtension), grouped by
  // extension (a name without a dot counts as its own extension). Texts
  // compare without regard to case. Never reports a failure.
  void SortChildNodes(TreeNode* node, bool recursive);

  // After a folder's text and key changed: rewrites the keys below it and
  // moves each item to a new item with the new Path under the new key.
  void UpdateChildNodeInfo(TreeNode& folder);

  // Moves everything below folder into the folder whose name is newName
  // (both top-level names): each item key has its first-level component
  // oldName replaced by newName (the same text deeper down stays).
  // Before an item of the target key is overwritten, asks through the
  // prompt; No leaves the item where it is. Emptied subfolders disappear.
  void UpdateChildNodeInfoEx(TreeNode& folder, std::string_view oldName, std::string_view newName,
                             platform::IPrompt& prompt);

  // Gives a folder a new name: its text, its key (parent key, "\", lower-case
  // name) and everything below it; re-sorts the parent and marks the set
  // changed. False, with nothing changed, when another node has that key.
  bool RenameFolderNode(TreeNode& folder, std::string_view newName);

  // The top-level folder whose text equals name without regard to case.
  TreeNode* IsSpecialFolderPresent(std::string_view name) const;

  void ExpandFirstLevelNodes();

  void Select(TreeNode* node);
  TreeNode* Selected() const { return Find(selectedKey_); }
  // The selected node's destination path: an item's folder path, a folder's
  // own path, "{app}" for the root or no selection.
  std::string GetSelectedPath() const;

  // The image key for an item name: "SimpleCode" for a name ending in ".",
  // otherwise InsureIconExists of its extension.
  std::string ItemImageKey(std::string_view name);
  // Registers the extension's picture once and returns its key: the
  // extension, or "N_Fake" + the extension when it is all digits (a numeric
  // key would be read as a position). Keys compare without regard to case.
  std::string InsureIconExists(std::string_view extension);
  // The registered extension keys in order of registration, for the view.
  const std::vector<std::string>& ExtensionImageKeys() const { return extensionKeys_; }

 private:
  TreeNode& AddNode(TreeNode& parent, std::string key, std::string text, std::string_view image,
                    std::string_view expandedImage);
  // Takes the node out of the tree with everything below it.
  void DetachNode(TreeNode& node);
  void ChangeKey(TreeNode& node, std::string newKey);
  // No nodes but the root.
  void ResetToRoot();
  std::unique_ptr<CPatchItem> CopyItemFor(const TreeNode& itemNode) const;
  TreeNode* CreateFolderNodeUnder(std::string_view path, bool network);

  CPatchSet& set_;
  // Observer calls, each to every observer.
  template <class Call>
  void Tell(Call&& call) {
    for (IPatchTreeObserver* observer : observers_) call(*observer);
  }

  std::vector<IPatchTreeObserver*> observers_;
  bool orderByExtension_ = false;
  std::uint32_t nextSerial_ = 1;
  std::unique_ptr<TreeNode> root_;
  std::unordered_map<std::string, TreeNode*, NoCaseHash, NoCaseEqual> byKey_;
  std::string selectedKey_;
  std::vector<std::string> extensionKeys_;
  std::unordered_set<std::string, NoCaseHash, NoCaseEqual> knownExtensionKeys_;
};

}  // namespace mw
