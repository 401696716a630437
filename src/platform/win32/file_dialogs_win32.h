// The file dialogs of the Windows programs: GetOpenFileNameA,
// GetSaveFileNameA and the shell's SHBrowseForFolderA, all modal to an owner.
#pragma once

#include <windows.h>

#include <string>

#include "platform/file_dialogs.h"

namespace mw::platform {

class Win32FileDialogs : public IFileDialogs {
 public:
  // owner: the window the dialogs belong to (disabled while one is open);
  // nullptr for dialogs without an owner.
  explicit Win32FileDialogs(HWND owner = nullptr) : owner_(owner) {}

  void SetOwner(HWND owner) { owner_ = owner; }
  HWND Owner() const { return owner_; }

  // Flags: OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES,
  // plus OFN_FILEMUSTEXIST when the request says so.
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  // Flags: OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER.
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  // Flags: BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT; starts at the request's
  // initial folder when it is not empty. The calling thread should have
  // initialised COM, as the shell expects.
  std::optional<std::string> PickFolder(const FileDialogRequest& request) override;

 private:
  HWND owner_;
};

// The common dialogs' filter form: each '|' becomes a NUL, and the text ends
// with two NULs. "A (*.a)|*.a" gives "A (*.a)\0*.a\0\0".
std::string CommonDialogFilter(const std::string& filter);

}  // namespace mw::platform
