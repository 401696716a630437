/*
 * Builds the map from folder tokens to this computer's real folders, each stored without trailing
 * backslashes. Shell folders and the Windows and system directories are queried one at a time. A
 * token whose query fails or returns nothing is not added. {sd} is derived from {win}, and
 * {current} from the running program's path.
 */
#include "programs/runtime/known_folders.h"

#include <windows.h>

#include <shlobj.h>

#include "platform/file_system.h"
#include "platform/win32/wide_path.h"

namespace mw::runtime {
namespace {

void AddShellFolder(FolderMap& folders, const char* token, int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) && path[0]) {
    folders[token] = WithoutTrailingBackslash(platform::NarrowText(path));
  }
}

// Such calls return the length copied, 0 on failure, or the size needed when the buffer is too
// small. So only a length from 1 to MAX_PATH-1 means the path is complete.
void AddFromCall(FolderMap& folders, const char* token, UINT(WINAPI* call)(LPWSTR, UINT)) {
  wchar_t path[MAX_PATH] = {};
  const UINT length = call(path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    folders[token] = WithoutTrailingBackslash(platform::NarrowText(path));
  }
}

}  // namespace

std::string WithoutTrailingBackslash(std::string folder) {
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string ProgramFolder() {
  const std::string path = platform::ProgramPath();
  const std::size_t slash = path.find_last_of('\\');
  return WithoutTrailingBackslash(slash == std::string::npos ? path : path.substr(0, slash));
}

FolderMap SystemFolders() {
  FolderMap folders;
  AddShellFolder(folders, "{programfiles}", CSIDL_PROGRAM_FILES);
  AddFromCall(folders, "{win}", GetWindowsDirectoryW);
  AddFromCall(folders, "{sys}", GetSystemDirectoryW);
  const std::string current = ProgramFolder();
  if (!current.empty()) folders["{current}"] = current;
  // Only a Windows folder with a drive letter gives {sd`}: 'C:\Windows' yields 'C:\'.
  if (auto win = folders.find("{win}");
      win != folders.end() && win->second.size() >= 2 && win->second[1] == ':') {
    folders["{sd}"] = win->second.substr(0, 2) + "\\";
  }
  folders["{temp}"] = WithoutTrailingBackslash(platform::TempFolder());
  static const struct {
    const char* token;
    int csidl;
  } kShellFolders[] = {
      {"{fonts}", CSIDL_FONTS},
      {"{sendto}", CSIDL_SENDTO},
      {"{userappdata}", CSIDL_APPDATA},
      {"{userdesktop}", CSIDL_DESKTOPDIRECTORY},
      {"{userdocuments}", CSIDL_PERSONAL},
      {"{userfavorites}", CSIDL_FAVORITES},
      {"{userprograms}", CSIDL_PROGRAMS},
      {"{userstartmenu}", CSIDL_STARTMENU},
      {"{userstartup}", CSIDL_STARTUP},
      {"{usertemplates}", CSIDL_TEMPLATES},
      {"{commondesktop}", CSIDL_COMMON_DESKTOPDIRECTORY},
      {"{commondocuments}", CSIDL_COMMON_DOCUMENTS},
      {"{commonfavorites}", CSIDL_COMMON_FAVORITES},
      {"{commonfiles}", CSIDL_PROGRAM_FILES_COMMON},
      {"{commonprograms}", CSIDL_COMMON_PROGRAMS},
      {"{commonstartmenu}", CSIDL_COMMON_STARTMENU},
      {"{commonstartup}", CSIDL_COMMON_STARTUP},
      {"{commontemplates}", CSIDL_COMMON_TEMPLATES},
  };
  for (const auto& folder : kShellFolders) AddShellFolder(folders, folder.token, folder.csidl);
  return folders;
}

}  // namespace mw::runtime
