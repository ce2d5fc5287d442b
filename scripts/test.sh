#!/usr/bin/env bash
# Builds everything (native, i686 and x86_64) and runs every test:
# - native: the unit tests of the portable code, with the sanitizers;
# - i686, the build users run: everything under Wine (the same unit tests
#   built by the cross compiler, the Win32 tests, the end-to-end tests) and
#   the packaging tests;
# - x86_64: its own unit, Win32, end-to-end and packaging tests under Wine.
# Where 32-bit programs run only under emulation (tests/wine/runs-32bit.sh),
# the i686 tree runs its unit and Win32 tests and an end-to-end smoke set;
# where they do not run at all, its tests under Wine are skipped. The x86_64
# tree runs them all everywhere. The last lines say which set ran, and why.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
build() {  # build DIR [cmake args...]
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# Both Windows trees copy their Wine prefixes from one template; the i686
# tree's smoke set runs the x86_64 tree's test drivers.
template=$(pwd)/build/wineprefix-template
wine_template=-DTILEMOORY_WINE_TEMPLATE=$template
runs32=$(tests/wine/runs-32bit.sh 2>/dev/null || true)
# Under emulation the template takes minutes of one core: it is made while
# the trees build, with the i686 unit tests' prefix (what the i686 tree's
# first test would make).
prefixes=""
if [ "$runs32" = emulated ]; then
  WINE_TEST_TEMPLATE=$template tests/wine/run-in-wine.sh build/i686/tests/wineprefix-unit \
    cmd /c exit >/dev/null 2>&1 &
  prefixes=$!
fi
build build/native -DCMAKE_BUILD_TYPE=Debug
build build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  "$wine_template" -DTILEMOORY_X64_TREE="$(pwd)/build/x86_64"
build build/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  "$wine_template"

status=0
if [ "$runs32" = emulated ]; then
  # A failed template is made again, and reported, by the first test.
  wait "$prefixes" || true
  # An emulated 32-bit program keeps one core busy for minutes (each start of
  # tilemoory.exe alone takes about a minute) while the other stays idle, so
  # the i686 tree's tests run beside the others, their lines marked "i686|".
  # One at a time: with two emulated programs as well, both cores are taken
  # and the x86_64 tree's end-to-end timing suffers.
  (ctest --test-dir build/i686 --output-on-failure 2>&1 | sed -u 's/^/i686| /') &
  i686_tests=$!
  ctest --test-dir build/native --output-on-failure || status=1
  ctest --test-dir build/x86_64 --output-on-failure || status=1
  wait "$i686_tests" || status=1
else
  ctest --test-dir build/native --output-on-failure || status=1
  ctest --test-dir build/i686 --output-on-failure || status=1
  ctest --test-dir build/x86_64 --output-on-failure || status=1
fi
# Said last, where it is seen: what the i686 tree ran, and why.
why=$(tests/wine/runs-32bit.sh --why)
case $runs32 in
  native)
    echo "test.sh: $why: the i686 build ran every suite under Wine, as the x86_64" \
         "build did." ;;
  emulated)
    echo "test.sh: $why: the i686 build ran its unit tests, its Win32 tests and an" \
         "end-to-end smoke set (start-up, a drag and its undo, the settings dialog, the" \
         "keyboard dialogs, a monitor left of the primary), driven by the x86_64 test" \
         "programs; its other end-to-end and install tests were skipped. The x86_64" \
         "build ran every suite." ;;
  *)
    echo "test.sh: the i686 build's tests under Wine were skipped: $why. The x86_64" \
         "build ran every suite." ;;
esac >&2
exit $status
