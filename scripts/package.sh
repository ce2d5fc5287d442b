#!/usr/bin/env bash
# Builds the packages of Tilemoory and their SHA-256 sums:
#
#   scripts/package.sh [OUT_DIR]      (default: build/packages)
#
# For i686 (the primary build) and x86_64: the portable ZIP and the per-user
# installer, then SHA256SUMS beside them, then a check of what they hold.
# The builds are build/i686 and build/x86_64 (the trees scripts/test.sh
# uses), or $TILEMOORY_I686_BUILD and $TILEMOORY_X86_64_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

out=$(realpath -m "${1:-build/packages}")
declare -A trees=([i686]=${TILEMOORY_I686_BUILD:-build/i686}
                  [x86_64]=${TILEMOORY_X86_64_BUILD:-build/x86_64})

for arch in i686 x86_64; do
  tree=${trees[$arch]}
  cmake -S . -B "$tree" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$tree" -j "$(nproc)" --target packages
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "${trees[i686]}/CMakeCache.txt")

rm -rf "$out"
mkdir -p "$out"
for arch in i686 x86_64; do
  cp "${trees[$arch]}/packages/Tilemoory-$version-$arch.zip" \
     "${trees[$arch]}/packages/Tilemoory-$version-$arch-setup.exe" "$out/"
done
(cd "$out" && sha256sum Tilemoory-* >SHA256SUMS)

tests/install/check-packages.sh "$out" "$version" i686 x86_64
echo
(cd "$out" && ls -l && cat SHA256SUMS)
