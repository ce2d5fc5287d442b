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
# WINE_TEST_DESKTOP=WxH gives the prefix a virtual desktop of that size with
# a taskbar, in which the program starts directly (so its exit code is
# passed on); WINE_TEST_XINERAMA=STUB_DIR the monitor-layout rig instead, its
# heads in WINE_TEST_HEADS ("WxH+X+Y,...", the primary first). The prefix
# keeps the setting.
#
# A 32-bit program on a machine that runs no 32-bit code cannot be run at
# all: the script says so and exits with 77, which CTest counts as a skipped
# test. The session's pieces are tests/wine/session.sh's.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.sh
. "$here/session.sh"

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
if [ "$loader" = /usr/lib/wine/wine ] && [ "$("$here/runs-32bit.sh" 2>/dev/null)" = none ]; then
  echo "run-in-wine: skipped $(basename "$1"): it is a 32-bit program, and" \
       "$("$here/runs-32bit.sh" --why)" >&2
  exit 77
fi
export WINEPREFIX="$prefix"

# Wine first, while its display still exists.
trap session_stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
if ! flock -w 600 9; then
  echo "run-in-wine: $prefix is still in use after 10 minutes" >&2
  exit 1
fi

if [ -n "${WINE_TEST_DISPLAY:-}" ]; then
  export DISPLAY="$WINE_TEST_DISPLAY"
else
  read -r -a screen_args <<<"${WINE_TEST_XVFB_ARGS:--screen 0 1600x900x24}"
  session_xvfb "${screen_args[@]}" || exit 1
fi
session_prefix "$prefix" "${WINE_TEST_TEMPLATE:-}" || exit 1
if [ -n "${WINE_TEST_DESKTOP:-}" ]; then
  session_desktop "$WINE_TEST_DESKTOP" || exit 1
elif [ -n "${WINE_TEST_XINERAMA:-}" ]; then
  session_layout_rig "$WINE_TEST_XINERAMA" "${WINE_TEST_HEADS:-}" || exit 1
fi

# In the background, so that a signal from CTest's timeout is handled at
# once instead of after the program ends.
"$loader" "$@" 9>&- &
wait $!
exit $?
