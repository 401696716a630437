// The window's dialogs: the Add Items wizard with the items it hands over
// and the folder comparison it starts, the Edit Item flow, the patch set's
// properties, the options, and the help file.
#include <windows.h>

#include <optional>

#include "core/common/strings.h"
#include "core/common/trap.h"
#include "core/engine/edited_item_move.h"
#include "core/dialogs/item_page_rules.h"
#include "core/engine/file_comparer.h"
#include "core/engine/old_version_search.h"
#include "core/engine/search_items.h"
#include "programs/builder/app/dialog_placement_win32.h"
#include "programs/builder/dialogs/add_items_wizard.h"
#include "programs/builder/dialogs/edit_item_dialog.h"
#include "programs/builder/dialogs/options_dialog.h"
#include "programs/builder/dialogs/properties_dialog.h"
#include "programs/builder/ui/main_window.h"

namespace mw::builder {

namespace {
constexpr const char* kActions = "Settings\\Actions";

// The status line after a comparison whose filter kept files out of it:
// how many, which filter, and the first few of them.
std::string FilteredOutLine(const std::string& wildCards, std::int32_t count,
                            const std::vector<std::string>& samples) {
  std::string line = "The file name filter '" + wildCards + "' left out " +
                     std::to_string(count) + (count == 1 ? " file" : " files");
  for (std::size_t i = 0; i < samples.size(); ++i) line += (i == 0 ? ": " : ", ") + samples[i];
  if (count > static_cast<std::int32_t>(samples.size())) line += ", ...";
  return line + ".";
}

// What a finished details page showed, for the item it stands for.
ItemPageValues PageValues(const std::string& targetName, const std::string& path) {
  ItemPageValues values;
  values.targetName = targetName;
  values.path = path;
  return values;
}
}  // namespace

// What the dialogs use from the window, and the window's answers to the
// wizard's events, the comparison's events and the Options dialog's changes
// of the recent-files list. One for each command that opens a dialog.
class MainWindow::DialogHost : public IWizardEvents,
                               public ISearchItemsEvents,
                               public IRecentFilesTarget {
 public:
  explicit DialogHost(MainWindow& window) : w_(window) {
    services_.settings = w_.app_.settings;
    // Message boxes and file dialogs of a dialog belong to the dialog (it
    // stays disabled while they are open): null asks for exactly that.
    services_.prompt = nullptr;
    services_.fileDialogs = nullptr;
    services_.comparer = &comparer_;
    if (w_.app_.placement) {
      placement_.emplace(*w_.app_.placement);
      services_.placement = &*placement_;
    }
    services_.showHelp = [this](std::string_view topic) {
      HWND owner = ::GetActiveWindow();
      if (topic.empty()) {
        w_.help_.ShowContents(owner ? owner : w_.Window(), nullptr);
      } else {
        w_.help_.ShowTopic(owner ? owner : w_.Window(), topic, nullptr);
      }
    };
  }

  const DialogServices& Services() const { return services_; }
  IRecentFilesTarget* RecentFiles() { return w_.app_.recentFiles ? this : nullptr; }

  // IWizardEvents: each builds its item and puts it into the tree and the set.
  void UpdateFileFinished(std::string& oldFile, std::string& newFile, std::string& targetName,
                          std::string& path, std::int16_t& registerCode,
                          std::vector<std::string>& furtherOldFiles) override {
    ItemPageValues values = PageValues(targetName, path);
    values.oldFile = oldFile;
    values.newFile = newFile;
    values.furtherOldFiles.assign(furtherOldFiles.begin(), furtherOldFiles.end());
    Insert(NewItemFromPage(kActionUpdate, values, registerCode, 0));
  }
  void AddFileFinished(std::string& targetName, std::string& newFile, std::string& path,
                       std::int16_t& registerCode, std::int16_t& force) override {
    ItemPageValues values = PageValues(targetName, path);
    values.newFile = newFile;
    Insert(NewItemFromPage(kActionAdd, values, registerCode, force));
  }
  void RemoveFileFinished(std::string& targetName, std::string& path,
                          std::int16_t& registerCode) override {
    Insert(NewItemFromPage(kActionRemove, PageValues(targetName, path), registerCode, 0));
  }
  void SyncFoldersFinished(std::string& oldFolder, std::string& newFolder, bool& includeSubfolders,
                           std::string& path, std::string& filter,
                           std::vector<std::string>& furtherOldFolders) override {
    ProcedureTrap trap("FPatchCreator", "frmWizardAdd_SyncFoldersFinished");
    w_.ProcessPendingMessages();
    if (!w_.tree_) return;
    w_.ShowWaitCursor(true);
    if (furtherOldFolders.empty() && w_.set_->OldVersionCount() == 1) {
      CSearchItems search(*w_.tree_, comparer_, *this);
      search.OldFolder = oldFolder;
      search.NewFolder = newFolder;
      search.UseSubFolders = includeSubfolders;
      search.StartPath = path;
      search.SetWildCards(filter);
      trap.Step([&] { search.SearchItems(); });
      trap.Step([&] {
        if (search.FilteredOutCount() > 0) {
          w_.AddStatusLine(FilteredOutLine(search.WildCards(), search.FilteredOutCount(),
                                           search.FilteredOutSamples()));
        }
      });
    } else {
      // Several old versions: one comparison per version, merged.
      OldVersionSearch search;
      search.newFolder = newFolder;
      search.useSubFolders = includeSubfolders;
      search.startPath = path;
      search.wildCards = filter;
      search.oldFolders.push_back(oldFolder);
      search.oldFolders.insert(search.oldFolders.end(), furtherOldFolders.begin(),
                               furtherOldFolders.end());
      OldVersionSearchResult result;
      trap.Step([&] { result = SearchOldVersions(*w_.tree_, comparer_, *this, search); });
      trap.Step([&] {
        if (result.filteredOutCount > 0) {
          w_.AddStatusLine(
              FilteredOutLine(filter, result.filteredOutCount, result.filteredOutSamples));
        }
      });
      trap.Step([&] {
        if (w_.detailView_) w_.detailView_->UpdatePatchSetProperties();
      });
    }
    // A comparison that fails before its end still gives the pointer back.
    w_.ShowWaitCursor(false);
    w_.SimulateNodeClick(true);
  }

  // ISearchItemsEvents
  void AddStatusLine(const std::string& text) override { w_.AddStatusLine(text); }
  void AddStatusText(const std::string& text) override { w_.AddStatusText(text); }
  void StatusClear() override { w_.StatusClear(); }
  void StatusChanged(const std::string& text) override {
    w_.ProcessPendingMessages();
    w_.SetStatusBarText(std::string(TrimBlanks(text)));
  }
  void FinishedChecking(bool& itemsAdded, bool& identicalSkipped) override {
    ProcedureTrap trap("FPatchCreator", "oSearchItems_FinishedChecking");
    w_.ShowWaitCursor(false);
    w_.SetStatusBarText("");
    trap.Step([&] {
      if (w_.app_.settings->GetBoolean(kActions, "AutoExpand", true)) w_.tree_->ExpandFirstLevelNodes();
    });
    trap.Step([&] { ShowFinishedCheckingWarning(itemsAdded, identicalSkipped, *w_.app_.prompt); });
  }

  // IRecentFilesTarget, over the window's recent-files list and menu.
  int Count() const override { return w_.app_.recentFiles->Count(); }
  void RemoveLastEntry() override {
    CMruList& list = *w_.app_.recentFiles;
    if (list.Count() > 0) list.RemoveEntry(list.Caption(list.Count()));
  }
  void SetMaxCount(int count) override { w_.app_.recentFiles->SetMaxCount(count); }
  void RefreshMenu() override { w_.UpdateMRUMenu(); }

 private:
  // A finished item of the wizard: into the tree and the set under its
  // folder, re-sorted, selected, and shown afresh in the detail view.
  void Insert(std::shared_ptr<CPatchItem> item) {
    ProcedureTrap trap("FPatchCreator", "frmWizardAdd_ItemFinished");
    w_.ProcessPendingMessages();
    trap.Step([&] {
      if (!w_.tree_) return;
      const bool autoExpand = w_.app_.settings->GetBoolean(kActions, "AutoExpand", true);
      w_.tree_->InsertItem(std::move(item), autoExpand);
    });
    w_.SimulateNodeClick(true);
  }

  MainWindow& w_;
  StreamingFileComparer comparer_;
  std::optional<DialogPlacement> placement_;
  DialogServices services_;
};

void MainWindow::AddItemsCommand() {
  if (!set_ || !tree_) return;
  ProcedureTrap trap("FPatchCreator", "AddItems");
  DialogHost host(*this);
  trap.Step([&] {
    RunAddItemsWizard(Window(), *set_, tree_->GetSelectedPath(), host, host.Services());
  });
  UpdateCommandStates();
}

void MainWindow::EditSelection() {
  if (!set_ || !tree_) return;
  ProcedureTrap trap("FPatchCreator", "EditSelection");
  TreeNode* node = tree_->Selected();
  if (!node) return;
  if (node->key == kRootKey) {
    tree_->SetExpanded(*node, true);
    ToolClick("ID_PatcherOptions");
    return;
  }
  if (!node->IsItem()) return;
  const std::string oldKey = node->key;
  const std::shared_ptr<CPatchItem> item = set_->Items.Item(oldKey);
  if (!item) return;
  const CPatchItem original = *item;
  const std::int16_t action = item->PatchAction;

  DialogHost host(*this);
  bool confirmed = false;
  trap.Step([&] { confirmed = RunEditItemDialog(Window(), *set_, item.get(), host.Services()); });
  if (!confirmed) {
    ProcessPendingMessages();
    return;
  }
  set_->SetIsDirty(true);
  // Moved or renamed: a new node under the new key (or back where it was).
  TreeNode* shown = PlaceEditedItem(*tree_, oldKey, original).node;
  trap.Step([&] {
    if (detailView_) detailView_->UpdatePatchItemProperties(action);
  });
  trap.Step([&] {
    if (shown) {
      if (auto now = set_->Items.Item(shown->key)) tree_->SetMissingMark(*shown, ItemSourceMissing(*now));
    }
  });
  SimulateNodeClick(true);
  ProcessPendingMessages();
  UpdateCommandStates();
}

void MainWindow::PatcherOptionsCommand() {
  if (!set_) return;
  ProcedureTrap trap("FPatchCreator", "PatcherOptions");
  DialogHost host(*this);
  int result = 0;
  trap.Step([&] { result = RunPropertiesDialog(Window(), *set_, host.Services()); });
  if (result != 1) return;
  set_->SetIsDirty(true);
  trap.Step([&] {
    if (detailView_) detailView_->UpdatePatchSetProperties();
  });
  SetStatusBarText("Patch set properties updated.");
  UpdateCommandStates();
}

void MainWindow::ConfigureCommand() {
  ProcedureTrap trap("FPatchCreator", "Configure");
  DialogHost host(*this);
  trap.Step([&] { RunOptionsDialog(Window(), host.RecentFiles(), host.Services()); });
  UpdateCommandStates();
}

void MainWindow::ShowHelpFile(bool index) {
  // A missing file is said (HelpViewer); every other failure of the help
  // system is ignored.
  try {
    if (index) {
      help_.ShowIndex(Window(), app_.prompt);
    } else {
      help_.ShowContents(Window(), app_.prompt);
    }
  } catch (...) {
  }
}

}  // namespace mw::builder
