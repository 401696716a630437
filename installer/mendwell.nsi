; The setup program of Quiverly Mendwell 2001, one per processor type.
; makensis is given (installer/CMakeLists part: cmake/setup.cmake):
;   MW_ARCH     x64 or x86
;   MW_VERSION  the suite's version, four numbers
;   MW_OUTFILE  the setup program to write
;   MW_FILES    the generated list of files to install (files.nsh)
;   MW_UNFILES  the generated list of what the uninstaller removes (unfiles.nsh)
; The two lists come from one staging folder, so the uninstaller removes
; exactly what the installer put there and nothing a user added.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!ifndef MW_ARCH | MW_VERSION | MW_OUTFILE | MW_FILES | MW_UNFILES
  !error "makensis needs -DMW_ARCH, -DMW_VERSION, -DMW_OUTFILE, -DMW_FILES and -DMW_UNFILES"
!endif

!define PRODUCT "Quiverly Mendwell 2001"
!define PUBLISHER "Quiverly"
!define UNINSTALL_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
!define CONTROL_LIBRARY "QvSupportCtls.ocx"
; Exit codes of an unattended run besides NSIS's own (0 done, 1 cancelled, 2 aborted).
!define EXIT_NEWER_INSTALLED 3
!define EXIT_REGISTRATION_FAILED 4

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"
!include "x64.nsh"

!if "${MW_ARCH}" == "x64"
  Target amd64-unicode
  InstallDir "$PROGRAMFILES64\Quiverly\Mendwell 2001"
!else if "${MW_ARCH}" == "x86"
  Target x86-unicode
  InstallDir "$PROGRAMFILES32\Quiverly\Mendwell 2001"
!else
  !error "MW_ARCH must be x64 or x86, not ${MW_ARCH}"
!endif

Name "${PRODUCT}"
OutFile "${MW_OUTFILE}"
BrandingText "${PRODUCT} ${MW_VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${MW_VERSION}"
VIFileVersion "${MW_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup (${MW_ARCH})"
VIAddVersionKey /LANG=1033 "FileVersion" "${MW_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${MW_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) Quiverly"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\MwBuilder.exe"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Mendwell.chm"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the help"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Each setup keeps its entry in its own registry view: the x64 suite in the
; 64-bit view, the x86 suite where 32-bit programs (and their diagnostics) look.
!macro UseSuiteRegistryView
  !if "${MW_ARCH}" == "x64"
    SetRegView 64
  !endif
!macroend

Function .onInit
  !insertmacro UseSuiteRegistryView
  !if "${MW_ARCH}" == "x64"
    ${IfNot} ${RunningX64}
      MessageBox MB_OK|MB_ICONSTOP "This setup program is for 64-bit Windows. Use the x86 setup on this computer." /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
  !endif
  SetShellVarContext all
  ; An installed copy: a newer one is never replaced; an older or the same one
  ; is removed by its own uninstaller first (it knows what it installed).
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} "$0" "${MW_VERSION}" $1
    ${If} $1 == 1
      MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} $0 is installed on this computer, which is newer than this version (${MW_VERSION}). Remove it first if you want to install this version." /SD IDOK
      SetErrorLevel ${EXIT_NEWER_INSTALLED}
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

Function RemovePreviousCopy
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\Uninstall.exe"
    Return
  ${EndIf}
  DetailPrint "Removing the installed copy in $0"
  ; _?= runs the uninstaller in place, so that ExecWait waits for it; it
  ; cannot delete itself then, which is done here.
  ExecWait '"$0\Uninstall.exe" /S _?=$0' $1
  ${If} $1 == 0
    Delete "$0\Uninstall.exe"
    RMDir "$0"
  ${EndIf}
FunctionEnd

Section "Install"
  Call RemovePreviousCopy
  SetOutPath "$INSTDIR"
  !include "${MW_FILES}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ClearErrors
  RegDLL "$INSTDIR\${CONTROL_LIBRARY}"
  ${If} ${Errors}
    DetailPrint "The control library ${CONTROL_LIBRARY} could not be registered."
    MessageBox MB_OK|MB_ICONEXCLAMATION "The control library ${CONTROL_LIBRARY} could not be registered. Run the Mendwell 2001 Diagnostics to repair it." /SD IDOK
    SetErrorLevel ${EXIT_REGISTRATION_FAILED}
  ${EndIf}

  CreateDirectory "${MENU_FOLDER}"
  ${If} ${FileExists} "$INSTDIR\MwBuilder.exe"
    CreateShortcut "${MENU_FOLDER}\Mendwell Builder.lnk" "$INSTDIR\MwBuilder.exe"
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\MwDiag.exe"
    CreateShortcut "${MENU_FOLDER}\Mendwell 2001 Diagnostics.lnk" "$INSTDIR\MwDiag.exe"
  ${EndIf}
  CreateShortcut "${MENU_FOLDER}\Mendwell Help.lnk" "$INSTDIR\Mendwell.chm"
  CreateShortcut "${MENU_FOLDER}\Examples.lnk" "$INSTDIR\Examples"
  CreateShortcut "${MENU_FOLDER}\Uninstall Mendwell 2001.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${MW_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\MwBuilder.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "HelpLink" "$INSTDIR\Mendwell.chm"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${MW_INSTALLED_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  !insertmacro UseSuiteRegistryView
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  ClearErrors
  UnRegDLL "$INSTDIR\${CONTROL_LIBRARY}"
  ${If} ${Errors}
    DetailPrint "The control library ${CONTROL_LIBRARY} was not registered."
  ${EndIf}
  !include "${MW_UNFILES}"
  Delete "$INSTDIR\Uninstall.exe"

  Delete "${MENU_FOLDER}\Mendwell Builder.lnk"
  Delete "${MENU_FOLDER}\Mendwell 2001 Diagnostics.lnk"
  Delete "${MENU_FOLDER}\Mendwell Help.lnk"
  Delete "${MENU_FOLDER}\Examples.lnk"
  Delete "${MENU_FOLDER}\Uninstall Mendwell 2001.lnk"
  RMDir "${MENU_FOLDER}"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Folders go only when empty: the error log, the toolbar layout and any file
  ; of the user's stay, with the folders that hold them.
  RMDir "$INSTDIR"
SectionEnd
