#!/usr/bin/env bash
# Checks the packages of Tilemoory in a folder, as a user would meet them:
#
#   check-packages.sh DIR VERSION ARCH...
#
# For each architecture: the ZIP holds exactly the program, README.txt and
# LICENSE.txt in a folder "Tilemoory"; the program is built for that
# architecture and its version record reads VERSION; the texts have Windows
# line ends; the installer is an NSIS installer for that architecture that
# carries the same three files and an uninstaller. SHA256SUMS, if there, must
# match. Every failure names its package and what was found.
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 DIR VERSION ARCH..." >&2
  exit 2
fi
dir=$1 version=$2
shift 2

for tool in unzip 7z iconv; do
  command -v "$tool" >/dev/null || { echo "check-packages: $tool is missing" >&2; exit 1; }
done

failures=0
fail() {
  echo "FAIL [$case]: $*" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What 7-Zip reports as the processor of a PE file, per architecture.
declare -A cpu_of=([i686]=x86 [x86_64]=x64)
# The x86_64 installer is itself 64-bit; the i686 one runs everywhere.
declare -A nsis_kind=([i686]="NSIS-3 Unicode" [x86_64]="NSIS-3 Unicode 64-bit")

# The fixed and string parts of an executable's version record, as text.
version_record() {
  7z x -so "$1" .rsrc/version.txt 2>/dev/null | iconv -f UTF-16LE -t UTF-8 | tr -d '\r'
}
pe_cpu() {
  7z l "$1" 2>/dev/null | sed -n 's/^CPU = //p' | head -n1
}

for arch in "$@"; do
  name="Tilemoory-$version-$arch"
  zip="$dir/$name.zip"
  setup="$dir/$name-setup.exe"
  out="$work/$arch"
  mkdir -p "$out/zip" "$out/setup"

  case="$name.zip"
  if [ ! -f "$zip" ]; then
    fail "missing: $zip"
  else
    listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
    expected="Tilemoory/LICENSE.txt Tilemoory/README.txt Tilemoory/tilemoory.exe "
    [ "$listed" = "$expected" ] || fail "holds '$listed', expected '$expected'"
    unzip -q -o "$zip" -d "$out/zip" || fail "does not unpack"
    exe="$out/zip/Tilemoory/tilemoory.exe"
    if [ -f "$exe" ]; then
      cpu=$(pe_cpu "$exe")
      [ "$cpu" = "${cpu_of[$arch]}" ] || fail "tilemoory.exe is for '$cpu', expected '${cpu_of[$arch]}'"
      record=$(version_record "$exe")
      grep -q "^FILEVERSION *${version//./ *, *} *, *0 *, *0 *$" <<<"$record" ||
        fail "tilemoory.exe's version record does not read $version:"$'\n'"$record"
      grep -q '"ProductName", *"Tilemoory"' <<<"$record" ||
        fail "tilemoory.exe's version record names no product Tilemoory"
    fi
    for text in README.txt LICENSE.txt; do
      file="$out/zip/Tilemoory/$text"
      [ -s "$file" ] || { fail "$text is missing or empty"; continue; }
      bare=$(grep -c $'[^\r]$' "$file")
      [ "$bare" -eq 0 ] || fail "$text has $bare lines without Windows line ends"
    done
    grep -q "For Windows users" "$out/zip/Tilemoory/README.txt" 2>/dev/null ||
      fail "README.txt has no section for Windows users"
    grep -q "MIT License" "$out/zip/Tilemoory/LICENSE.txt" 2>/dev/null ||
      fail "LICENSE.txt is not the licence"
  fi

  case="$name-setup.exe"
  if [ ! -f "$setup" ]; then
    fail "missing: $setup"
  else
    info=$(7z l "$setup" 2>&1)
    kind=$(sed -n 's/^SubType = //p' <<<"$info")
    [ "$kind" = "${nsis_kind[$arch]}" ] || fail "is '$kind', expected '${nsis_kind[$arch]}'"
    for file in tilemoory.exe README.txt LICENSE.txt uninstall.exe; do
      grep -q " $file\$" <<<"$info" || fail "does not install $file"
    done
    7z x -y -o"$out/setup" "$setup" tilemoory.exe README.txt LICENSE.txt >/dev/null 2>&1 ||
      fail "does not unpack"
    for file in tilemoory.exe README.txt LICENSE.txt; do
      cmp -s "$out/setup/$file" "$out/zip/Tilemoory/$file" ||
        fail "installs a $file other than the ZIP's"
    done
  fi
done

case="SHA256SUMS"
if [ -f "$dir/SHA256SUMS" ]; then
  (cd "$dir" && sha256sum --check --quiet SHA256SUMS) || fail "the sums do not match"
fi

if [ "$failures" -gt 0 ]; then
  echo "check-packages: $failures failure(s)" >&2
  exit 1
fi
echo "check-packages: the packages for $* in $dir hold what they should"
