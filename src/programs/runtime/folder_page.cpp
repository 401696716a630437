/*
 * Lets the user confirm or choose the application's folder, the value that becomes {app}, and
 * appears only when the session needs that folder. The edit box starts with the session's folder,
 * and Browse fills it from the shell's folder picker. OnNext accepts the text only if it names an
 * existing folder, and stores it without trailing backslashes.
 */
#include <windows.h>

#include <shlobj.h>

#include "platform/file_system.h"
#include "programs/runtime/known_folders.h"
#include "programs/runtime/runtime_resources.h"
#include "programs/runtime/runtime_text.h"
#include "programs/runtime/wizard_pages.h"

namespace mw::runtime {
FolderPage::FolderPage(UpdateSession& session) : WizardPage(session, IDD_FOLDER) {}

bool FolderPage::Applies() const { return Session().NeedsAppFolder(); }

bool FolderPage::OnInit() {
  SetHeading(LoadText(IDS_FOLDER_HEADING));
  SetItemText(IDC_TEXT, FormatText(IDS_FOLDER_TEXT, {Session().data.header.ApplicationName}));
  SetItemText(IDC_FOLDER_LABEL, LoadText(IDS_FOLDER_LABEL));
  SetItemText(IDC_BROWSE, LoadText(IDS_BROWSE));
  SetItemText(IDC_FOLDER_EDIT, Widen(Session().appFolder));
  return true;
}

bool FolderPage::OnNext() {
  wchar_t text[MAX_PATH] = {};
  GetDlgItemTextW(Window(), IDC_FOLDER_EDIT, text, MAX_PATH);
  const std::string folder = WithoutTrailingBackslash(Narrow(text));
  // An empty or missing folder keeps the session's folder unchanged, shows a warning and puts the
  // focus back in the edit box.
  if (folder.empty() || !platform::FolderExists(folder)) {
    MessageBoxW(
        Sheet(),
        FormatText(IDS_FOLDER_MISSING, {folder, Session().data.header.ApplicationName}).c_str(),
        LoadText(IDS_TITLE).c_str(), MB_OK | MB_ICONWARNING);
    SetFocus(Item(IDC_FOLDER_EDIT));
    return false;
  }
  Session().appFolder = folder;
  return true;
}

bool FolderPage::OnCommand(int id, int code, HWND /*control*/) {
  if (id != IDC_BROWSE || code != BN_CLICKED) return false;
  Browse();
  return true;
}

void FolderPage::Browse() {
  const std::wstring title = FormatText(IDS_BROWSE_TITLE, {Session().data.header.ApplicationName});
  BROWSEINFOW browse{};
  browse.hwndOwner = Sheet();
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  LPITEMIDLIST chosen = SHBrowseForFolderW(&browse);
  // Cancelling the picker returns null and leaves the edit box as it was. The item list the shell
  // returned is freed whether or not it converts to a path.
  if (!chosen) return;
  wchar_t path[MAX_PATH] = {};
  if (SHGetPathFromIDListW(chosen, path)) SetItemText(IDC_FOLDER_EDIT, path);
  CoTaskMemFree(chosen);
}

}  // namespace mw::runtime
