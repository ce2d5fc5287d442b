#!/usr/bin/env bash
# Builds Tilemoory (x86_64; this machine cannot run the 32-bit build) and runs
# it under Wine in a virtual desktop with a taskbar, in a private prefix.
# With $DISPLAY set, the desktop opens on that display and the script waits
# until Tilemoory exits (tray menu, Exit). Without one, it uses a private
# Xvfb, saves a screenshot of the desktop after start-up and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/x86_64
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tilemoory
exe=$(realpath "$build/win32/tilemoory.exe")

export WINEPREFIX=$(realpath -m build/wine-run)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -d "$WINEPREFIX" ] || "$wine" wineboot -i

xvfb_pid=""
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ -n "${DISPLAY:-}" ]; then
  "$wine" explorer /desktop=Tilemoory,1600x900 "$exe"
  exit 0
fi

echo "No \$DISPLAY: running on a private Xvfb."
fdfile=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x900x24 3>"$fdfile" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do grep -q . "$fdfile" && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$fdfile")"
rm -f "$fdfile"

"$wine" explorer /desktop=Tilemoory,1600x900 "$exe" &
# Start-up pauses 750 ms on its splash; give the tray icon time to appear.
sleep 6
shot=$(realpath -m build/tilemoory-desktop.png)
import -window root "$shot"
echo "Screenshot of the desktop after start-up: $shot"
