#!/usr/bin/env bash
# Runs one Windows test program under Wine and exits with its exit code.
#
#   run-in-wine.sh PREFIX_DIR PROGRAM.exe [ARGS...]
#
# PREFIX_DIR is a private Wine prefix, made on first use and reused after.
# The program sees a private Xvfb display unless WINE_TEST_DISPLAY names one;
# WINE_TEST_XVFB_ARGS replaces the private server's screen arguments (for
# example "+xinerama -screen 0 1920x1080x24 -screen 1 1280x1024x24").
#
# Runs on one prefix take turns (a lock on PREFIX_DIR.lock), because each run
# ends by stopping every Wine process of its prefix.
#
# A 32-bit program on a machine whose kernel runs no 32-bit code cannot be
# run at all: the script says so and exits with 77, which CTest counts as a
# skipped test.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 PREFIX_DIR PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
shift

# The loader matches the program: a 32-bit x86 program file (machine 0x14c
# in its PE header) runs under the 32-bit loader, anything else (a 64-bit
# program, or a built-in such as reg) under the 64-bit one. A prefix made by
# either holds both halves.
wine_for() {
  local program=$1 header machine
  if [ -f "$program" ]; then
    header=$(od -An -tu4 -j60 -N4 "$program" 2>/dev/null | tr -d ' ')
    machine=$(od -An -tx2 -j$((header + 4)) -N2 "$program" 2>/dev/null | tr -d ' ')
    if [ "$machine" = 014c ]; then
      echo /usr/lib/wine/wine
      return
    fi
  fi
  echo /usr/lib/wine/wine64
}
loader=$(wine_for "$1")
if [ "$loader" = /usr/lib/wine/wine ] && ! "$(dirname "$0")/runs-32bit.sh"; then
  echo "run-in-wine: skipped $(basename "$1"): it is a 32-bit program" >&2
  exit 77
fi
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No offer to install Mono or Gecko may stop an unattended run, and no menu
# entries are written into the user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

xvfb_pid=""
workdir=""

cleanup() {
  # Wine first, while its display still exists.
  "$wineserver" -k 9>&- 2>/dev/null
  "$wineserver" -w 9>&- 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  [ -n "$workdir" ] && rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
if ! flock -w 600 9; then
  echo "run-in-wine: $prefix is still in use after 10 minutes" >&2
  exit 1
fi

# Polls until a command succeeds or the deadline (in seconds) passes.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

if [ -n "${WINE_TEST_DISPLAY:-}" ]; then
  export DISPLAY="$WINE_TEST_DISPLAY"
else
  # Xvfb picks a free display number itself and writes it to the file once
  # it accepts connections.
  workdir=$(mktemp -d)
  read -r -a screen_args <<<"${WINE_TEST_XVFB_ARGS:--screen 0 1600x900x24}"
  Xvfb -displayfd 3 -nolisten tcp "${screen_args[@]}" 3>"$workdir/display" 9>&- \
    >"$workdir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if ! wait_for 30 grep -q . "$workdir/display"; then
    echo "run-in-wine: Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$workdir/display")"
fi

# The marker is written only after a complete wineboot, so a prefix left
# half made by an interrupted run is made again.
if [ ! -f "$prefix/.ready" ]; then
  if [ -e "$prefix" ] && [ -n "$(ls -A "$prefix")" ] && [ ! -e "$prefix/dosdevices" ] &&
     ! compgen -G "$prefix/*.reg" >/dev/null; then
    echo "run-in-wine: $prefix is not a Wine prefix; not touching it" >&2
    exit 1
  fi
  rm -rf "$prefix"
  echo "run-in-wine: making the Wine prefix $prefix" >&2
  if ! "$wine64" wineboot -i 9>&- >/dev/null 2>&1 || ! "$wineserver" -w 9>&-; then
    echo "run-in-wine: wineboot failed" >&2
    exit 1
  fi
  touch "$prefix/.ready"
fi

# In the background, so that a signal from CTest's timeout is handled at
# once instead of after the program ends.
"$loader" "$@" 9>&- &
wait $!
exit $?
