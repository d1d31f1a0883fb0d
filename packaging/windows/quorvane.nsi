; The Windows installer: for the current user (no administrator asked for), into
; %LOCALAPPDATA%\Programs\Quorvane, with Start-menu entries and an uninstaller. The program
; goes to bin\ and its data to share\quorvane\, so it knows itself installed and keeps what the
; person saves in %APPDATA%\quorvane, which the uninstaller leaves alone. Windows 10 or later,
; as Qt 6 needs.
; Run as administrator (or with /AllUsers, which needs it) it installs for all users instead:
; into Program Files, with the all-users Start menu, and the firewall lets both programs take
; the boards' answers on UDP 8114 on private and domain networks; the uninstaller removes those
; rules again. /CurrentUser installs for the current user even as administrator.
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
!define ADMIN_TEXT "为所有用户安装或卸载 Quorvane 需要以管理员身份运行。"
; The rules' names, as the firewall's list shows them.
!define RULE_WINDOW "Quorvane"
!define RULE_CLI "Quorvane 命令行"

; 1 when installed for all users: Program Files, HKLM, the firewall rules.
Var AllUsers

; Administrator, and in Windows 10 elevated: only then may the installer write for all users.
!macro IsAdministrator result
  UserInfo::GetAccountType
  Pop ${result}
!macroend

; For all users from here on: the all-users Start menu and desktop, HKLM through SHCTX.
!macro ForAllUsers
  StrCpy $AllUsers 1
  SetShellVarContext all
!macroend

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
  ; The current user's folder, read before the context turns to all users.
  StrCpy $4 "$LOCALAPPDATA\Programs\Quorvane"
  StrCpy $AllUsers 0
  !insertmacro IsAdministrator $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/AllUsers" $2
  ${IfNot} ${Errors}
    ${If} $0 != "Admin"
      MessageBox MB_ICONSTOP "${ADMIN_TEXT}" /SD IDOK
      SetErrorLevel 4
      Quit
    ${EndIf}
    !insertmacro ForAllUsers
  ${Else}
    ClearErrors
    ${GetOptions} $1 "/CurrentUser" $2
    ${If} ${Errors}
    ${AndIf} $0 == "Admin"
      !insertmacro ForAllUsers
    ${EndIf}
  ${EndIf}
  ; The folder of an earlier install for all users, else Program Files; /D= still wins.
  ${If} $AllUsers == 1
    ReadRegStr $3 HKCU "Software\Quorvane" "InstallDir"
    ${If} $INSTDIR == $4
    ${OrIf} $INSTDIR == $3
      ReadRegStr $2 HKLM "Software\Quorvane" "InstallDir"
      ${If} $2 != ""
        StrCpy $INSTDIR $2
      ${Else}
        StrCpy $INSTDIR "$PROGRAMFILES64\Quorvane"
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro WaitUntilClosed
  ; Installed for all users when the machine's uninstall entry names this folder.
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    !insertmacro IsAdministrator $1
    ${If} $1 != "Admin"
      MessageBox MB_ICONSTOP "${ADMIN_TEXT}" /SD IDOK
      SetErrorLevel 4
      Quit
    ${EndIf}
    !insertmacro ForAllUsers
  ${EndIf}
FunctionEnd

!macro RemoveFromFirewall name
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${name}"'
  Pop $0
!macroend

; A program may take the boards' answers on UDP 8114 on private and domain networks. A rule that
; cannot be added is said, and the installation goes on: the person can allow it by hand. An
; earlier install's rule of that name goes first, so that installing again leaves one.
!macro AllowInFirewall name program
  !insertmacro RemoveFromFirewall "${name}"
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="${name}" dir=in action=allow program="${program}" protocol=UDP localport=8114 profile=private,domain'
  Pop $0
  ${If} $0 != 0
    DetailPrint "未能添加防火墙规则 ${name} ($0)"
    MessageBox MB_ICONEXCLAMATION "未能添加防火墙规则「${name}」。请在「允许应用通过 Windows 防火墙」中允许 ${program}。" /SD IDOK
  ${EndIf}
!macroend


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
  CreateShortcut "$SMPROGRAMS\Quorvane 快速入门.lnk" "$INSTDIR\doc\README.zh-CN.html"
  WriteRegStr SHCTX "Software\Quorvane" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Quorvane"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Quorvane developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\quorvane.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  ${If} $AllUsers == 1
    !insertmacro AllowInFirewall "${RULE_WINDOW}" "$INSTDIR\bin\quorvane.exe"
    !insertmacro AllowInFirewall "${RULE_CLI}" "$INSTDIR\bin\quorvane-cli.exe"
  ${EndIf}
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
    DeleteRegValue HKCU "Software\Quorvane" "AddedToPath"
    DeleteRegKey /ifempty HKCU "Software\Quorvane"
  ${EndIf}
  ${If} $AllUsers == 1
    !insertmacro RemoveFromFirewall "${RULE_WINDOW}"
    !insertmacro RemoveFromFirewall "${RULE_CLI}"
  ${EndIf}
  Delete "$SMPROGRAMS\Quorvane.lnk"
  Delete "$SMPROGRAMS\Quorvane 命令行.lnk"
  Delete "$SMPROGRAMS\Quorvane 快速入门.lnk"
  Delete "$DESKTOP\Quorvane.lnk"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share\quorvane"
  RMDir "$INSTDIR\share"
  RMDir /r "$INSTDIR\licenses"
  RMDir /r "$INSTDIR\doc"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "Software\Quorvane"
SectionEnd
