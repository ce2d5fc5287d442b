#!/usr/bin/env bash
# Runs the monitor-layout tests under Wine, once per layout the test program
# declares, and fails if any run fails.
#
#   run-layout-e2e.sh [--layout NAME] PREFIX_DIR STUB_DIR layout_e2e_tests.exe [ARGS...]
#
# With --layout, only that layout runs.
# STUB_DIR holds the stand-in libXinerama.so.1. Each run gets a private Xvfb
# with one screen as large as the layout, and the stand-in reports the
# layout's heads to Wine, which without XRandR takes its monitors from
# Xinerama (the rig of tests/wine/session.sh). The prefix has no virtual
# desktop, so there is no taskbar and each monitor's work area is the whole
# monitor.
set -uo pipefail

only=""
if [ "${1:-}" = --layout ] && [ $# -ge 2 ]; then
  only=$2
  shift 2
fi
if [ $# -lt 3 ]; then
  echo "usage: $0 [--layout NAME] PREFIX_DIR STUB_DIR PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
runner="$here/../wine/run-in-wine.sh"
prefix=$1
stub=$(realpath "$2")
program=$3
shift 3
# A display of the caller's would not have the layout's size.
unset WINE_TEST_DISPLAY WINE_TEST_XVFB_ARGS WINE_TEST_DESKTOP

if [ ! -f "$stub/libXinerama.so.1" ]; then
  echo "run-layout-e2e: no libXinerama.so.1 in $stub" >&2
  exit 1
fi

# Lines of "name WxH heads", the heads in X coordinates.
layouts=$("$runner" "$prefix" "$program" --layouts | tr -d '\r')
listed=$?  # with pipefail: the runner's own status
# 77: the runner cannot run this program on this machine; the test is skipped.
[ "$listed" -eq 77 ] && exit 77
if [ "$listed" -ne 0 ] || [ -z "$layouts" ]; then
  echo "run-layout-e2e: $program listed no layouts" >&2
  exit 1
fi
if [ -n "$only" ]; then
  layouts=$(grep "^$only " <<<"$layouts")
  if [ -z "$layouts" ]; then
    echo "run-layout-e2e: $program has no layout $only" >&2
    exit 1
  fi
fi

status=0
while read -r name size heads; do
  echo "=== layout $name: screen $size, heads $heads"
  TILEMOORY_LAYOUT=$name WINE_TEST_XINERAMA=$stub WINE_TEST_HEADS=$heads \
  WINE_TEST_XVFB_ARGS="-screen 0 ${size}x24" \
    "$runner" "$prefix" "$program" "$@" || status=1
done <<<"$layouts"
exit $status
