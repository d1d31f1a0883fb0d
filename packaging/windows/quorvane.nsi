; The Windows installer: for the current user by default (no administrator asked for), into
; %LOCALAPPDATA%\Programs\Quorvane, with a Start-menu entry and an uninstaller. The program
; goes to bin\ and its data to share\quorvane\, so it knows itself installed and keeps what the
; person saves in %APPDATA%\quorvane, which the uninstaller leaves alone.
; makensis -DVERSION=2.41 -DSTAGE=<folder with bin\ and share\> -DOUTFILE=<setup.exe>
; A 64-bit installer for a 64-bit program (it also runs where only 64-bit Wine is).
Target amd64-unicode
!include "MUI2.nsh"

Name "Quorvane ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quorvane"
InstallDirRegKey HKCU "Software\Quorvane" "InstallDir"
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Section "Quorvane"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quorvane.lnk" "$INSTDIR\bin\quorvane.exe"
  WriteRegStr HKCU "Software\Quorvane" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quorvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\quorvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there: a folder the person chose may hold other files.
Section "Uninstall"
  Delete "$SMPROGRAMS\Quorvane.lnk"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share\quorvane"
  RMDir "$INSTDIR\share"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Quorvane"
SectionEnd
