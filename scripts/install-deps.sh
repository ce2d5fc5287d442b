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

# Where the kernel refuses 32-bit x86 programs, it is told to hand them to
# qemu-user, so that the shipped 32-bit build runs (and is tested) under Wine
# all the same, if many times slower. The F flag opens the emulator at once,
# so the entry works in every mount namespace; it lasts until the next boot.
runs32=$(dirname "$0")/../tests/wine/runs-32bit.sh
register_qemu() {
  local binfmt=/proc/sys/fs/binfmt_misc magic mask
  if ! dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q "install ok installed"; then
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      qemu-user-static || return 1
  fi
  [ -e "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt" || return 1
  if [ -e "$binfmt/qemu-i386" ]; then
    # Registered, but switched off.
    echo 1 | $sudo tee "$binfmt/qemu-i386" >/dev/null || return 1
    done="switched on the qemu-user handler registered for i386 programs"
  else
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" |
      $sudo tee "$binfmt/register" >/dev/null || return 1
    done="registered qemu-user with binfmt_misc for i386 programs"
  fi
  "$runs32" >/dev/null
}
if [ "$("$runs32" 2>/dev/null)" = none ]; then
  done=""
  if register_qemu; then
    echo "install-deps: $done, because this kernel refuses 32-bit x86 programs:" \
         "$("$runs32" --why)."
  else
    # Not fatal: everything else still builds and runs, and the 32-bit
    # build's tests under Wine are reported as skipped.
    echo "install-deps: this kernel refuses 32-bit x86 programs and qemu-user could not" \
         "be registered for them here; the 32-bit build's tests under Wine will be skipped." >&2
  fi
fi
