; The per-user installer of Tilemoory: no administrator rights, installs into
; the user's own programs folder, adds a Start-menu entry and an uninstaller
; listed in "Apps and features". make-packages.sh runs makensis with:
;   ARCH     i686 or x86_64, the architecture of the program
;   VERSION  the program's version, "2.0"
;   STAGE    a folder holding tilemoory.exe, README.txt and LICENSE.txt
;   ICON     the program's icon
;   OUTFILE  the installer to write

; The x86_64 program needs 64-bit Windows anyway, so its installer is 64-bit
; too; the i686 one runs everywhere.
!if "${ARCH}" == "x86_64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Tilemoory"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; What the program itself writes: its autostart entry and its settings.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Tilemoor"
!define SETTINGS_KEY "Software\Tilemoor"
; The name of the program's single-instance mutex: it exists while it runs.
!define INSTANCE_MUTEX "Local\Tilemoory.Instance"
; The program's main form: the window class of its forms and the caption of
; its main form. Closing that form ends the program.
!define FORM_CLASS "TilemooryForm"
!define MAIN_FORM_CAPTION "Tile Moor"
; Rounds of 250 ms to wait for it to end: 10 s.
!define CLOSE_ROUNDS 40

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
OutFile "${OUTFILE}"
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all
SetCompressor /SOLID lzma
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) The Tilemoory authors. MIT License."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tilemoory.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now (Alt+W shows the grid)"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; A running Tilemoory holds its exe open, and Windows cannot replace or
; delete it. It is asked to end as Windows asks a program: a close to its main
; form, which ends it as its Exit does. Its lock goes before the process has
; let go of the exe, so the process itself is waited for. Should it stay, the
; user is asked to end it; a silent run then gives up with exit code 2 and
; changes nothing.
Var WasRunning

!macro CloseRunningFunction un
Function ${un}CloseRunning
  StrCpy $WasRunning 0
  StrCpy $2 0
  ; The process of the first form window found (SYNCHRONIZE), or 0.
  StrCpy $4 0
  check:
    ; SYNCHRONIZE access is enough to see that the mutex exists.
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .r0'
    StrCmp $0 0 unlocked
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $WasRunning 1
    ; Every form window of that name: the grid overlay shares it, and a
    ; close only hides the overlay. Asked again on each round, in case the
    ; program was still starting.
    StrCpy $3 0
  close:
    System::Call 'user32::FindWindowExW(p 0, p r3, w "${FORM_CLASS}", w "${MAIN_FORM_CAPTION}") p .r3'
    StrCmp $3 0 wait
    StrCmp $4 0 0 post
    System::Call 'user32::GetWindowThreadProcessId(p r3, *i .r5)'
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r5) p .r4'
  post:
    System::Call 'user32::PostMessageW(p r3, i ${WM_CLOSE}, p 0, p 0)'
    Goto close
  unlocked:
    StrCmp $4 0 free
    ; WAIT_OBJECT_0 (0): the process has ended.
    System::Call 'kernel32::WaitForSingleObject(p r4, i 0) i .r0'
    IntCmp $0 0 0 wait wait
    System::Call 'kernel32::CloseHandle(p r4)'
    StrCpy $4 0
    Goto free
  wait:
    Sleep 250
    IntOp $2 $2 + 1
    IntCmp $2 ${CLOSE_ROUNDS} 0 check 0
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} is running and does not end.$\r$\n$\r$\nChoose Exit from its menu in the notification area, then click Retry." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  retry:
    StrCpy $2 0
    Goto check
  free:
FunctionEnd
!macroend
!insertmacro CloseRunningFunction ""
!insertmacro CloseRunningFunction "un."

Section "${PRODUCT}"
  Call CloseRunning
  SetOutPath "$INSTDIR"
  File "${STAGE}\tilemoory.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tilemoory.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tilemoory.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tilemoory authors"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; The user had it running: the new one takes its place.
  StrCmp $WasRunning 1 0 +2
  Exec '"$INSTDIR\tilemoory.exe"'
SectionEnd

Section "Uninstall"
  Call un.CloseRunning
  ; Only what the installer put there: the folder may hold the user's files.
  Delete "$INSTDIR\tilemoory.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
