// The file-dialog seam: the system's open-file, save-file and folder-picker
// dialogs as one request in, the chosen path (or nothing) out.
//
// Implemented by the Windows programs with the common dialogs and the shell's
// folder picker (platform/win32/file_dialogs_win32.cpp), and by the tests with
// scripted answers that also record what was asked
// (tests/support/scripted_file_dialogs.h).
#pragma once

#include <optional>
#include <string>

namespace mw::platform {

struct FileDialogRequest {
  // The dialog's caption; for the folder picker the text shown above the
  // folder tree. Empty: the system's own caption.
  std::string title;
  // Pairs of description and pattern, separated by '|' as in
  // "Mendwell documents (*.pts)|*.pts" or
  // "Text Files(*.txt)|*.txt|Rich Text Format Files(*.rtf)|*.rtf".
  // Several patterns of one entry are separated by ';'. Ignored by the
  // folder picker.
  std::string filter;
  int filterIndex = 1;  // 1-based entry of `filter` selected at first
  // Where the dialog starts; empty lets the system choose. A trailing
  // backslash is allowed.
  std::string initialFolder;
  // Appended (with a dot) to a typed name that has no extension: "pts" or
  // ".pts". Ignored by the folder picker.
  std::string defaultExtension;
  // The proposed file name (usually of the save dialog); may be empty.
  std::string fileName;
  // Open dialog only: refuse names of files that do not exist. The folder of
  // a chosen name must always exist.
  bool fileMustExist = true;
  // Open and save dialogs: placed in the middle of the screen instead of
  // where the system puts them (near the owner's corner).
  bool centredOnScreen = false;
};

class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;

  // The full path of the one file chosen, or nullopt when the user cancelled
  // (or the dialog could not be shown). Read-only check box hidden, long
  // names, folder must exist.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;

  // The full path to save to, or nullopt when cancelled. The dialog itself
  // asks before an existing file is chosen, so a returned path that exists
  // has been confirmed for overwriting.
  virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;

  // A file-system folder (full path, without a trailing backslash unless it
  // is a drive's root such as "C:\"), or nullopt when cancelled. Uses `title`
  // and `initialFolder` only.
  virtual std::optional<std::string> PickFolder(const FileDialogRequest& request) = 0;
};

// The folder part of a chosen path including its last backslash (or '/'):
// "C:\Sets\a.pts" gives "C:\Sets\"; a path without a separator gives "".
// This is what the dialogs' "last folder" settings store.
std::string ChosenFolder(const std::string& path);

}  // namespace mw::platform
