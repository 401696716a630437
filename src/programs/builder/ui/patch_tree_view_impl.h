// The inside of PatchTreeView: the view's window (holding the tree control)
// and the mirror of the model. Private to patch_tree_view*.cpp.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "programs/builder/ui/node_images.h"
#include "programs/builder/ui/patch_tree_view.h"
#include "programs/win/window_base.h"

namespace mw::builder {

// Counts the view's own changes of the control for one scope.
class Mirroring {
 public:
  explicit Mirroring(int& depth) : depth_(depth) { ++depth_; }
  ~Mirroring() { --depth_; }
  Mirroring(const Mirroring&) = delete;
  Mirroring& operator=(const Mirroring&) = delete;

 private:
  int& depth_;
};

class PatchTreeView::Impl final : public win::WindowBase, public IPatchTreeObserver {
 public:
  Impl(IPatchTreeViewOwner& owner, platform::IPrompt& prompt);
  ~Impl() override;

  bool CreateIn(HWND parent, const RECT& bounds, int id);
  HWND Tree() const { return tree_; }
  void Attach(CPatchTree* model);
  CPatchTree* Model() const { return model_; }

  bool BeginRename();
  const std::string& RenameKey() const { return renameKey_; }
  DeleteResult DeleteSelection();
  void ExpandAll();
  void CollapseAll();
  void Resort(bool byExtension);
  void SelectNode(const TreeNode* node);
  HTREEITEM ItemOf(const TreeNode& node) const;

  // IPatchTreeObserver
  void TreeReset(const TreeNode& root) override;
  void NodeAdded(const TreeNode& node) override;
  void NodeRemoving(const TreeNode& node) override;
  void NodeChanged(const TreeNode& node) override;
  void ChildrenReordered(const TreeNode& parent) override;
  void SelectionChanged(const TreeNode* node) override;
  void UpdateBegin() override;
  void UpdateEnd() override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Entry {
    HTREEITEM item = nullptr;
    const TreeNode* node = nullptr;
  };

  // patch_tree_view.cpp: the mirror.
  void Rebuild();
  void AddSubtree(const TreeNode& node);
  // The text, pictures and states of node as the control shows them (text
  // holds the characters the result points to).
  TVITEMW LookOf(const TreeNode& node, bool open, std::wstring& text);
  void ApplyNode(const TreeNode& node);
  void ApplyExpanded(const TreeNode& node);
  const TreeNode* NodeOfItem(HTREEITEM item) const;
  TreeNode* MutableNode(const TreeNode* node) const;
  void MakeVisible(const TreeNode& node);

  // patch_tree_view_input.cpp: notifications, keys, mouse, rename, drops.
  LRESULT OnNotify(NMHDR& header);
  LRESULT OnCustomDraw(NMTVCUSTOMDRAW& draw);
  void OnSelectionChanged(NMTREEVIEWW& change);
  void OnExpanded(NMTREEVIEWW& change);
  bool OnEndLabelEdit(NMTVDISPINFOW& info);
  void ApplyPendingRename();
  void RestartRename();
  void SyncSelectionFromControl();
  const TreeNode* NodeAt(POINT client) const;
  void OpenPopup(const TreeNode* node, POINT screen);
  void PopupAtSelection();
  void FilesDropped(HDROP drop);
  void HookTree();
  void UnhookTree();
  LRESULT CallTree(UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK TreeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnTreeMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

  IPatchTreeViewOwner& owner_;
  platform::IPrompt& prompt_;
  CPatchTree* model_ = nullptr;
  HWND tree_ = nullptr;
  WNDPROC treeProcedure_ = nullptr;  // the control's own, while hooked
  NodeImages images_;
  std::unordered_map<std::uint32_t, Entry> bySerial_;
  int updateDepth_ = 0;
  // Set while the view changes the control itself: the control's
  // notifications then describe the model's change, not the user's.
  int mirroring_ = 0;
  bool editAllowed_ = false;
  std::string renameKey_;
  std::wstring pendingName_;
  std::string pendingKey_;  // the rename key when the edit ended
  bool renamePending_ = false;
  std::uint32_t clickedSerial_ = 0;
};

}  // namespace mw::builder
