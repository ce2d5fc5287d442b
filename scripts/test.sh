#!/usr/bin/env bash
# Builds everything (native, x86_64 and i686) and runs every test: the native
# unit tests, then the Win32 and end-to-end tests of the x86_64 build under
# Wine. The i686 build is compiled and linked only: this machine cannot run
# 32-bit code.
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
build build/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
build build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release

status=0
ctest --test-dir build/native --output-on-failure || status=1
# The 32-bit packages are built and their contents checked; nothing 32-bit runs here.
ctest --test-dir build/i686 -L packaging --output-on-failure || status=1
ctest --test-dir build/x86_64 --output-on-failure || status=1
exit $status
