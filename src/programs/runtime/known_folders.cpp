#include "programs/runtime/known_folders.h"

#include <windows.h>

#include <shlobj.h>

namespace mw::runtime {
namespace {

void AddShellFolder(FolderMap& folders, const char* token, int csidl) {
  char path[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) && path[0]) {
    folders[token] = WithoutTrailingBackslash(path);
  }
}

void AddFromCall(FolderMap& folders, const char* token, UINT(WINAPI* call)(LPSTR, UINT)) {
  char path[MAX_PATH] = {};
  const UINT length = call(path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) folders[token] = WithoutTrailingBackslash(path);
}

}  // namespace

std::string WithoutTrailingBackslash(std::string folder) {
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length < MAX_PATH ? length : 0);
  const std::size_t slash = folder.find_last_of('\\');
  return WithoutTrailingBackslash(slash == std::string::npos ? folder : folder.substr(0, slash));
}

FolderMap SystemFolders() {
  FolderMap folders;
  AddShellFolder(folders, "{programfiles}", CSIDL_PROGRAM_FILES);
  AddFromCall(folders, "{win}", GetWindowsDirectoryA);
  AddFromCall(folders, "{sys}", GetSystemDirectoryA);
  const std::string current = ProgramFolder();
  if (!current.empty()) folders["{current}"] = current;
  if (auto win = folders.find("{win}");
      win != folders.end() && win->second.size() >= 2 && win->second[1] == ':') {
    folders["{sd}"] = win->second.substr(0, 2) + "\\";
  }
  char temp[MAX_PATH + 1] = {};
  const DWORD tempLength = GetTempPathA(sizeof temp, temp);
  if (tempLength > 0 && tempLength <= MAX_PATH) folders["{temp}"] = WithoutTrailingBackslash(temp);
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
