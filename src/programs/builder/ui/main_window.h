// FPatchCreator: the builder's main window. It owns the one open patch set
// and its patch tree, shows them in the tree view and the detail view, and
// turns the commands of its menus, toolbars, keys and links into operations
// on them. It answers the build engine's events with its status pane, status
// bar and progress bar.
//
// The window is split by concern:
//   main_window.cpp            creation, loading, activation, the message switch
//   main_window_layout.cpp     splitters, panels, status bar, layout on resize
//   main_window_commands.cpp   the command table's handler, build, test, run
//   main_window_documents.cpp  new, open, load and save of patch sets
//   main_window_tree.cpp       the tree view's and the detail view's requests
//   main_window_status.cpp     status pane, status bar, progress, engine events
//   main_window_close.cpp      the close request and the closing steps
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/command_line_options.h"
#include "core/app/command_states.h"
#include "core/app/document_flows.h"
#include "core/app/form_restore.h"
#include "core/app/mru_list.h"
#include "core/app/main_window_rules.h"
#include "core/common/app_settings.h"
#include "core/engine/patch_engine.h"
#include "core/engine/patch_tree.h"
#include "core/model/patch_set.h"
#include "platform/file_dialogs.h"
#include "platform/prompt.h"
#include "programs/builder/app/help_viewer.h"
#include "programs/builder/ui/command_bar.h"
#include "programs/builder/ui/detail_view.h"
#include "programs/builder/ui/patch_tree_view.h"
#include "programs/builder/ui/status_pane.h"
#include "programs/controls/qv_controls.h"
#include "programs/win/form_restore_win32.h"
#include "programs/win/window_base.h"

namespace mw::builder {

class SplashWindow;
class ControlLibrary;

// The application-wide objects that Main creates before the window and that
// outlive it.
struct AppContext {
  CommandLineOptions options;
  CAppSettings* settings = nullptr;
  // Message boxes: real ones, or safe answers in an unattended run.
  platform::IPrompt* prompt = nullptr;
  // The splash window; nullptr when started minimised or once released.
  std::unique_ptr<SplashWindow>* splash = nullptr;
  ControlLibrary* controls = nullptr;
  // The recent-files list, loaded from the settings; nullptr for none.
  CMruList* recentFiles = nullptr;
  // Where the main window keeps its placement; nullptr: it opens where the
  // system puts it.
  CFormRestore* placement = nullptr;
  // The open and save dialogs; nullptr: the system's, owned by the window.
  platform::IFileDialogs* fileDialogs = nullptr;
  // The tree's sort order (setting "OrderByExtension") while no patch tree
  // holds it: the stored one at start, then the last tree's.
  bool orderByExtension = false;
};

// A registered message the window answers with a command's state, so that
// programs that drive the builder (its GUI tests) can read it: wParam is the
// command's number; the result has bit 0 set when the command is enabled,
// bit 1 when it is checked, bit 2 when it is visible; -1 for no such command.
inline constexpr wchar_t kCommandStateMessage[] = L"MwBuilder.CommandState";

// The open patch set as the window's code reads it: always the document's,
// so that nothing can keep a set the document has replaced.
class OpenSet {
 public:
  explicit OpenSet(const std::unique_ptr<PatchDocument>& document) : document_(document) {}
  CPatchSet* get() const { return document_ ? document_->PatchSet() : nullptr; }
  CPatchSet* operator->() const { return get(); }
  CPatchSet& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  const std::unique_ptr<PatchDocument>& document_;
};

class MainWindow : public win::WindowBase,
                   public IPatchEngineEvents,
                   public controls::IControlSite,
                   public IPatchTreeViewOwner,
                   public IDetailViewOwner {
 public:
  explicit MainWindow(AppContext& app);
  ~MainWindow() override;

  // Creates the window and carries out its loading steps; false when the
  // window could not be created.
  bool Create();
  // Shows it (minimised when the command line asked) and paints it.
  void Show();

  // The command table's handler: acts on a tool's identifier ("ID_...").
  void ToolClick(const std::string& id);

  // Lets the menus' keys become commands: true when the message was one
  // (the loop must not dispatch it then).

  // What the program returns when it ends: 0 unless an unattended build
  // (/build /quit) failed or could not open its set.
  int ExitCode() const { return exitCode_; }

  // For the in-process tests.
  CPatchSet* PatchSet() const { return set_.get(); }
  StatusPane& Status() { return status_; }
  std::string StatusBarText() const;
  const BusyState& Busy() const { return busy_; }
  HWND StatusBar() const { return statusBar_; }
  HWND ProgressBar() const { return progress_; }
  PatchTreeView* TreeView() const { return treeView_.get(); }
  DetailView* Details() const { return detailView_.get(); }
  const app::CommandStates& CommandStatesShown() const;
  // Pixels the toolbars take at the top of the client area.
  int ToolbarHeight() const;

  // IPatchEngineEvents
  void StatusText(const std::string& text) override;
  void AddStatusLine(const std::string& text) override;
  void AddStatusText(const std::string& text) override;
  void Progress(std::int16_t& percent) override;
  void ProgressOn() override;
  void ProgressOff() override;
  void ProcessIsStarting() override {}
  void ProcessEnded() override {}
  void Done() override { status_.Done(); }
  void ProcessPendingMessages() override;
  void EnableStopBuild(bool enabled) override;
  void ShowWaitCursor(bool waiting) override;

  // IControlSite
  std::string TagOf(controls::IControl& control, HWND child) override;
  void Resize(controls::IControl& control) override;
  controls::FontSpec AmbientFont() override { return {"Tahoma", 8.25}; }

  // IPatchTreeViewOwner
  void TreeNodeClicked(const TreeNode& node) override;
  void TreeNodeCollapsed(const TreeNode& node) override;
  void TreeRequested(TreeRequest request) override;
  void TreePopupRequested(TreePopup popup, const TreeNode* node, POINT screen) override;
  void TreeFilesDropped(const std::vector<std::string>& paths) override;
  void TreeFolderRenamed(const TreeNode& selected) override;

  // IDetailViewOwner
  void AddItemInFolderReq() override;
  void DeleteFolderReq() override;
  void EditItemReq() override;
  void DeleteItemReq() override;
  void BuildPatcher() override;
  void EditPatchSetProperties() override;
  void SavePatchSet() override;
  void OLEDragDrop(const std::vector<std::string>& paths) override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // main_window.cpp
  void Load();
  void OnActivate();
  void RememberFocus();
  void RestoreFocus();
  void OnFirstActivation();
  void OnStartupTimer();
  void CloseSplash();
  void HideSplashIfVisible();
  void SetSplashLabel(const std::string& text);

  // main_window_tree.cpp: the window follows the tree's notices. A new
  // selection posts one kTreeNoticeMessage; a change of the selected node
  // (its name, its expansion) posts one that refills the detail view.
  class TreeFollower final : public IPatchTreeObserver {
   public:
    explicit TreeFollower(MainWindow& window) : window_(window) {}
    void TreeReset(const TreeNode&) override {}
    void NodeAdded(const TreeNode&) override {}
    void NodeRemoving(const TreeNode&) override {}
    void NodeChanged(const TreeNode& node) override;
    void ChildrenReordered(const TreeNode&) override {}
    void SelectionChanged(const TreeNode*) override { Post(false); }
    // The notice arrived: whether the detail view is to be refilled.
    bool Take();

   private:
    void Post(bool refill);
    MainWindow& window_;
    bool posted_ = false;
    bool refill_ = false;
  };
  void OnTreeNotice();

  // main_window_layout.cpp
  bool CreateChildren();
  void LayOut();
  void ApplySplitterPositions();
  void ShowStatusBar(bool show);
  bool StatusBarVisible() const;

  // main_window_commands.cpp
  void OnToolClick(const builder::ToolClick& click);
  void UpdateCommandStates();
  app::CommandContext Snapshot() const;
  LRESULT CommandStateAnswer(WPARAM number) const;
  bool BuildPatcherCommand();
  void TestFilesAvailability();
  void RunPatcherCommand();
  void OpenOutputFolder();
  void ExpandOrCollapseAll(bool expand);
  void Resort(bool byExtension);
  // The open tree's sort order (the context's while there is no tree).
  bool OrderByExtension() const;
  void DeleteSelection();
  void ShowAbout();
  void SimulateNodeClick(bool force);

  // main_window_documents.cpp: the window's side of PatchDocument's flows.
  class DocumentView;
  struct Documents;
  void CreateDocument();
  bool CreateNewPatchSet();
  void OpenPatchSet();
  void LoadPatchSet(const std::string& path, bool dontAsk, bool fromRegistry);
  bool SavePatchSetEx(bool& saveAs);
  // Rebuilds the tree model over the set and hands it to the views.
  void AttachSet(CPatchSet* set);
  void AttachViews();
  void UpdateMRUMenu();
  void OpenRecentFile(const std::string& path);
  void RestorePlacement();
  void SavePlacement();

  // main_window_status.cpp
  void StatusClear() { status_.Clear(); }
  void SetStatusBarText(const std::string& text);
  void ShowProgressInStatusBar(bool show);
  void UpdateMainDlgCaption(const std::string& fileName);

  // main_window_dialogs.cpp
  class DialogHost;  // the wizard's, the comparison's and the Options dialog's partner
  void AddItemsCommand();
  void EditSelection();
  void PatcherOptionsCommand();
  void ConfigureCommand();
  // ID_Contents, ID_Index.
  void ShowHelpFile(bool index);

  // main_window_close.cpp
  bool OnCloseRequest();
  bool CloseSteps();
  void ReleaseEverything();

  AppContext& app_;
  std::unique_ptr<Documents> documents_;
  std::unique_ptr<PatchDocument> document_;
  OpenSet set_{document_};
  std::unique_ptr<CPatchTree> tree_;
  TreeFollower treeFollower_{*this};
  BusyState busy_;
  CPatchEngine* engine_ = nullptr;  // only while an engine operation runs
  bool stopAllowed_ = false;
  std::unique_ptr<app::CommandStateKeeper> commandStates_;
  bool menuUpdate_ = false;
  bool firstActivationDone_ = false;
  HWND focusBeforeDeactivation_ = nullptr;
  bool progressPlaced_ = false;
  bool loaded_ = false;
  bool quitting_ = false;
  // The set named on the command line could not be opened.
  bool commandLineSetMissing_ = false;
  int exitCode_ = 0;
  UINT commandStateMessage_ = 0;
  HCURSOR savedCursor_ = nullptr;
  int firstShowCommand_ = SW_SHOW;
  win::FormSizeConstraint sizeConstraint_;

  // Children.
  CommandBar commandBar_;
  controls::ISplitter* outerSplitter_ = nullptr;  // Splitter2: upper panes over the status pane
  controls::ISplitter* innerSplitter_ = nullptr;  // Splitter1: tree beside details
  controls::IPanel* treePanel_ = nullptr;         // DBPanel1
  controls::IPanel* detailPanel_ = nullptr;       // DBPanel2
  controls::IPanel* statusPanel_ = nullptr;       // ctlPanel1
  std::unique_ptr<PatchTreeView> treeView_;
  std::unique_ptr<DetailView> detailView_;
  StatusPane status_;
  HWND statusBar_ = nullptr;
  HWND progress_ = nullptr;
  int progressMax_ = 100;
  HelpViewer help_;
};

}  // namespace mw::builder
