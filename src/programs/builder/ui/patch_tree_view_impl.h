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
#include "programs/win/subclass_base.h"
#include "programs/win/window_base.h"

namespace mw::builder {

// The view's own messages: the selection is read back from the control once
// a removal has settled; a rename is applied after the edit box has gone.
inline constexpr UINT kSyncSelection = WM_APP + 1;
inline constexpr UINT kApplyRename = WM_APP + 2;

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
  LRESULT CallTree(UINT message, WPARAM wParam, LPARAM lParam) {
    return treeHook_.CallOriginal(message, wParam, lParam);
  }
  LRESULT OnTreeMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

  // The tree control's keys and mouse, in front of the control's own procedure.
  class TreeHook final : public win::SubclassBase {
   public:
    explicit TreeHook(Impl& view)
        : SubclassBase("FPatchCreator", "TreeView1_WindowProc"), view_(view) {}
    using SubclassBase::CallOriginal;

   protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
      return view_.OnTreeMessage(message, wParam, lParam, handled);
    }
    void OnDetached() override { view_.tree_ = nullptr; }

   private:
    Impl& view_;
  };

  IPatchTreeViewOwner& owner_;
  platform::IPrompt& prompt_;
  CPatchTree* model_ = nullptr;
  HWND tree_ = nullptr;
  TreeHook treeHook_{*this};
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
