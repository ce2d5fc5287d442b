#!/usr/bin/env bash
# Builds Tilemoory (i686, the program users run) and runs it under Wine in a
# virtual desktop with a taskbar, in a private prefix; on a machine that runs
# no 32-bit code, the x86_64 build.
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
arch=i686
if ! tests/wine/runs-32bit.sh; then
  echo "Running the x86_64 build instead."
  arch=x86_64
fi
build=build/$arch
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tilemoory
exe=$(realpath "$build/win32/tilemoory.exe")

export WINEPREFIX=$(realpath -m build/wine-run)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The 64-bit explorer makes the desktop and starts the program in it.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -d "$WINEPREFIX" ] || "$wine" wineboot -i
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" explorer /desktop=Tilemoory,1600x900 "$exe"
