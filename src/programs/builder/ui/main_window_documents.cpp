// The window's side of the document flows: PatchDocument asks its questions
// and decides, the window shows what it is told (the tree, the caption, the
// status bar, the recent-files menu), and keeps its own placement.
#include "core/common/strings.h"
#include "core/common/trap.h"
#include "platform/file_system.h"
#include "platform/win32/file_dialogs_win32.h"
#include "programs/builder/ui/main_window.h"

namespace mw::builder {

namespace {
constexpr const char* kFormName = "FPatchCreator";
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 526;

// Message boxes without a title of their own show the application's title.
class TitledPrompt : public platform::IPrompt {
 public:
  explicit TitledPrompt(platform::IPrompt& inner) : inner_(inner) {}
  platform::PromptAnswer Ask(const platform::PromptRequest& request) override {
    if (!request.title.empty()) return inner_.Ask(request);
    platform::PromptRequest titled = request;
    titled.title = kApplicationTitle;
    return inner_.Ask(titled);
  }

 private:
  platform::IPrompt& inner_;
};
}  // namespace

class MainWindow::DocumentView : public IDocumentView {
 public:
  explicit DocumentView(MainWindow& window) : window_(window) {}

  void ClearStatus() override { window_.StatusClear(); }
  void SetStatusBarText(const std::string& text) override { window_.SetStatusBarText(text); }
  void SetSplashLabel(const std::string& text) override { window_.SetSplashLabel(text); }
  void HideSplash() override { window_.HideSplashIfVisible(); }
  void SetLoading(bool loading) override {
    window_.busy_.loading = loading;
    window_.UpdateCommandStates();
  }
  void ReleaseSet() override { window_.AttachSet(nullptr); }

  void ShowNewPatchSet(CPatchSet& set) override {
    window_.AttachSet(&set);
    window_.tree_->PrepareNewSet();
    window_.AttachViews();
    window_.UpdateMainDlgCaption(set.FileName());
    if (window_.treeView_) window_.treeView_->SelectNode(window_.tree_->Root());
    window_.SimulateNodeClick(true);
  }
  void BuildTree(CPatchSet& set) override {
    window_.AttachSet(&set);
    window_.tree_->BuildPatchTree(
        window_.app_.settings->GetBoolean("Settings\\Actions", "AutoExpand", true));
    window_.AttachViews();
  }
  // After a load or a save: the commands follow the set's new state.
  void UpdateCaption(const std::string& fileName) override {
    window_.UpdateMainDlgCaption(fileName);
    window_.UpdateCommandStates();
  }
  void FocusTreeRoot() override {
    if (window_.treeView_ && window_.tree_) {
      window_.treeView_->SetFocus();
      window_.treeView_->SelectNode(window_.tree_->Root());
    }
    window_.SimulateNodeClick(true);
  }
  void ShowSelection() override {
    if (window_.detailView_) window_.detailView_->UpdatePatchSetProperties();
    window_.SimulateNodeClick(true);
  }
  void RecentFilesChanged() override {
    window_.UpdateMRUMenu();
    window_.UpdateCommandStates();
  }

 private:
  MainWindow& window_;
};

// What the document is given, living as long as it.
struct MainWindow::Documents {
  Documents(MainWindow& window, platform::IPrompt& prompt)
      : view(window), prompt(prompt), ownDialogs(window.Window()) {}
  DocumentView view;
  TitledPrompt prompt;
  platform::Win32FileDialogs ownDialogs;
  CMruList noRecentFiles;  // without a store: remembers nothing
};

MainWindow::MainWindow(AppContext& app) : WindowBase("FPatchCreator"), app_(app) {}

MainWindow::~MainWindow() {
  if (Window()) ::DestroyWindow(Window());
}

void MainWindow::CreateDocument() {
  documents_ = std::make_unique<Documents>(*this, *app_.prompt);
  platform::IFileDialogs& dialogs =
      app_.fileDialogs ? *app_.fileDialogs : static_cast<platform::IFileDialogs&>(documents_->ownDialogs);
  CMruList& recent = app_.recentFiles ? *app_.recentFiles : documents_->noRecentFiles;
  document_ = std::make_unique<PatchDocument>(DocumentServices{
      documents_->prompt, dialogs, *app_.settings, recent, documents_->view,
      platform::ProgramFolder()});
}

void MainWindow::AttachSet(CPatchSet* set) {
  // The views let go of the old tree before it goes.
  if (treeView_) treeView_->Attach(nullptr);
  if (detailView_) detailView_->Attach(nullptr);
  // The sort order goes from the old tree to the new one; the context keeps
  // it while there is none.
  if (tree_) {
    tree_->RemoveObserver(&treeFollower_);
    app_.orderByExtension = tree_->OrderByExtension();
  }
  tree_.reset();
  if (!set) return;
  tree_ = std::make_unique<CPatchTree>(*set);
  tree_->SetOrderByExtension(app_.orderByExtension);
}

void MainWindow::AttachViews() {
  if (!tree_) return;
  if (treeView_) treeView_->Attach(tree_.get());
  if (detailView_) detailView_->Attach(tree_.get());
  tree_->AddObserver(&treeFollower_);
}

bool MainWindow::CreateNewPatchSet() { return document_ && document_->CreateNewPatchSet(); }

// The document's notices update the commands: the end of loading
// (SetLoading), the caption after a load or a save, the recent files.
void MainWindow::OpenPatchSet() {
  if (document_) document_->OpenPatchSet();
}

void MainWindow::LoadPatchSet(const std::string& path, bool dontAsk, bool fromRegistry) {
  if (document_) document_->LoadPatchSet(path, dontAsk, fromRegistry);
}

bool MainWindow::SavePatchSetEx(bool& saveAs) {
  return document_ && document_->SavePatchSetEx(saveAs);
}

void MainWindow::UpdateMRUMenu() {
  menuUpdate_ = true;
  std::vector<std::string> paths;
  if (app_.recentFiles) {
    for (int i = 1; i <= app_.recentFiles->Count(); ++i) {
      paths.push_back(app_.recentFiles->Caption(i));
    }
  }
  commandBar_.SetRecentFiles(paths);
  menuUpdate_ = false;
}

void MainWindow::OpenRecentFile(const std::string& path) {
  if (!document_ || busy_.Any()) return;
  // The menu is rebuilt with every change of the list, so its entry is found
  // there; an entry the list no longer holds is loaded as it is.
  int index = 0;
  if (app_.recentFiles) {
    for (int i = 1; i <= app_.recentFiles->Count() && index == 0; ++i) {
      if (app_.recentFiles->Caption(i) == path) index = i;
    }
  }
  if (index > 0) {
    document_->OpenRecentFile(index);
  } else {
    document_->LoadPatchSet(path, false, false);
  }
  if (detailView_) detailView_->UpdatePatchSetProperties();
  SimulateNodeClick(true);
}

void MainWindow::RestorePlacement() {
  ProcedureTrap trap(kFormName, "Form_Load");
  trap.Step([&] {
    sizeConstraint_.SetMinWidth(kMinimumWidth);
    sizeConstraint_.SetMinHeight(kMinimumHeight);
    sizeConstraint_.Init(Window());
  });
  if (!app_.placement) return;
  trap.Step([&] {
    if (const auto show = win::RestoreWindowPosition(*app_.placement, Window(), kFormName)) {
      firstShowCommand_ = *show;
    }
  });
}

void MainWindow::SavePlacement() {
  if (!app_.placement) return;
  ProcedureTrap trap(kFormName, "Form_Unload");
  trap.Step([&] { win::SaveWindowPosition(*app_.placement, Window(), kFormName); });
}

}  // namespace mw::builder
