// The real folders behind the folder tokens on this computer.
//
//   {app}               the application's folder: the wizard's choice, /D=, or
//                       the patch set's default folder with its token resolved
//   {programfiles}      CSIDL_PROGRAM_FILES (for a 32-bit patcher on 64-bit
//                       Windows, the 32-bit program files folder)
//   {win}               GetWindowsDirectory
//   {sys}               GetSystemDirectory (a 32-bit patcher on 64-bit Windows
//                       sees SysWOW64 there, through the file system redirector)
//   {current}           the folder the patcher itself was started from
//   {sd}                the root of the system drive, e.g. "C:\"
//   {temp}              GetTempPath
//   {fonts}             CSIDL_FONTS
//   {sendto}            CSIDL_SENDTO
//   {userappdata}       CSIDL_APPDATA (roaming)
//   {userdesktop}       CSIDL_DESKTOPDIRECTORY
//   {userdocuments}     CSIDL_PERSONAL
//   {userfavorites}     CSIDL_FAVORITES
//   {userprograms}      CSIDL_PROGRAMS
//   {userstartmenu}     CSIDL_STARTMENU
//   {userstartup}       CSIDL_STARTUP
//   {usertemplates}     CSIDL_TEMPLATES
//   {commondesktop}     CSIDL_COMMON_DESKTOPDIRECTORY
//   {commondocuments}   CSIDL_COMMON_DOCUMENTS
//   {commonfavorites}   CSIDL_COMMON_FAVORITES
//   {commonfiles}       CSIDL_PROGRAM_FILES_COMMON
//   {commonprograms}    CSIDL_COMMON_PROGRAMS
//   {commonstartmenu}   CSIDL_COMMON_STARTMENU
//   {commonstartup}     CSIDL_COMMON_STARTUP
//   {commontemplates}   CSIDL_COMMON_TEMPLATES
//
// A folder the system cannot name is left out of the map, so that the items
// placed there are refused rather than written somewhere else.
#pragma once

#include <string>

#include "core/engine/patch_applier.h"

namespace mw::runtime {

// Every token but {app}, which the caller adds once the user has chosen it.
FolderMap SystemFolders();

// The folder without trailing backslashes; a drive root keeps its own
// ("C:\\"), since "C:" alone means the drive's current folder.
std::string WithoutTrailingBackslash(std::string folder);

// The folder that holds the running program, without a trailing backslash.
std::string ProgramFolder();

}  // namespace mw::runtime
