#!/usr/bin/env bash
# Installs what building and testing Tilemoory needs on a Debian machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail

sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"

# The shipped program is 32-bit: running it (and its tests) under Wine needs
# the i386 architecture and Wine's 32-bit half.
foreign=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  foreign=(i386)
fi

pkgs=(cmake g++ gcc googletest libgtest-dev libbenchmark-dev
      g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64
      wine64 wine32:i386 xvfb imagemagick x11-utils xdotool
      nsis zip unzip p7zip-full)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ ${#foreign[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
