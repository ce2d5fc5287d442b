#!/usr/bin/env bash
# Builds Tilemoory (i686, the program users run) and runs it under Wine in a
# virtual desktop with a taskbar, in a private prefix. Where the kernel runs
# no 32-bit code, scripts/install-deps.sh has it run under emulation.
# With $DISPLAY set, the desktop opens on that display and the script waits
# until Tilemoory exits (tray menu, Exit). Without one, it runs a short demo
# on a private Xvfb instead: Alt+W over a notepad window, then a drag across
# a few cells, and saves a picture of each step:
#   build/tilemoory-grid.png    the grid over notepad;
#   build/tilemoory-placed.png  notepad placed on the cells the drag spanned.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  echo "No \$DISPLAY: running a demo on a private Xvfb."
  exec scripts/screenshot.sh build/tilemoory-grid.png build/tilemoory-placed.png
fi

scripts/install-deps.sh
build=build/i686
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tilemoory

# The session of tests/wine/session.sh on this display: the prefix a copy of
# the tests' template, made once, with a virtual desktop that the program
# starts in.
WINE_TEST_DISPLAY=$DISPLAY WINE_TEST_TEMPLATE=build/wineprefix-template WINE_TEST_DESKTOP=1600x900 \
  exec tests/wine/run-in-wine.sh build/wine-run "$(realpath "$build/win32/tilemoory.exe")"
