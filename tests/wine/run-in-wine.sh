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
# WINE_TEST_TEMPLATE names a prefix to copy instead of making each prefix
# with wineboot: where 32-bit programs run only under emulation, a wineboot
# takes minutes. The template is made on first use, under its own lock.
#
# A 32-bit program on a machine that runs no 32-bit code cannot be run at
# all: the script says so and exits with 77, which CTest counts as a skipped
# test.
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
# A path names a program file; anything else is one of Wine's own.
if [[ $1 == */* ]] && [ ! -f "$1" ]; then
  echo "run-in-wine: there is no $1; is its build tree built?" >&2
  exit 1
fi
loader=$(wine_for "$1")
runs32=$("$(dirname "$0")/runs-32bit.sh" 2>/dev/null)
if [ "$loader" = /usr/lib/wine/wine ] && [ "$runs32" = none ]; then
  "$(dirname "$0")/runs-32bit.sh" >/dev/null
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

# A prefix is ready once its marker is there, written only after a complete
# wineboot, so that one left half made by an interrupted run is made again.
# One made while this machine could not run 32-bit programs lacks the 32-bit
# half (a 32-bit program then fails with "could not load kernel32.dll"):
# where they run now, it is made again.
ready() {  # DIR
  [ -f "$1/.ready" ] &&
    { [ "$runs32" = none ] || [ -e "$1/drive_c/windows/syswow64/kernel32.dll" ]; }
}

# Clears DIR for a new prefix, unless it holds something else.
clear_for_prefix() {  # DIR
  if [ -e "$1" ] && [ -n "$(ls -A "$1")" ] && [ ! -e "$1/dosdevices" ] &&
     ! compgen -G "$1/*.reg" >/dev/null; then
    echo "run-in-wine: $1 is not a Wine prefix; not touching it" >&2
    exit 1
  fi
  rm -rf "$1"
}

boot_prefix() {  # DIR
  clear_for_prefix "$1"
  echo "run-in-wine: making the Wine prefix $1" >&2
  if ! WINEPREFIX=$1 "$wine64" wineboot -i 8>&- 9>&- >/dev/null 2>&1 ||
     ! WINEPREFIX=$1 "$wineserver" -w 8>&- 9>&-; then
    echo "run-in-wine: wineboot failed" >&2
    exit 1
  fi
  touch "$1/.ready"
}

if ! ready "$prefix"; then
  template=${WINE_TEST_TEMPLATE:+$(realpath -m "$WINE_TEST_TEMPLATE")}
  if [ -z "$template" ]; then
    boot_prefix "$prefix"
  else
    mkdir -p "$(dirname "$template")"
    exec 8>"$template.lock"
    if ! flock -w 1800 8; then
      echo "run-in-wine: $template is still being made after 30 minutes" >&2
      exit 1
    fi
    ready "$template" || boot_prefix "$template"
    clear_for_prefix "$prefix"
    # Copied aside first, so that an interrupted copy is never taken for a prefix.
    rm -rf "$prefix.part"
    cp -a "$template" "$prefix.part" && mv "$prefix.part" "$prefix" || exit 1
    exec 8>&-
  fi
fi

# In the background, so that a signal from CTest's timeout is handled at
# once instead of after the program ends.
"$loader" "$@" 9>&- &
wait $!
exit $?
