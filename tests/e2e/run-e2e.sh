#!/usr/bin/env bash
# Runs the end-to-end test program under Wine inside a virtual desktop with
# a taskbar and a notification area, and exits with the program's exit code.
#
#   run-e2e.sh PREFIX_DIR e2e_tests.exe [ARGS...]
#
# The desktop is 1600x900 (a work area of 1600x880 above the taskbar) and
# fits the runner's default Xvfb screen (WINE_TEST_XVFB_ARGS asks for
# another, as the resolution-change run does). It is asked for in the prefix's
# registry (tests/wine/session.sh), so that the program can be started
# directly instead of through "explorer /desktop=...", which would not pass
# its exit code on.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 PREFIX_DIR PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
WINE_TEST_DESKTOP=1600x900 exec "$here/../wine/run-in-wine.sh" "$@"
