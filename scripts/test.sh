#!/usr/bin/env bash
# Builds everything (native, i686 and x86_64) and runs every test:
# - native: the unit tests of the portable code, with the sanitizers;
# - i686, the build users run: everything under Wine (the same unit tests
#   built by the cross compiler, the Win32 tests, the end-to-end tests) and
#   the packaging tests;
# - x86_64: its own unit, Win32, end-to-end and packaging tests under Wine.
# On a machine whose kernel runs no 32-bit code, the i686 tree's tests under
# Wine are reported as skipped; the x86_64 tree runs them all.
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

build build/native -DCMAKE_BUILD_TYPE=Debug
build build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
build build/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release

status=0
ctest --test-dir build/native --output-on-failure || status=1
ctest --test-dir build/i686 --output-on-failure || status=1
ctest --test-dir build/x86_64 --output-on-failure || status=1
# Said last, where it is seen: the i686 tree's Wine tests were skipped.
if ! tests/wine/runs-32bit.sh 2>/dev/null; then
  echo "test.sh: the i686 build's tests under Wine were skipped: this machine runs no" \
       "32-bit x86 programs. The x86_64 build ran every suite." >&2
fi
exit $status
