#!/usr/bin/env bash
# Installs what building and testing Tilemoory needs on a Debian machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail

pkgs=(cmake g++ googletest libgtest-dev libbenchmark-dev
      g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64
      wine64 xvfb imagemagick x11-utils xdotool
      nsis zip unzip p7zip-full)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
