// The command table's handler (SSActiveToolBars1_ToolClick), the command
// states that the 250 ms timer keeps current, and the commands that drive
// the build engine: build, test, run and stop.
#include <windows.h>

#include <shellapi.h>

#include "core/app/command_table.h"
#include "core/common/strings.h"
#include "core/common/trap.h"
#include "platform/cache_files.h"
#include "platform/file_system.h"
#include "programs/builder/app/about_dialog.h"
#include "programs/builder/ui/main_window.h"
#include "programs/builder/ui/main_window_ids.h"
#include "programs/win/text.h"

namespace mw::builder {

namespace {
// The page that ID_QuiverlyOntheWeb hands to the shell's "open" verb.
constexpr const char* kWebPage = "https://www.quiverly.example/mendwell/";

// The engine of one operation, known to Stop Build while it runs.
class EngineScope {
 public:
  // Holds the window's engine_ slot by reference: it points the slot at this operation's engine
  // and clears it on destruction, so Stop Build only ever sees an engine that is still in scope.
  EngineScope(CPatchEngine*& slot, CPatchEngine& engine) : slot_(slot) { slot_ = &engine; }
  ~EngineScope() { slot_ = nullptr; }
  EngineScope(const EngineScope&) = delete;
  EngineScope& operator=(const EngineScope&) = delete;

 private:
  CPatchEngine*& slot_;
};

// A busy flag set for the life of one operation, cleared whatever happens.
class BusyFlag {
 public:
  // The destructor also runs when the operation's step throws, so busy_ never stays set after the
  // operation has ended.
  explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyFlag() { flag_ = false; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  bool& flag_;
};
// The visible test's colours on the tree: red (with bold) marks an item
// whose files are missing, the window text colour clears the mark.
class TreeHighlighter : public IPatchTreeHighlighter {
 public:
  explicit TreeHighlighter(CPatchTree& tree) : tree_(tree) {}
  // Only kRedColour counts as a mark; any other colour clears it, and the optional bold argument
  // is ignored. The result is false when the key names no node in the tree.
  bool SetItemAppearance(const std::string& itemKey, std::uint32_t colour,
                         std::optional<bool>) override {
    TreeNode* node = tree_.Find(itemKey);
    if (!node) return false;
    tree_.SetMissingMark(*node, colour == kRedColour);
    return true;
  }

 private:
  CPatchTree& tree_;
};
}  // namespace

// Entries in the recent-files category carry a file path as their id; every other click is routed
// by its tool identifier.
void MainWindow::OnToolClick(const builder::ToolClick& click) {
  if (click.category == app::kRecentFilesCategory) {
    OpenRecentFile(click.id);
  } else {
    ToolClick(click.id);
  }
}

void MainWindow::ToolClick(const std::string& id) {
  // menuUpdate_ is true only while UpdateCommandStates applies states to the command bar, so
  // clicks raised by that update are dropped.
  if (menuUpdate_) return;
  ProcedureTrap trap("FPatchCreator", "SSActiveToolBars1_ToolClick");
  bool clearStatus = false;
  trap.Step([&] {
    if (id == "ID_NewPatchSet") {
      // When the document creates a new set, this re-enters ToolClick at once so the user goes
      // straight on to adding items.
      if (document_ && document_->NewPatchSetCommand()) ToolClick("ID_AddItems");
    } else if (id == "ID_OpenPatchSet") {
      OpenPatchSet();
      if (detailView_) detailView_->UpdatePatchSetProperties();
      SimulateNodeClick(true);
    } else if (id == "ID_SavePatchSet" || id == "ID_SavePatchSetAs...") {
      // SavePatchSetEx takes the flag by reference and may change it; the changed value is not
      // used here.
      bool saveAs = id != "ID_SavePatchSet";
      SavePatchSetEx(saveAs);
    } else if (id == "ID_Exit") {
      ::PostMessageW(Window(), WM_CLOSE, 0, 0);
    } else if (id == "ID_Rename") {
      if (treeView_) treeView_->BeginRename();
      clearStatus = true;
    } else if (id == "ID_Delete") {
      DeleteSelection();
    } else if (id == "ID_TbrStandard" || id == "ID_TbrEdit" || id == "ID_TbrBuild") {
      // Strips the six characters "ID_Tbr": "ID_TbrEdit" becomes "Edit", the same name that
      // Snapshot queries.
      const std::string name = id.substr(6);
      commandBar_.ShowToolbar(name, !commandBar_.IsToolbarVisible(name));
      // The toolbars' height changes with their visibility, so the panes are laid out again.
      LayOut();
    } else if (id == "ID_CustomizeToolbars") {
      commandBar_.Customize("Standard");
      LayOut();
    } else if (id == "ID_StatusBar") {
      ShowStatusBar(!StatusBarVisible());
    } else if (id == "ID_ExpandAll" || id == "ID_CollapseAll") {
      ExpandOrCollapseAll(id == "ID_ExpandAll");
      clearStatus = true;
    } else if (id == "ID_SortbyName" || id == "ID_SortbyType") {
      const bool byType = id == "ID_SortbyType";
      // Resorts only when the order actually changes: with the tree sorted by name, ID_SortbyType
      // calls Resort(true).
      if (OrderByExtension() != byType) Resort(byType);
      clearStatus = true;
    } else if (id == "ID_TestFilesAvailability") {
      TestFilesAvailability();
    } else if (id == "ID_BuildPatcher") {
      BuildPatcherCommand();
    } else if (id == "ID_StopBuild") {
      // This only raises the running engine's flag; engine_ is set only inside an EngineScope, so
      // with no operation running the click does nothing.
      if (engine_) engine_->m_bStopBuild = true;
    } else if (id == "ID_OpenOutputFolder") {
      OpenOutputFolder();
    } else if (id == "ID_RunPatcher") {
      RunPatcherCommand();
    } else if (id == "ID_QuiverlyOntheWeb") {
      ::ShellExecuteW(Window(), L"open", win::Widen(kWebPage).c_str(), nullptr, nullptr,
                      SW_SHOWNORMAL);
      clearStatus = true;
    } else if (id == "ID_AboutQvPatchCreator") {
      ShowAbout();
      clearStatus = true;
    } else if (id == "ID_PatcherOptions") {
      PatcherOptionsCommand();
    } else if (id == "ID_AddItems") {
      AddItemsCommand();
      clearStatus = true;
    } else if (id == "ID_EditItem") {
      EditSelection();
      clearStatus = true;
    } else if (id == "ID_Configure") {
      SetStatusBarText("");
      ConfigureCommand();
      clearStatus = true;
    } else if (id == "ID_Contents" || id == "ID_Index") {
      ShowHelpFile(id == "ID_Index");
      clearStatus = true;
    }
  });
  // The status bar is cleared after the step has run, whether or not that step failed.
  if (clearStatus) SetStatusBarText("");
}

app::CommandContext MainWindow::Snapshot() const {
  app::CommandContext context;
  // The root key is checked before the folder test, so the root always reports kRoot. With no tree
  // or no selection, the context keeps its default selection.
  if (const TreeNode* node = tree_ ? tree_->Selected() : nullptr) {
    if (node->key == kRootKey) {
      context.selection = app::SelectedNode::kRoot;
    } else if (node->IsFolder()) {
      context.selection = app::SelectedNode::kFolder;
    } else if (node->IsItem()) {
      context.selection = app::SelectedNode::kItem;
    }
  }
  context.setOpen = set_ != nullptr;
  // set_ reads the document afresh each time, so these fields follow a set that the document has
  // replaced.
  context.setChanged = set_ && set_->IsDirty();
  context.hasOutputFile = set_ && !set_->OutputFile.empty();
  context.building = busy_.building;
  context.testing = busy_.testing;
  context.loading = busy_.loading;
  context.stopAllowed = stopAllowed_;
  context.dialogsAvailable = true;
  context.statusBarVisible = StatusBarVisible();
  context.standardToolbarVisible = commandBar_.IsToolbarVisible("Standard");
  context.editToolbarVisible = commandBar_.IsToolbarVisible("Edit");
  context.buildToolbarVisible = commandBar_.IsToolbarVisible("Build");
  // app_.recentFiles may be null, which counts as no recent files.
  context.hasRecentFiles = app_.recentFiles && app_.recentFiles->Count() > 0;
  context.orderByExtension = OrderByExtension();
  return context;
}

void MainWindow::UpdateCommandStates() {
  if (!commandStates_) return;
  // Raised before Apply so that any click events that applying the states raises are ignored by
  // ToolClick.
  menuUpdate_ = true;
  commandBar_.Apply(commandStates_->Update(Snapshot()));
  if (treeView_ && treeView_->Window()) {
    ::EnableWindow(treeView_->Window(), commandStates_->TreeEnabled() && !busy_.Any());
  }
  menuUpdate_ = false;
}

const app::CommandStates& MainWindow::CommandStatesShown() const {
  // The empty states returned before Load has created the keeper.
  static const app::CommandStates kNone;
  return commandStates_ ? commandStates_->Shown() : kNone;
}

LRESULT MainWindow::CommandStateAnswer(WPARAM number) const {
  const app::CommandInfo* command = app::FindCommandByNumber(static_cast<int>(number));
  if (!command || !commandStates_) return -1;
  const app::CommandState& state = commandStates_->Shown().Get(command->id);
  // Packs the bits: a command that is enabled and visible but unchecked gives 1|4 = 5. An unknown
  // number, or no keeper yet, gives -1.
  return (state.enabled ? 1 : 0) | (state.checked ? 2 : 0) | (state.visible ? 4 : 0);
}

bool MainWindow::BuildPatcherCommand() {
  if (!set_) return false;
  ProcedureTrap trap("FPatchCreator", "BuildPatcher");
  bool built = false;
  {
    // The building flag is set before the first state update, so that update already shows the
    // build as running; it is cleared when this block ends, before the final update.
    BusyFlag busy(busy_.building);
    UpdateCommandStates();
    StatusClear();
    trap.Step([&] {
      // Auto-save defaults to off; its failure does not stop the build that follows.
      if (app_.settings->GetBoolean("Settings\\Actions", "AutoSave", false)) {
        bool saveAs = false;
        SavePatchSetEx(saveAs);  // a set left unsaved is still built
      }
    });
    trap.Step([&] {
      // The engine lives only inside this step, and EngineScope publishes it to Stop Build for
      // exactly that span.
      CPatchEngine engine(*set_, *this, *app_.prompt, *app_.settings);
      EngineScope scope(engine_, engine);
      // The build stays on this thread; a cached difference just needs no compiler run.
      std::optional<DifferenceCache> cache;
      // The build cache defaults to on. The optional keeps the cache alive until the step ends, so
      // the pointer handed to the engine stays valid for the whole build.
      if (app_.settings->GetBoolean("Settings\\Actions", kUseBuildCacheSetting, true)) {
        engine.SetDifferenceCache(&cache.emplace(platform::UserCacheFolder()));
      }
      std::string outputFile = set_->OutputFile;
      built = engine.BuildPatcher(outputFile);
    });
  }
  // Once the build has ended, Stop Build is disallowed again before the commands are refreshed.
  stopAllowed_ = false;
  UpdateCommandStates();
  return built;
}

void MainWindow::TestFilesAvailability() {
  if (!set_) return;
  ProcedureTrap trap("FPatchCreator", "TestFilesAvailability");
  {
    BusyFlag busy(busy_.testing);
    UpdateCommandStates();
    StatusClear();
    trap.Step([&] {
      CPatchEngine engine(*set_, *this, *app_.prompt, *app_.settings);
      EngineScope scope(engine_, engine);
      std::optional<TreeHighlighter> highlighter;
      // The highlighter exists only when there is a tree; the optional keeps it alive for as long
      // as the engine's test runs.
      if (tree_) engine.SetPatchTree(&highlighter.emplace(*tree_));
      engine.TestFilesAvailability(false);
    });
  }
  SetStatusBarText("Files availability test finished.");
  UpdateCommandStates();
}

void MainWindow::RunPatcherCommand() {
  if (!set_) return;
  ProcedureTrap trap("FPatchCreator", "RunPatcher");
  StatusClear();
  trap.Step([&] {
    CPatchEngine engine(*set_, *this, *app_.prompt, *app_.settings);
    EngineScope scope(engine_, engine);
    engine.RunPatcher();
  });
  // After the patcher has run, the status bar is cleared and the whole window, children included,
  // is repainted at once.
  SetStatusBarText("");
  ::RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void MainWindow::OpenOutputFolder() {
  if (!set_) return;
  const std::string& output = set_->OutputFile;
  // The folder keeps its trailing backslash: "C:\out\setup.exe" has its last backslash at index 6,
  // giving "C:\out\". A path with no backslash opens nothing.
  const std::size_t slash = output.find_last_of('\\');
  if (slash == std::string::npos) return;
  const std::string folder(TrimBlanks(std::string_view(output).substr(0, slash + 1)));
  if (folder.empty()) return;
  // Failures are ignored: the shell says nothing useful about a missing folder.
  ::ShellExecuteW(Window(), L"explore", win::Widen(folder).c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

void MainWindow::ExpandOrCollapseAll(bool expand) {
  // Nothing happens when there is no view, no tree, or the tree has no root.
  if (!treeView_ || !tree_ || !tree_->Root()) return;
  if (expand) {
    treeView_->ExpandAll();
  } else {
    treeView_->CollapseAll();
  }
}

// The tree re-sorts itself and its view follows; the selection stays in view.
void MainWindow::Resort(bool byExtension) {
  if (!tree_) {
    // With no tree, the order is kept in the context, where OrderByExtension reads it and the next
    // tree takes it from.
    app_.orderByExtension = byExtension;
    return;
  }
  tree_->SetOrderByExtension(byExtension);
  // Selecting the node again keeps the selection in view after the nodes have moved.
  if (treeView_) treeView_->SelectNode(tree_->Selected());
}

bool MainWindow::OrderByExtension() const {
  return tree_ ? tree_->OrderByExtension() : app_.orderByExtension;
}

void MainWindow::DeleteSelection() {
  if (!treeView_) return;
  const DeleteResult result = treeView_->DeleteSelection();
  // An empty text leaves the status bar as it was.
  if (!result.statusText.empty()) SetStatusBarText(result.statusText);
}

void MainWindow::ShowAbout() {
  AboutDialog about;
  about.ShowModal(Window());
}

void MainWindow::SimulateNodeClick(bool force) {
  // The detail view gets the current selection, or null when there is no tree; force is passed on
  // unchanged.
  if (detailView_) detailView_->OnShowStyle(tree_ ? tree_->Selected() : nullptr, force);
}

}  // namespace mw::builder
