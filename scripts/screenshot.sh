#!/usr/bin/env bash
# Takes docs/screenshot.png: Tilemoory's grid over a Wine desktop with a
# taskbar and a notepad window, as the user sees it after Alt+W.
#
#   scripts/screenshot.sh [OUT.png]
#
# Builds the x86_64 program (this machine cannot run the 32-bit one) in
# $TILEMOORY_BUILD (default build/x86_64) and runs it in a private Wine
# prefix there, on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

out=$(realpath -m "${1:-docs/screenshot.png}")
build=$(realpath -m "${TILEMOORY_BUILD:-build/x86_64}")
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tilemoory screenshot_tool

runner=tests/wine/run-in-wine.sh
prefix=$build/wine-screenshot
size=1280x720
# A virtual desktop with a taskbar, asked for in the prefix so that the tool
# starts in it directly.
if ! grep -qs "^\"shell\"=\"$size\"" "$prefix/user.reg"; then
  "$runner" "$prefix" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null
  "$runner" "$prefix" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "$size" /f >/dev/null
fi

windows() { echo "Z:${1//\//\\}"; }
bmp=$(mktemp --suffix=.bmp)
trap 'rm -f "$bmp"' EXIT
WINE_TEST_XVFB_ARGS="-screen 0 ${size}x24" "$runner" "$prefix" "$build/tests/install/screenshot_tool.exe" \
  "$(windows "$build/win32/tilemoory.exe")" "$(windows "$bmp")"
mkdir -p "$(dirname "$out")"
# No date or software stamps, so an unchanged picture gives an unchanged file.
convert "$bmp" -alpha off -strip -define png:exclude-chunks=date,time "$out"
echo "Screenshot: $out"
