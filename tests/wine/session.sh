# A Wine session for the tests, the benchmarks, scripts/run.sh and the
# screenshot script, sourced by them:
#
#   . tests/wine/session.sh
#
# It gives the pieces of a session, each a function:
#   session_xvfb [XVFB ARGS...]   a private Xvfb (it picks a free display
#                                 number itself); DISPLAY is set to it
#   session_prefix DIR [TEMPLATE] the prefix DIR ready, copied from TEMPLATE
#                                 (made first if need be) or made by wineboot
#   session_desktop SIZE          in $WINEPREFIX: a virtual desktop of SIZE
#                                 (WxH) with a taskbar, for every program
#                                 started directly
#   session_layout_rig STUB HEADS in $WINEPREFIX: no virtual desktop, and the
#                                 monitors of a layout ("WxH+X+Y,...", X
#                                 coordinates, the primary first) reported by
#                                 the stand-in libXinerama.so.1 in STUB, which
#                                 Wine reads without XRandR
#   session_stop                  Wine's processes of $WINEPREFIX ended, then
#                                 the Xvfb
#   is_wine_prefix DIR            whether DIR holds a Wine prefix
# The settings of the desktop and the rig hold from the next start of Wine's
# processes; each function that changes them ends those of $WINEPREFIX.

session_wine64=/usr/lib/wine/wine64
session_wineserver=/usr/lib/wine/wineserver
session_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEDEBUG="${WINEDEBUG:--all}"
# No offer to install Mono or Gecko may stop an unattended run, and no menu
# entries are written into the user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
session_xvfb_pid=""
session_xvfb_dir=""
session_stub=""  # the stand-in's directory a layout rig put in LD_LIBRARY_PATH

# Polls until a command succeeds or the deadline (in seconds) passes.
session_wait_for() {  # SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

session_xvfb() {  # [XVFB ARGS...]
  local args=("$@")
  [ ${#args[@]} -gt 0 ] || args=(-screen 0 1600x900x24)
  session_xvfb_dir=$(mktemp -d)
  # Descriptors 8 and 9 may hold the callers' locks, which the server must
  # not keep.
  Xvfb -displayfd 3 -nolisten tcp "${args[@]}" 3>"$session_xvfb_dir/display" 8>&- 9>&- \
    >"$session_xvfb_dir/xvfb.log" 2>&1 &
  session_xvfb_pid=$!
  if ! session_wait_for 30 grep -q . "$session_xvfb_dir/display"; then
    echo "session: Xvfb did not start:" >&2
    cat "$session_xvfb_dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$session_xvfb_dir/display")"
}

session_stop() {
  # Each step may find nothing left to stop (Wine gone already): under
  # set -e in an exit trap, a failure here would replace the script's status.
  if [ -n "${WINEPREFIX:-}" ]; then
    "$session_wineserver" -k 8>&- 9>&- 2>/dev/null || true
    "$session_wineserver" -w 8>&- 9>&- 2>/dev/null || true
  fi
  if [ -n "$session_xvfb_pid" ]; then
    kill "$session_xvfb_pid" 2>/dev/null || true
    wait "$session_xvfb_pid" 2>/dev/null || true
    session_xvfb_pid=""
  fi
  [ -z "$session_xvfb_dir" ] || rm -rf "$session_xvfb_dir"
  session_xvfb_dir=""
  return 0
}

# A prefix has its drive links or its registry files; only such a directory
# (or an empty one) is ever cleared for a new prefix.
is_wine_prefix() {  # DIR
  [ -e "$1/dosdevices" ] || compgen -G "$1/*.reg" >/dev/null
}

# A prefix is ready once its marker is there, written only after a complete
# wineboot, so that one left half made by an interrupted run is made again.
# One made while this machine could not run 32-bit programs lacks the 32-bit
# half (a 32-bit program then fails with "could not load kernel32.dll"):
# where they run now, it is made again.
session_prefix_ready() {  # DIR
  [ -f "$1/.ready" ] &&
    { [ "$("$session_here/runs-32bit.sh" 2>/dev/null)" = none ] ||
      [ -e "$1/drive_c/windows/syswow64/kernel32.dll" ]; }
}

# Clears DIR for a new prefix, unless it holds something else.
session_clear_for_prefix() {  # DIR
  if [ -e "$1" ] && [ -n "$(ls -A "$1")" ] && ! is_wine_prefix "$1"; then
    echo "session: $1 is not a Wine prefix; not touching it" >&2
    return 1
  fi
  rm -rf "$1"
}

session_boot_prefix() {  # DIR
  session_clear_for_prefix "$1" || return 1
  echo "session: making the Wine prefix $1" >&2
  mkdir -p "$(dirname "$1")"
  if ! WINEPREFIX=$1 "$session_wine64" wineboot -i 8>&- 9>&- >/dev/null 2>&1 ||
     ! WINEPREFIX=$1 "$session_wineserver" -w 8>&- 9>&-; then
    echo "session: wineboot failed" >&2
    return 1
  fi
  touch "$1/.ready"
}

session_prefix() {  # DIR [TEMPLATE]
  local prefix template
  prefix=$(realpath -m "$1")
  template=${2:+$(realpath -m "$2")}
  session_prefix_ready "$prefix" && return 0
  if [ -z "$template" ]; then
    session_boot_prefix "$prefix"
    return
  fi
  mkdir -p "$(dirname "$template")" "$(dirname "$prefix")"
  (
    exec 8>"$template.lock"
    if ! flock -w 1800 8; then
      echo "session: $template is still being made after 30 minutes" >&2
      exit 1
    fi
    session_prefix_ready "$template" || session_boot_prefix "$template" || exit 1
    session_clear_for_prefix "$prefix" || exit 1
    # Copied aside first, so that an interrupted copy is never taken for a prefix.
    rm -rf "$prefix.part"
    cp -a "$template" "$prefix.part" && mv "$prefix.part" "$prefix"
  )
}

# A registry value of $WINEPREFIX set, or deleted without a DATA.
session_reg() {  # KEY VALUE [DATA]
  if [ $# -ge 3 ]; then
    "$session_wine64" reg add "$1" /v "$2" /d "$3" /f 8>&- 9>&- >/dev/null 2>&1
  else
    "$session_wine64" reg delete "$1" /v "$2" /f 8>&- 9>&- >/dev/null 2>&1 || true
  fi
}

# Ends Wine's processes of $WINEPREFIX, so that the next start reads the
# settings anew.
session_restart_wine() {
  "$session_wineserver" -k 8>&- 9>&- 2>/dev/null
  "$session_wineserver" -w 8>&- 9>&- 2>/dev/null
  return 0
}

session_desktop() {  # SIZE
  # The monitors are the desktop's own: no stand-in of an earlier rig.
  unset TILEMOORY_XINERAMA_HEADS
  if [ -n "$session_stub" ]; then
    LD_LIBRARY_PATH=$(sed -e "s#\(^\|:\)$session_stub\(:\|$\)#\1#; s#^:##; s#:\$##" <<<"${LD_LIBRARY_PATH:-}")
    [ -n "$LD_LIBRARY_PATH" ] || unset LD_LIBRARY_PATH
    session_stub=""
  fi
  # The prefix keeps the settings: only a change is written.
  if grep -qs '^"Desktop"="shell"' "$WINEPREFIX/user.reg" &&
     grep -qs "^\"shell\"=\"$1\"" "$WINEPREFIX/user.reg" &&
     ! grep -qs '^"UseXRandR"=' "$WINEPREFIX/user.reg"; then
    return 0
  fi
  session_reg 'HKCU\Software\Wine\X11 Driver' UseXRandR
  session_reg 'HKCU\Software\Wine\Explorer' Desktop shell &&
    session_reg 'HKCU\Software\Wine\Explorer\Desktops' shell "$1" || return 1
  session_restart_wine
}

session_layout_rig() {  # STUB_DIR HEADS
  if [ ! -f "$1/libXinerama.so.1" ]; then
    echo "session: no libXinerama.so.1 in $1" >&2
    return 1
  fi
  # Wine reads the monitors when its first process starts.
  export TILEMOORY_XINERAMA_HEADS=$2
  session_stub=$1
  case ":${LD_LIBRARY_PATH:-}:" in
    *":$1:"*) ;;
    *) export LD_LIBRARY_PATH="$1${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" ;;
  esac
  if grep -qs '^"UseXRandR"="N"' "$WINEPREFIX/user.reg" &&
     ! grep -qs '^"Desktop"="shell"' "$WINEPREFIX/user.reg"; then
    return 0
  fi
  session_reg 'HKCU\Software\Wine\Explorer' Desktop
  session_reg 'HKCU\Software\Wine\X11 Driver' UseXRandR N || return 1
  session_restart_wine
}
