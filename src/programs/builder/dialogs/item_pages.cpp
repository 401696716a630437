/*
 * Implements the wizard's type page and the item details pages. DetailsPage holds the shared
 * destination combo, target name, change notification and file choosing. FilePage adds the old and
 * new file boxes and keeps the target name following a source box through naming_. The update,
 * add, remove and folder pages add their own check boxes, links and lists. Text, combo and list
 * changes call RaiseChanged, which is silent while loading_ is set, and the hosting dialog uses
 * changed to enable OK.
 */
#include "programs/builder/dialogs/item_pages.h"

#include <algorithm>

#include "core/model/folder_tokens.h"
#include "core/model/path_rules.h"
#include "programs/win/text.h"

namespace mw::builder {
namespace {

// A private message the page posts to itself after a combo selection change.
constexpr UINT kComboSettled = WM_APP + 40;

// Only these boxes get change handling and select-all-on-focus; the destination combo is handled
// separately.
bool IsTextBox(int id) {
  switch (id) {
    case IDC_PAGE_OLD:
    case IDC_PAGE_NEW:
    case IDC_PAGE_NAME:
    case IDC_PAGE_FILTER:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- ctlWizChooseType ----

bool ChooseTypePage::OnInit() {
  // Update starts checked, so Selection returns Update until another option is chosen.
  SetChecked(IDC_TYPE_UPDATE, true);
  return true;
}

ItemPageKind ChooseTypePage::Selection() const {
  // The options are tested in this order, and the first checked one wins.
  if (IsChecked(IDC_TYPE_UPDATE)) return ItemPageKind::Update;
  if (IsChecked(IDC_TYPE_ADD)) return ItemPageKind::Add;
  if (IsChecked(IDC_TYPE_REMOVE)) return ItemPageKind::Remove;
  if (IsChecked(IDC_TYPE_FOLDER)) return ItemPageKind::Folder;
  return ItemPageKind::None;
}

bool ChooseTypePage::OnCommand(int id, int code, HWND control) {
  // Relies on the four type ids being consecutive, 4120 to 4123.
  if (id >= IDC_TYPE_UPDATE && id <= IDC_TYPE_FOLDER && code == BN_DOUBLECLICKED) {
    if (nextRequested) nextRequested();
    return true;
  }
  return DialogBase::OnCommand(id, code, control);
}

// ---- the details pages ----

bool DetailsPage::OnInit() {
  HWND combo = Item(IDC_PAGE_DEST);
  // Blank tokens are skipped. The combo's text starts as {app} whatever the list holds.
  for (const std::string& token : FolderTokens()) {
    if (!TrimBlanks(token).empty()) {
      ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Widen(token).c_str()));
    }
  }
  SetControlText(Window(), IDC_PAGE_DEST, "{app}");
  bold_.Apply(Window(), {IDC_BOLD_1, IDC_BOLD_2, IDC_BOLD_3});
  // Cleared only at the end, so nothing set during initialisation raises changed.
  loading_ = false;
  return true;
}

ItemPageValues DetailsPage::Values() const {
  ItemPageValues v;
  // Raw text, not trimmed, unlike TargetName.
  v.targetName = ControlText(Window(), IDC_PAGE_NAME);
  v.path = ControlText(Window(), IDC_PAGE_DEST);
  return v;
}

void DetailsPage::SetPath(const std::string& path) {
  SetControlText(Window(), IDC_PAGE_DEST, path);
}

std::string DetailsPage::TargetName() const {
  return std::string(TrimBlanks(ControlText(Window(), IDC_PAGE_NAME)));
}

void DetailsPage::SetTargetName(const std::string& name) {
  SetControlText(Window(), IDC_PAGE_NAME, name);
}

void DetailsPage::RaiseChanged() {
  // Silent while loading or when no host has set a handler.
  if (!loading_ && changed) changed();
}

bool DetailsPage::OnCommand(int id, int code, HWND control) {
  if (IsTextBox(id) && code == EN_CHANGE) {
    // TextChanged runs first, so the name has already followed its source when the host re-checks
    // CanFinish.
    TextChanged(id);
    RaiseChanged();
    return true;
  }
  if (IsTextBox(id) && code == EN_SETFOCUS) {
    SelectAllText(control);
    return true;
  }
  if (id == IDC_PAGE_DEST && code == CBN_EDITCHANGE) {
    RaiseChanged();
    return true;
  }
  // On CBN_SELCHANGE the combo's edit text is still the old one. The posted message raises changed
  // later, once the text matches the selection.
  if (id == IDC_PAGE_DEST && code == CBN_SELCHANGE) {
    // The combo's text follows the selection only after this notification.
    ::PostMessageW(Window(), kComboSettled, 0, 0);
    return true;
  }
  // Enter and Esc inside a page belong to the dialog that hosts it.
  if (id == IDOK || id == IDCANCEL) {
    ::SendMessageW(::GetParent(Window()), WM_COMMAND, MAKEWPARAM(id, code),
                   reinterpret_cast<LPARAM>(control));
    return true;
  }
  return DialogBase::OnCommand(id, code, control);
}

INT_PTR DetailsPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kComboSettled) {
    RaiseChanged();
    return TRUE;
  }
  return DialogBase::OnMessage(message, wParam, lParam);
}

// Checks old, new, destination and name in that order. Missing controls are skipped, so every page
// kind can use the same list.
bool DetailsPage::CheckExactNames(platform::IPrompt& prompt) const {
  return builder::CheckExactNames(Window(), {IDC_PAGE_OLD, IDC_PAGE_NEW, IDC_PAGE_DEST, IDC_PAGE_NAME},
                                  prompt);
}

// Starts in the last-used folder, or the builder's folder when none is stored. fileMustExist is
// false, so a typed name is accepted. The folder is remembered only after the name passes
// AcceptChosenName.
std::optional<std::string> DetailsPage::ChooseFile(const std::string& title) {
  DialogFileDialogs dialogs(services_, Window());
  platform::FileDialogRequest request;
  request.title = title;
  request.filter = "All files(*.*)|*.*";
  request.filterIndex = 1;
  request.initialFolder = GetLastUsedPath(services_.settings, "OpenFileDir");
  if (request.initialFolder.empty()) request.initialFolder = BuilderFolder();
  request.fileMustExist = false;
  const auto chosen = dialogs.Get().OpenFile(request);
  if (!chosen) return std::nullopt;
  DialogPrompt prompt(services_, Window());
  if (!AcceptChosenName(*chosen, prompt.Get())) return std::nullopt;
  std::string folder = platform::ChosenFolder(*chosen);
  SaveLastUsedPath(services_.settings, "OpenFileDir", folder);
  return chosen;
}

bool DetailsPage::PickFile(int id, const char* title) {
  const auto chosen = ChooseFile(title);
  if (chosen) SetControlText(Window(), id, *chosen);
  // True when a file was chosen and written into the box.
  return chosen.has_value();
}

// ---- update and add pages ----

std::string FilePage::NewFile() const {
  // Trimmed, unlike the raw text in Values.
  return std::string(TrimBlanks(ControlText(Window(), IDC_PAGE_NEW)));
}

ItemPageValues FilePage::Values() const {
  ItemPageValues v = DetailsPage::Values();
  v.oldFile = ControlText(Window(), IDC_PAGE_OLD);
  v.newFile = ControlText(Window(), IDC_PAGE_NEW);
  return v;
}

void FilePage::SetNewFile(const std::string& file) { SetQuietly(IDC_PAGE_NEW, file); }

void FilePage::SetTargetNameQuietly(const std::string& name) { SetQuietly(IDC_PAGE_NAME, name); }

// Setting the text raises EN_CHANGE, which reaches TextChanged while the flag is on, so naming_
// can tell this text apart from typing.
void FilePage::SetQuietly(int id, const std::string& text) {
  naming_.SetProgrammatic(true);
  SetControlText(Window(), id, text);
  naming_.SetProgrammatic(false);
}

// Recomputes whether the name still follows the source, from the current name and source text.
void FilePage::ReevaluateKeepName() {
  naming_.Reevaluate(ControlText(Window(), IDC_PAGE_NAME), ControlText(Window(), sourceId_));
}

// An edit of the source may produce a new name, which is written into the name box. An edit of the
// name tells naming_ what the user typed against the current source.
void FilePage::TextChanged(int id) {
  if (id == sourceId_) {
    if (auto name = naming_.SourceChanged(ControlText(Window(), sourceId_))) {
      SetControlText(Window(), IDC_PAGE_NAME, *name);
    }
  } else if (id == IDC_PAGE_NAME) {
    naming_.NameChanged(ControlText(Window(), IDC_PAGE_NAME), ControlText(Window(), sourceId_));
  }
}

UpdateFilePage::UpdateFilePage(const DialogServices& services)
    : FilePage("ctlWizUpdateFile", IDD_PAGE_UPDATE_FILE, services, true, IDC_PAGE_OLD) {}

bool UpdateFilePage::OnInit() {
  DetailsPage::OnInit();
  links_.Attach(Window(), IDC_PAGE_OLD_LINK, "[Pick File]", [this] {
    // Picking the old file always renames the item after that file, replacing any typed name.
    if (PickFile(IDC_PAGE_OLD, "Select the old file")) {
      // Picking the low-version file names the item after it, whatever was typed.
      SetControlText(Window(), IDC_PAGE_NAME,
                     FileNameFromPath(ControlText(Window(), IDC_PAGE_OLD)));
    }
  });
  links_.Attach(Window(), IDC_PAGE_NEW_LINK, "[Pick File]",
                [this] { PickFile(IDC_PAGE_NEW, "Select the new file"); });
  links_.Attach(Window(), IDC_PAGE_FURTHER_PICK, "[Pick File]", [this] { PickFurtherOldFile(); });
  links_.Attach(Window(), IDC_PAGE_FURTHER_REMOVE, "[Remove]", [this] { LeaveOutFurtherOldFile(); });
  // Starts with register and unregister in the state that code 0 maps to.
  SetRegisterServer(0);
  return true;
}

std::string UpdateFilePage::OldFile() const {
  return std::string(TrimBlanks(ControlText(Window(), IDC_PAGE_OLD)));
}

void UpdateFilePage::SetOldFile(const std::string& file) { SetQuietly(IDC_PAGE_OLD, file); }

ItemPageValues UpdateFilePage::Values() const {
  ItemPageValues v = FilePage::Values();
  // Keeps nullopt entries, so the check can tell versions without a chosen file.
  v.furtherOldFiles = furtherFiles_;
  return v;
}

void UpdateFilePage::SetFurtherOldFiles(const std::vector<std::string>& versionNames,
                                        std::vector<std::optional<std::string>> files) {
  // The files are resized to the number of versions: extra files are dropped and missing ones
  // become nullopt. For example, 3 names and 1 file give entries 1 and 2 as nullopt.
  furtherNames_ = versionNames;
  furtherFiles_ = std::move(files);
  furtherFiles_.resize(furtherNames_.size());
  // With no further versions the list, its label and its links are hidden and nothing is selected;
  // otherwise the first row is selected.
  const int show = furtherNames_.empty() ? SW_HIDE : SW_SHOW;
  for (int id : {IDC_PAGE_FURTHER_LABEL, IDC_PAGE_FURTHER_LIST, IDC_PAGE_FURTHER_PICK,
                 IDC_PAGE_FURTHER_REMOVE}) {
    ::ShowWindow(Item(id), show);
  }
  ShowFurtherOldFiles(furtherNames_.empty() ? -1 : 0);
  RaiseChanged();
}

std::vector<std::string> UpdateFilePage::FurtherOldFiles() const {
  std::vector<std::string> files;
  // Both nullopt and a left-out entry come out as an empty string here.
  for (const auto& file : furtherFiles_) files.push_back(file.value_or(""));
  return files;
}

void UpdateFilePage::ShowFurtherOldFiles(int selected) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < furtherNames_.size(); ++i) {
    rows.push_back(FurtherOldFileRow(furtherNames_[i], furtherFiles_[i]));
  }
  SetListRows(Window(), IDC_PAGE_FURTHER_LIST, rows, selected);
}

void UpdateFilePage::PickFurtherOldFile() {
  const int row = SelectedListRow(Window(), IDC_PAGE_FURTHER_LIST);
  // Rows are built from furtherNames_, so a selected row always indexes both vectors.
  if (row < 0) return;
  const auto chosen = ChooseFile("Select the old file of version '" + furtherNames_[row] + "'");
  if (!chosen) return;
  furtherFiles_[row] = *chosen;
  ShowFurtherOldFiles(row);
  RaiseChanged();
}

void UpdateFilePage::LeaveOutFurtherOldFile() {
  const int row = SelectedListRow(Window(), IDC_PAGE_FURTHER_LIST);
  if (row < 0) return;
  // An empty string, not nullopt, marks the version as left out on purpose.
  furtherFiles_[row] = std::string();
  ShowFurtherOldFiles(row);
  RaiseChanged();
}

std::int16_t UpdateFilePage::RegisterServer() const {
  // The register and unregister check boxes together give the update's register code.
  return UpdateRegisterCode(IsChecked(IDC_PAGE_REGISTER), IsChecked(IDC_PAGE_UNREGISTER));
}

void UpdateFilePage::SetRegisterServer(std::int16_t code) {
  const UpdateRegisterBoxes boxes = UpdateRegisterBoxesFor(code);
  SetChecked(IDC_PAGE_REGISTER, boxes.registerChecked);
  SetChecked(IDC_PAGE_UNREGISTER, boxes.unregisterChecked);
  // Whether unregister can be ticked also depends on the code.
  EnableItem(IDC_PAGE_UNREGISTER, boxes.unregisterEnabled);
}

bool UpdateFilePage::OnCommand(int id, int code, HWND control) {
  // Unregister is available only while register is ticked, and unticking register also clears
  // unregister. This click does not raise changed.
  if (id == IDC_PAGE_REGISTER && code == BN_CLICKED) {
    const bool on = IsChecked(IDC_PAGE_REGISTER);
    EnableItem(IDC_PAGE_UNREGISTER, on);
    if (!on) SetChecked(IDC_PAGE_UNREGISTER, false);
    return true;
  }
  return FilePage::OnCommand(id, code, control);
}

AddFilePage::AddFilePage(const DialogServices& services)
    : FilePage("ctlWizAddFile", IDD_PAGE_ADD_FILE, services, false, IDC_PAGE_NEW) {}

bool AddFilePage::OnInit() {
  DetailsPage::OnInit();
  links_.Attach(Window(), IDC_PAGE_NEW_LINK, "[Pick File]",
                [this] { PickFile(IDC_PAGE_NEW, "Select the file to be added"); });
  return true;
}

// The add page stores 1 for register, and the remove page stores 2. Any other code leaves the box
// unchecked.
std::int16_t AddFilePage::RegisterServer() const { return IsChecked(IDC_PAGE_REGISTER) ? 1 : 0; }
void AddFilePage::SetRegisterServer(std::int16_t code) { SetChecked(IDC_PAGE_REGISTER, code == 1); }
std::int16_t AddFilePage::Force() const { return IsChecked(IDC_PAGE_FORCE) ? 1 : 0; }
void AddFilePage::SetForce(std::int16_t force) { SetChecked(IDC_PAGE_FORCE, force == 1); }

RemoveFilePage::RemoveFilePage(const DialogServices& services)
    : DetailsPage("ctlWizRemoveFile", IDD_PAGE_REMOVE_FILE, services) {}

bool RemoveFilePage::OnInit() { return DetailsPage::OnInit(); }

std::int16_t RemoveFilePage::RegisterServer() const { return IsChecked(IDC_PAGE_REGISTER) ? 2 : 0; }
void RemoveFilePage::SetRegisterServer(std::int16_t code) {
  SetChecked(IDC_PAGE_REGISTER, code == 2);
}

// ---- ctlWizSyncFolders ----

SyncFoldersPage::SyncFoldersPage(const DialogServices& services)
    : DetailsPage("ctlWizSyncFolders", IDD_PAGE_SYNC_FOLDERS, services) {}

bool SyncFoldersPage::OnInit() {
  // Set first so that filling the filter box does not raise changed. DetailsPage::OnInit clears it
  // at its end.
  loading_ = true;
  const FolderPageSettings stored = ReadFolderPageSettings(services_.settings);
  SetControlText(Window(), IDC_PAGE_FILTER, stored.filter);
  SetChecked(IDC_PAGE_SUBFOLDERS, stored.includeSubfolders);
  DetailsPage::OnInit();
  // Browsing for the old folder remembers it as the last-used folder; browsing for the new folder
  // does not.
  links_.Attach(Window(), IDC_PAGE_OLD_LINK, "[Browse]", [this] {
    Browse(IDC_PAGE_OLD, IDC_PAGE_NEW, "Select the low version folder", true);
  });
  links_.Attach(Window(), IDC_PAGE_NEW_LINK, "[Browse]", [this] {
    Browse(IDC_PAGE_NEW, IDC_PAGE_OLD, "Select the high version folder", false);
  });
  links_.Attach(Window(), IDC_PAGE_FURTHER_ADD, "[Add]", [this] { AddFurtherOldFolder(); });
  links_.Attach(Window(), IDC_PAGE_FURTHER_REMOVE, "[Remove]", [this] { RemoveFurtherOldFolder(); });
  return true;
}

std::vector<std::string> SyncFoldersPage::FurtherOldFolders() const {
  // The further folders live only in the list box and are read back from it each time.
  return ListRows(Window(), IDC_PAGE_FURTHER_LIST);
}

void SyncFoldersPage::AddFurtherOldFolder() {
  std::vector<std::string> folders = FurtherOldFolders();
  // Starts beside the last old folder given.
  const auto chosen =
      ChooseFolder("Select a further low version folder",
                   folders.empty() ? ControlText(Window(), IDC_PAGE_OLD) : folders.back(),
                   ControlText(Window(), IDC_PAGE_NEW));
  if (!chosen) return;
  folders.push_back(*chosen);
  // The new folder is appended and selected.
  SetListRows(Window(), IDC_PAGE_FURTHER_LIST, folders, static_cast<int>(folders.size()) - 1);
  RaiseChanged();
}

void SyncFoldersPage::RemoveFurtherOldFolder() {
  std::vector<std::string> folders = FurtherOldFolders();
  const int row = SelectedListRow(Window(), IDC_PAGE_FURTHER_LIST);
  // Does nothing when no row is selected.
  if (row < 0 || row >= static_cast<int>(folders.size())) return;
  folders.erase(folders.begin() + row);
  // The selection stays at the same index, or moves to the last row. For example, removing row 2
  // of 3 selects row 1, and emptying the list selects nothing.
  SetListRows(Window(), IDC_PAGE_FURTHER_LIST, folders,
              std::min(row, static_cast<int>(folders.size()) - 1));
  RaiseChanged();
}

ItemPageValues SyncFoldersPage::Values() const {
  ItemPageValues v = DetailsPage::Values();
  v.oldFolder = ControlText(Window(), IDC_PAGE_OLD);
  v.newFolder = ControlText(Window(), IDC_PAGE_NEW);
  v.wildCards = ControlText(Window(), IDC_PAGE_FILTER);
  v.furtherOldFolders = FurtherOldFolders();
  return v;
}

bool SyncFoldersPage::IncludeSubfolders() const { return IsChecked(IDC_PAGE_SUBFOLDERS); }

std::string SyncFoldersPage::WildCards() {
  // Returns the result of SaveFolderPageSettings, so every call also stores the filter and the
  // subfolder choice in the settings.
  return SaveFolderPageSettings(services_.settings, ControlText(Window(), IDC_PAGE_FILTER),
                                IncludeSubfolders());
}

std::optional<std::string> SyncFoldersPage::ChooseFolder(const char* title,
                                                         std::string_view start,
                                                         std::string_view other) {
  DialogFileDialogs dialogs(services_, Window());
  platform::FileDialogRequest request;
  request.title = title;
  // The start folder comes from BrowseStartFolder, given this box, the other box and the last-used
  // folder.
  request.initialFolder =
      BrowseStartFolder(start, other, GetLastUsedPath(services_.settings, "OpenFileDir"));
  const auto chosen = dialogs.Get().PickFolder(request);
  if (!chosen) return std::nullopt;
  DialogPrompt prompt(services_, Window());
  if (!AcceptChosenName(*chosen, prompt.Get())) return std::nullopt;
  // A picked path with the replacement character is refused after the warning.
  return chosen;
}

void SyncFoldersPage::Browse(int id, int otherId, const char* title, bool remember) {
  const auto chosen =
      ChooseFolder(title, ControlText(Window(), id), ControlText(Window(), otherId));
  if (!chosen) return;
  SetControlText(Window(), id, *chosen);
  // Only the old-folder link passes true, so only that choice becomes the last-used folder.
  if (remember) {
    std::string folder = *chosen;
    SaveLastUsedPath(services_.settings, "OpenFileDir", folder);
  }
}

}  // namespace mw::builder
