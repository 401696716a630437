// PatchDocument: the one open patch set of the builder's main window and the
// flows that replace, load, save and close it (new, open, load, save, save
// as, recent files, start-up, closing), with every question they ask.
//
// It asks through the prompt and file-dialog seams, keeps the recent-files
// list and the "LastPaths" / "Settings\Actions" values of the settings store
// up to date, and tells the window what to show through IDocumentView. Every
// flow traps its own failures under "QvPatchManager.FPatchCreator.<flow>";
// none of them throws.
//
// Saving never puts the previous file at risk: the new file is written
// completely beside it and then renamed over it, so a full disk, a locked or
// write-protected file leaves the old file as it was (and the set changed).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/app/mru_list.h"
#include "core/common/app_settings.h"
#include "core/model/patch_set.h"
#include "platform/file_dialogs.h"
#include "platform/prompt.h"

namespace mw {

// What the flows need of the main window. Implemented by FPatchCreator; the
// tests record the calls.
class IDocumentView {
 public:
  virtual ~IDocumentView() = default;
  virtual void ClearStatus() = 0;                             // empty the status pane
  virtual void SetStatusBarText(const std::string& text) = 0;  // the status bar's text panel
  virtual void SetSplashLabel(const std::string& text) = 0;   // start-up only; may do nothing
  virtual void HideSplash() = 0;                              // when it is visible
  // The loading flag of the busy state; the command states are updated at
  // once when it is set.
  virtual void SetLoading(bool loading) = 0;
  // A new, empty set: the tree with its root and "{app}", the caption for
  // "Untitled.pts", the root selected and shown in the detail view.
  virtual void ShowNewPatchSet(CPatchSet& set) = 0;
  // A loaded set: the tree built from its items.
  virtual void BuildTree(CPatchSet& set) = 0;
  // The caption for the open set's FileName (see MainWindowCaption).
  virtual void UpdateCaption(const std::string& fileName) = 0;
  // After a load: the tree has the focus and its root is selected.
  virtual void FocusTreeRoot() = 0;
  // After a save: the selected node shown in the detail view, with force.
  virtual void ShowSelection() = 0;
  // The recent-files list changed: rebuild its menu from CMruList::Caption.
  virtual void RecentFilesChanged() = 0;
  // The open set is about to be replaced: whatever refers to it must let go
  // now (the next ShowNewPatchSet or BuildTree gives the new one).
  virtual void ReleaseSet() {}
};

// "Quiverly Mendwell 2001 - [" + fileName + "]".
std::string MainWindowCaption(const std::string& fileName);

// Files larger than this are not read as patch sets (a real one is far
// smaller; reading a huge file whole could exhaust memory).
inline constexpr std::uint64_t kLargestPatchSetFile = 64ull * 1024 * 1024;

struct DocumentServices {
  platform::IPrompt& prompt;
  platform::IFileDialogs& dialogs;
  CAppSettings& settings;
  CMruList& recentFiles;
  IDocumentView& view;
  // Where the open and save dialogs start when no folder is remembered.
  std::string programFolder;
};

class PatchDocument {
 public:
  // Every service must outlive the document.
  explicit PatchDocument(DocumentServices services);
  ~PatchDocument();

  // The open set, or nullptr (at start-up, or after a failed load there).
  CPatchSet* PatchSet() { return set_.get(); }
  const CPatchSet* PatchSet() const { return set_.get(); }

  // ID_NewPatchSet: the new flow; when it created a set, status bar "New
  // empty patch set created." and the question "Start adding items to the
  // newly created patch set?" (Yes/No). True when the user answered Yes: the
  // caller then runs the Add Items wizard.
  bool NewPatchSetCommand();

  // CreateNewPatchSet: asks to save a changed set (Yes/No/Cancel), records
  // the replaced set's file in the recent files and "LoadLastName", and opens
  // an empty "Untitled.pts". True when a new set was created.
  bool CreateNewPatchSet();

  // OpenPatchSet: asks to save a changed set, shows the open dialog (filter
  // "Mendwell documents (*.pts)|*.pts", extension "pts", starting in
  // "OpenPatchDir" or the program's folder) and loads the chosen file. True
  // when a set was loaded.
  bool OpenPatchSet();

  // LoadPatchSet: loads `path`. dontAsk: the save question has been asked
  // already. fromRegistry: the path is the last one used, opened at start-up
  // (the warnings then say that a new set will be created instead). A file
  // that is missing, too large, not a patch set or unreadable gives its
  // warning and leaves the open set as it was; with no set open, a new one is
  // created unless fromRegistry. True when the set was loaded.
  bool LoadPatchSet(const std::string& path, bool dontAsk, bool fromRegistry);

  // The recent-files menu's entry `index` (1-based), loaded as by the menu.
  // An entry whose file is gone is taken out of the list after the warning:
  // choosing it again could only fail again.
  bool OpenRecentFile(int index);

  // SavePatchSetEx: saves the open set, asking for a name when it is new or
  // saveAs is set (saveAs becomes true when a read-only file forced a new
  // name). True when the set was saved.
  bool SavePatchSetEx(bool& saveAs);
  bool Save();    // ID_SavePatchSet
  bool SaveAs();  // ID_SavePatchSetAs...

  struct SaveName {
    std::string fileName;  // trimmed
    std::string folder;    // trimmed, with its trailing backslash
  };
  // GetSavePatchSetAsName: the save dialog proposing the set's FileName,
  // starting in "SavePatchDir" or the program's folder.
  std::optional<SaveName> GetSavePatchSetAsName();

  // Before a build: the save flow when "AutoSave" is on. Its result does not
  // stop the build.
  void SaveBeforeBuild();

  // Start-up, after the recent-files menu was built: the command line's file,
  // else the last one used (when "LoadLast" is on), else a new set.
  void OpenAtStartup(const std::string& commandLineFile);

  // Closing: asks to save a changed set; false when the close is cancelled
  // (Cancel, or a save that failed). Otherwise records the set's file in the
  // recent files and "LoadLastName".
  bool QueryClose();

  // Marks the open set changed (after an edit the window made).
  void MarkChanged();

 private:
  // The save question for a changed set; false when the flow must end.
  bool AskToSaveChanges();
  // Adds the file of the set being replaced to the recent files (unless it
  // is untitled) and, when asked, stores it as "LoadLastName".
  void RememberReplacedFile(bool storeAsLast);
  void Warn(const std::string& text);
  bool ReportLoadFailure(const std::string& path, bool fromRegistry);
  void ForgetRecentFile(const std::string& path);

  DocumentServices services_;
  std::unique_ptr<CPatchSet> set_;
  bool fromRecentMenu_ = false;  // a load asked for by the recent-files menu
};

}  // namespace mw
