; The Windows installer: for the current user (no administrator asked for), into
; %LOCALAPPDATA%\Programs\Quorvane, with Start-menu entries and an uninstaller. The program
; goes to bin\ and its data to share\quorvane\, so it knows itself installed and keeps what the
; person saves in %APPDATA%\quorvane, which the uninstaller leaves alone. Windows 10 or later,
; as Qt 6 needs.
; makensis -DVERSION=2.41 -DSTAGE=<folder with bin\ and share\> -DICON=<quorvane.ico>
;          -DOUTFILE=<setup.exe>
; A 64-bit installer for a 64-bit program (it also runs where only 64-bit Wine is).
Target amd64-unicode
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "WinMessages.nsh"

Name "Quorvane ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quorvane"
InstallDirRegKey HKCU "Software\Quorvane" "InstallDir"
SetCompressor /SOLID lzma
BrandingText " "
ManifestSupportedOS Win10
ManifestDPIAware true

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Quorvane"
VIAddVersionKey /LANG=1033 "CompanyName" "The Quorvane developers"
VIAddVersionKey /LANG=1033 "FileDescription" "Quorvane ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) The Quorvane developers"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\quorvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 Quorvane"
; The finish page's second box makes the desktop shortcut, unticked unless asked for.
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_TEXT "创建桌面快捷方式"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION MakeDesktopShortcut

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

!define RUNNING_TEXT "Quorvane 正在运行，请先关闭后再继续。"

; Asks the person to close the program while its single-instance event exists; a silent run,
; or a person who cancels, ends here with 2 and changes nothing.
!macro WaitUntilClosed
  retry:
    System::Call 'kernel32::OpenEventW(i 0x00100000, i 0, w "Quorvane") p .r0'
    StrCmp $0 0 closed
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${RUNNING_TEXT}" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  closed:
!macroend

Function .onInit
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_ICONSTOP "需要 Windows 10 或更高版本。" /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
  !insertmacro WaitUntilClosed
FunctionEnd

Function un.onInit
  !insertmacro WaitUntilClosed
FunctionEnd

Function MakeDesktopShortcut
  CreateShortcut "$DESKTOP\Quorvane.lnk" "$INSTDIR\bin\quorvane.exe"
FunctionEnd

Section "Quorvane" program
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quorvane.lnk" "$INSTDIR\bin\quorvane.exe"
  ; A console in bin\, where quorvane-cli.exe is.
  SetOutPath "$INSTDIR\bin"
  CreateShortcut "$SMPROGRAMS\Quorvane 命令行.lnk" "$SYSDIR\cmd.exe" "/k quorvane-cli.exe --help"
  SetOutPath "$INSTDIR"
  WriteRegStr HKCU "Software\Quorvane" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quorvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Quorvane developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\quorvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Off unless chosen: bin\ at the end of the user's PATH, so a console anywhere finds
; quorvane-cli.exe.
Section /o "添加到 PATH" path
  ReadRegStr $0 HKCU "Environment" "Path"
  ${WordFind} "$0" "$INSTDIR\bin" "E+1{" $1
  ${If} ${Errors}
    ${If} $0 == ""
      WriteRegExpandStr HKCU "Environment" "Path" "$INSTDIR\bin"
    ${Else}
      WriteRegExpandStr HKCU "Environment" "Path" "$0;$INSTDIR\bin"
    ${EndIf}
    WriteRegDWORD HKCU "Software\Quorvane" "AddedToPath" 1
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
SectionEnd

; Only what the installer put there: a folder the person chose may hold other files.
Section "Uninstall"
  ReadRegDWORD $0 HKCU "Software\Quorvane" "AddedToPath"
  ${If} $0 == 1
    ReadRegStr $1 HKCU "Environment" "Path"
    ${WordReplace} "$1" ";$INSTDIR\bin" "" "+" $1
    ${WordReplace} "$1" "$INSTDIR\bin" "" "+" $1
    WriteRegExpandStr HKCU "Environment" "Path" "$1"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
  Delete "$SMPROGRAMS\Quorvane.lnk"
  Delete "$SMPROGRAMS\Quorvane 命令行.lnk"
  Delete "$DESKTOP\Quorvane.lnk"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share\quorvane"
  RMDir "$INSTDIR\share"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Quorvane"
SectionEnd
