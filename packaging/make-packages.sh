#!/usr/bin/env bash
# Makes the two packages of one build of Tilemoory:
#
#   make-packages.sh ARCH VERSION EXE OUT_DIR
#
# OUT_DIR/Tilemoory-VERSION-ARCH.zip        the portable program: a folder
#                                           "Tilemoory" with the exe, README.txt
#                                           and LICENSE.txt
# OUT_DIR/Tilemoory-VERSION-ARCH-setup.exe  the per-user installer of the same
#                                           three files (NSIS)
#
# The build runs it (target "packages"); scripts/package.sh makes both
# architectures and their SHA-256 sums.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 ARCH VERSION EXE OUT_DIR" >&2
  exit 2
fi
arch=$1 version=$2 exe=$3
mkdir -p "$4"
out=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
name="Tilemoory-$version-$arch"

for tool in zip makensis; do
  if ! command -v "$tool" >/dev/null; then
    echo "make-packages: $tool is missing; scripts/install-deps.sh installs it" >&2
    exit 1
  fi
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir="$stage/Tilemoory"
mkdir "$dir"
cp "$exe" "$dir/tilemoory.exe"
# Windows line ends: older Notepads show a text with bare line feeds as one line.
sed 's/\r*$/\r/' "$root/README.md" >"$dir/README.txt"
sed 's/\r*$/\r/' "$here/LICENSE.txt" >"$dir/LICENSE.txt"

# Dated by the last commit, so that the same sources give the same ZIP.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
touch -d "@$epoch" "$dir" "$dir"/*

rm -f "$out/$name.zip" "$out/$name-setup.exe"
(cd "$stage" && TZ=UTC zip -q -X -D "$out/$name.zip" \
  Tilemoory/tilemoory.exe Tilemoory/README.txt Tilemoory/LICENSE.txt)

makensis -V2 -NOCD \
  "-DARCH=$arch" "-DVERSION=$version" "-DSTAGE=$dir" \
  "-DICON=$root/app/tilemoory.ico" "-DOUTFILE=$out/$name-setup.exe" \
  "$here/tilemoory.nsi"

echo "$out/$name.zip"
echo "$out/$name-setup.exe"
