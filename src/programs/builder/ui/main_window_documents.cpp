// The document flows of the window: new, open, load and save of the one
// open patch set, with every question and warning they ask.
#include "core/common/ini_file.h"
#include "core/common/strings.h"
#include "core/common/trap.h"
#include "platform/file_dialogs.h"
#include "platform/file_system.h"
#include "platform/win32/file_dialogs_win32.h"
#include "programs/builder/ui/main_window.h"

namespace mw::builder {

namespace {
constexpr const char* kActions = "Settings\\Actions";
constexpr const char* kPatchFilter = "Mendwell documents (*.pts)|*.pts";

platform::PromptAnswer Warn(platform::IPrompt& prompt, const std::string& text) {
  platform::PromptRequest request;
  request.text = text;
  request.title = kApplicationTitle;
  request.buttons = platform::PromptButtons::Ok;
  request.icon = platform::PromptIcon::Exclamation;
  return prompt.Ask(request);
}

std::string WithBackslash(const std::string& folder) {
  if (folder.empty() || folder.back() == '\\') return folder;
  return folder + "\\";
}

// Exactly two sections, "General" then "List", without regard to case.
bool LooksLikePatchSet(const std::string& path) {
  CIniFile ini;
  ini.Init(path);
  const std::vector<std::string> sections = ini.EnumerateAllSections();
  return sections.size() == 2 && ToLower(sections[0]) == "general" &&
         ToLower(sections[1]) == "list";
}
}  // namespace

// The save question before the open set is replaced or the window closes:
// true when the flow may go on (saved, or changes discarded).
bool MainWindow::AskToSaveChanges() {
  if (!set_ || !set_->IsDirty()) return true;
  platform::PromptRequest request;
  request.text = SaveChangesQuestion(set_->FileName());
  request.title = kApplicationTitle;
  request.buttons = platform::PromptButtons::YesNoCancel;
  request.icon = platform::PromptIcon::Question;
  switch (OutcomeOf(app_.prompt->Ask(request))) {
    case SaveQuestionOutcome::Save: {
      bool saveAs = false;
      return SavePatchSetEx(saveAs);
    }
    case SaveQuestionOutcome::Discard:
      return true;
    case SaveQuestionOutcome::Cancel:
      break;
  }
  return false;
}

void MainWindow::ReplaceSet(std::unique_ptr<CPatchSet> set) {
  // The views let go of the old tree before it goes.
  if (treeView_) treeView_->Attach(nullptr);
  if (detailView_) detailView_->Attach(nullptr);
  tree_.reset();
  set_ = std::move(set);
  if (!set_) return;
  tree_ = std::make_unique<CPatchTree>(*set_);
  tree_->OrderByExtension = app_.orderByExtension;
}

void MainWindow::AddRecentFile(const std::string& path, bool storeLast) {
  if (app_.recentFiles) app_.recentFiles->Add(path);
  if (storeLast) app_.settings->SaveSetting(kActions, "LoadLastName", path);
}

void MainWindow::RemoveRecentFile(const std::string& path) {
  if (app_.recentFiles) app_.recentFiles->Remove(path);
}

void MainWindow::UpdateMRUMenu() {
  menuUpdate_ = true;
  std::vector<std::string> paths;
  if (app_.recentFiles) paths = app_.recentFiles->Paths();
  commandBar_.SetRecentFiles(paths);
  menuUpdate_ = false;
}

void MainWindow::OpenRecentFile(const std::string& path) {
  LoadPatchSet(path, false, false);
  if (detailView_) detailView_->UpdatePatchSetProperties();
  SimulateNodeClick(true);
}

bool MainWindow::CreateNewPatchSet() {
  ProcedureTrap trap("FPatchCreator", "CreateNewPatchSet");
  if (!AskToSaveChanges()) return false;
  trap.Step([&] {
    if (set_ && !IsUntitledPath(set_->PathFileName)) {
      AddRecentFile(set_->PathFileName, true);
      UpdateMRUMenu();
    }
  });
  StatusClear();
  auto set = std::make_unique<CPatchSet>();
  set->IsNew = true;
  set->SetIsDirty(false);
  set->PathFileName = "Untitled.pts";
  ReplaceSet(std::move(set));
  trap.Step([&] {
    tree_->PrepareNewSet();
    if (treeView_) treeView_->Attach(tree_.get());
    if (detailView_) detailView_->Attach(tree_.get());
    UpdateMainDlgCaption(set_->FileName());
    if (treeView_) treeView_->SelectNode(tree_->Root());
    SimulateNodeClick(true);
  });
  return true;
}

void MainWindow::OpenPatchSet() {
  ProcedureTrap trap("FPatchCreator", "OpenPatchSet");
  if (!AskToSaveChanges()) return;
  platform::FileDialogRequest request;
  request.filter = kPatchFilter;
  request.defaultExtension = "pts";
  request.fileMustExist = true;
  const std::string stored = app_.settings->GetText("LastPaths", "OpenPatchDir", "");
  request.initialFolder = stored.empty() ? platform::ProgramFolder() : stored;
  platform::Win32FileDialogs dialogs(Window());
  const std::optional<std::string> chosen = dialogs.OpenFile(request);
  if (!chosen) return;
  const std::string folder = platform::ChosenFolder(*chosen);
  if (!folder.empty()) app_.settings->SaveSetting("LastPaths", "OpenPatchDir", WithBackslash(folder));
  LoadPatchSet(*chosen, true, false);
}

void MainWindow::LoadPatchSet(const std::string& path, bool dontAsk, bool fromRegistry) {
  ProcedureTrap trap("FPatchCreator", "LoadPatchSet");
  if (!dontAsk && !AskToSaveChanges()) return;
  if (std::string(TrimBlanks(path)).empty()) return;
  if (!platform::FileExists(path)) {
    HideSplashIfVisible();
    std::string text = "'" + path + "' could not be found.";
    if (!fromRegistry) {
      text += " Check the spelling of the file name, and verify that the file location is "
              "correct.\r\n\r\nIf you are tying to open the file from your list of most recently "
              "used files on the File menu, make sure that the file has not been renamed, moved or "
              "deleted.";
    } else {
      text += "\r\nA new patch set will be created instead.";
    }
    Warn(*app_.prompt, text);
    return;
  }
  bool recognised = false;
  trap.Step([&] { recognised = LooksLikePatchSet(path); });
  if (!recognised) {
    HideSplashIfVisible();
    std::string text = "Unable to load the patch set file '" + path +
                       "'\r\nThis file is not in a recognizable format.";
    if (fromRegistry) text += "\r\n\r\nA new patch set will be created instead.";
    Warn(*app_.prompt, text);
    return;
  }
  {
    struct Loading {
      MainWindow& window;
      explicit Loading(MainWindow& w) : window(w) {
        window.busy_.loading = true;
        window.UpdateCommandStates();
      }
      ~Loading() { window.busy_.loading = false; }
    } loading(*this);
    StatusClear();
    trap.Step([&] {
      if (set_) {
        if (!IsUntitledPath(set_->PathFileName)) AddRecentFile(set_->PathFileName, false);
        RemoveRecentFile(path);
        UpdateMRUMenu();
      }
    });
    auto set = std::make_unique<CPatchSet>();
    set->PathFileName = path;
    ReplaceSet(std::move(set));
    SetStatusBarText("Reading file: '" + path + "'");
    bool loaded = false;
    trap.Step([&] { loaded = set_->LoadFromFile(); });
    if (loaded) {
      trap.Step([&] {
        SetStatusBarText("Opening patch set: '" + path + "'");
        tree_->BuildPatchTree(app_.settings->GetBoolean("Settings", "AutoExpand", true));
        if (treeView_) treeView_->Attach(tree_.get());
        if (detailView_) detailView_->Attach(tree_.get());
        SetStatusBarText("");
        UpdateMainDlgCaption(set_->FileName());
      });
      trap.Step([&] {
        if (treeView_) {
          treeView_->SetFocus();
          treeView_->SelectNode(tree_->Root());
        }
        SimulateNodeClick(true);
      });
      SetStatusBarText("Patch set '" + path + "' loaded.");
    } else {
      HideSplashIfVisible();
      Warn(*app_.prompt, "Unable to load the patch set file '" + path +
                             "'\r\nThis file is not in a recognizable format.\r\n\r\nA new patch "
                             "set will be created instead.");
      ReplaceSet(nullptr);
    }
  }
  UpdateCommandStates();
  if (!set_ && !fromRegistry) CreateNewPatchSet();
}

bool MainWindow::GetSavePatchSetAsName(std::string& fileName, std::string& folder) {
  platform::FileDialogRequest request;
  request.filter = kPatchFilter;
  request.defaultExtension = "pts";
  request.fileName = set_->FileName();
  const std::string stored = app_.settings->GetText("LastPaths", "SavePatchDir", "");
  request.initialFolder =
      std::string(TrimBlanks(stored)).empty() ? platform::ProgramFolder() : stored;
  platform::Win32FileDialogs dialogs(Window());
  const std::optional<std::string> chosen = dialogs.SaveFile(request);
  if (!chosen) return false;
  fileName = std::string(TrimBlanks(*chosen));
  folder = std::string(TrimBlanks(platform::ChosenFolder(*chosen)));
  return true;
}

bool MainWindow::SavePatchSetEx(bool& saveAs) {
  if (!set_) return false;
  ProcedureTrap trap("FPatchCreator", "SavePatchSetEx");
  for (;;) {
    std::string name;
    std::string chosenFolder;
    bool dialogShown = false;
    if (set_->IsNew || saveAs) {
      if (!GetSavePatchSetAsName(name, chosenFolder)) return false;
      dialogShown = true;
    } else {
      name = std::string(TrimBlanks(set_->PathFileName));
    }
    if (name.empty()) return false;
    if (platform::FileExists(name)) {
      const std::optional<std::uint32_t> attributes = platform::FileAttributes(name);
      if (attributes && (*attributes & 0x1u) != 0) {  // read-only
        Warn(*app_.prompt, "Cannot save the file '" + name +
                               "'. The file exists and is marked Read-Only. Save the file with "
                               "another file name or to another location.");
        saveAs = true;
        continue;
      }
    }
    const std::string previous = set_->PathFileName;
    const std::string oldPath = ToLower(previous);
    set_->PathFileName = name;
    // A fresh text, not merged into the old file (whose surplus item lines
    // would survive), written to a temporary file that then replaces the
    // old one: a failed save leaves the old file as it was.
    bool saved = false;
    trap.Step([&] {
      const std::optional<std::string> text = set_->SaveToText();
      saved = text && platform::WriteWholeFile(name, *text);
    });
    if (!saved) {
      set_->PathFileName = previous;
      Warn(*app_.prompt, "Cannot save the file '" + name +
                             "'. Please make sure that the disk is not full or write-protected "
                             "and (if applicable) that the file is not currently in use.");
      return false;
    }
    set_->SetIsDirty(false);
    set_->IsNew = false;
    SetStatusBarText("Patch set saved to: '" + name + "'");
    trap.Step([&] {
      if (dialogShown && !chosenFolder.empty()) {
        app_.settings->SaveSetting("LastPaths", "SavePatchDir", WithBackslash(chosenFolder));
      }
    });
    UpdateMainDlgCaption(set_->FileName());
    trap.Step([&] {
      if (!IsUntitledPath(oldPath)) {
        AddRecentFile(name, true);
        UpdateMRUMenu();
      }
    });
    if (detailView_) detailView_->UpdatePatchSetProperties();
    SimulateNodeClick(true);
    UpdateCommandStates();
    return true;
  }
}

}  // namespace mw::builder
