/*
 * Runs the common open and save dialogs and the shell's folder browser for Win32FileDialogs.
 * Request texts are converted to wide strings and the chosen path is converted back. OpenFile and
 * SaveFile share RunFileDialog and differ only in flags and the API they call. A request to centre
 * installs CentringHook, and PickFolder uses BrowseCallback to preselect the initial folder.
 * Cancel, an empty result and a failed dialog all come back as nullopt.
 */
#include "platform/win32/file_dialogs_win32.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "platform/win32/wide_path.h"

namespace mw::platform {

namespace {

// Large enough for any path the system can return; a name that does not fit
// is the dialog's failure, reported as a cancel.
constexpr DWORD kNameBufferSize = 32768;

// The dialog's default extension is given without its dot: ".txt" becomes "txt".
std::string WithoutLeadingDot(const std::string& extension) {
  return !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
}

// The explorer-style dialog calls the hook for a child of the dialog itself;
// once the dialog is laid out, its frame is moved to the middle of the work
// area of the monitor it is on.
UINT_PTR CALLBACK CentringHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
  // Only CDN_INITDONE is acted on; every other notice returns 0, so the dialog handles it as
  // usual.
  if (notice->hdr.code != CDN_INITDONE) return 0;
  const HWND dialog = ::GetParent(child);
  RECT frame;
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  if (!::GetWindowRect(dialog, &frame) ||
      !::GetMonitorInfoW(::MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    return 0;
  }
  const RECT& area = monitor.rcWork;
  // With a work area from 0 to 1920 and a frame 800 wide, left = (1920 - 800) / 2 = 560.
  const int left = area.left + ((area.right - area.left) - (frame.right - frame.left)) / 2;
  const int top = area.top + ((area.bottom - area.top) - (frame.bottom - frame.top)) / 2;
  ::SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

std::optional<std::string> RunFileDialog(HWND owner, const FileDialogRequest& request, DWORD flags,
                                         bool save) {
  const std::wstring filter = WideText(CommonDialogFilter(request.filter));
  const std::wstring extension = WideText(WithoutLeadingDot(request.defaultExtension));
  const std::wstring initialFolder = WideText(request.initialFolder);
  const std::wstring title = WideText(request.title);
  std::vector<wchar_t> name(kNameBufferSize, L'\0');
  // At most kNameBufferSize - 1 characters are copied, so the buffer keeps a terminating zero; the
  // dialog opens with this name filled in.
  WideText(request.fileName).copy(name.data(), name.size() - 1);

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  // An empty filter is passed as null rather than as the two zeros that CommonDialogFilter would
  // produce, so no filter list is shown.
  dialog.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
  // The index is 1-based, and zero or a negative value falls back to the first filter.
  dialog.nFilterIndex = request.filterIndex > 0 ? static_cast<DWORD>(request.filterIndex) : 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = kNameBufferSize;
  dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // OFN_NOCHANGEDIR: relative paths elsewhere in the program must not move
  // with the folder the user browsed to.
  dialog.Flags = flags | OFN_NOCHANGEDIR;
  if (request.centredOnScreen) {
    dialog.Flags |= OFN_ENABLEHOOK;
    dialog.lpfnHook = CentringHook;
  }

  const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
  // An empty name counts as no choice, the same as a FALSE return.
  if (!chosen || name[0] == L'\0') return std::nullopt;
  return NarrowText(name.data());
}

// Once the browser is ready, it selects the folder whose wide path arrives as data; TRUE tells
// BFFM_SETSELECTIONW that this is a path rather than an item list.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data != 0) {
    ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}

}  // namespace

std::string CommonDialogFilter(const std::string& filter) {
  std::string result = filter;
  for (char& character : result) {
    if (character == '|') character = '\0';
  }
  // The string's own terminator is not part of its contents, so both NULs are pushed explicitly.
  result.push_back('\0');
  result.push_back('\0');
  return result;
}

std::optional<std::string> Win32FileDialogs::OpenFile(const FileDialogRequest& request) {
  DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES;
  if (request.fileMustExist) flags |= OFN_FILEMUSTEXIST;
  return RunFileDialog(owner_, request, flags, false);
}

std::optional<std::string> Win32FileDialogs::SaveFile(const FileDialogRequest& request) {
  const DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  return RunFileDialog(owner_, request, flags, true);
}

std::optional<std::string> Win32FileDialogs::PickFolder(const FileDialogRequest& request) {
  wchar_t displayName[MAX_PATH] = {};
  const std::wstring title = WideText(request.title);
  const std::wstring initialFolder = WideText(request.initialFolder);
  BROWSEINFOW browse = {};
  browse.hwndOwner = owner_;
  browse.pszDisplayName = displayName;
  browse.lpszTitle = title.empty() ? nullptr : title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  if (!initialFolder.empty()) {
    browse.lpfn = BrowseCallback;
    // The pointer stays valid because initialFolder outlives the SHBrowseForFolderW call, which
    // blocks until the user is done.
    browse.lParam = reinterpret_cast<LPARAM>(initialFolder.c_str());
  }
  PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&browse);
  if (chosen == nullptr) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  // The call fails for items that are not file-system folders; the item list is freed in either
  // case.
  const BOOL isPath = ::SHGetPathFromIDListW(chosen, path);
  ::CoTaskMemFree(chosen);
  if (!isPath || path[0] == L'\0') return std::nullopt;
  return NarrowText(path);
}

}  // namespace mw::platform
