#!/usr/bin/env bash
# Takes docs/screenshot.png: Tilemoory's grid over a Wine desktop with a
# taskbar and a notepad window, as the user sees it after Alt+W. Given a
# second file, it then drags across a few cells and takes the grid again
# over notepad placed on them.
#
#   scripts/screenshot.sh [GRID.png [PLACED.png]]
#
# Builds the i686 program, the one users run, in build/i686 and runs it in a
# private Wine prefix there (a copy of the tests' template), on a private
# Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

grid=$(realpath -m "${1:-docs/screenshot.png}")
placed=${2:+$(realpath -m "$2")}
build=$(realpath -m build/i686)
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tilemoory screenshot_tool

runner=tests/wine/run-in-wine.sh
export WINE_TEST_TEMPLATE=build/wineprefix-template
prefix=$build/wine-screenshot
size=1280x720

windows() { echo "Z:${1//\//\\}"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=("$(windows "$work/grid.bmp")")
[ -n "$placed" ] && args+=("$(windows "$work/placed.bmp")")
# A virtual desktop with a taskbar (tests/wine/session.sh), which the tool
# starts in directly.
WINE_TEST_XVFB_ARGS="-screen 0 ${size}x24" WINE_TEST_DESKTOP=$size "$runner" "$prefix" "$build/tests/install/screenshot_tool.exe" \
  "$(windows "$build/win32/tilemoory.exe")" "${args[@]}"
# No date or software stamps, so an unchanged picture gives an unchanged file.
png() {
  mkdir -p "$(dirname "$2")"
  convert "$1" -alpha off -strip -define png:exclude-chunks=date,time "$2"
  echo "Screenshot: $2"
}
png "$work/grid.bmp" "$grid"
[ -z "$placed" ] || png "$work/placed.bmp" "$placed"
