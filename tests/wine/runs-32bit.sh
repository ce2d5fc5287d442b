#!/usr/bin/env bash
# Says how this machine runs 32-bit x86 programs, and so the 32-bit Wine
# loader, with one word on stdout:
#   native    the kernel runs them itself;
#   emulated  the kernel hands them to an emulator registered with
#             binfmt_misc (qemu-user), which runs them many times slower;
#   none      the kernel refuses them (built without ia32 emulation, or
#             booted with it off) and no emulator is registered: the reason
#             goes to stderr and the exit status is 1.
# Any other failure of the loader counts as "runs", so that a broken install
# fails loudly where the loader is used instead of passing for a machine
# without 32-bit support.
#
#   runs-32bit.sh --why
#
# prints instead the one sentence every script that tells the user why it
# runs or skips the 32-bit build prints, and exits with 0.
loader=/usr/lib/wine/wine
binfmt=/proc/sys/fs/binfmt_misc

why() {  # native|emulated|none
  case $1 in
    native) echo "32-bit x86 programs run natively here" ;;
    emulated)
      echo "32-bit x86 programs run here only under emulation (qemu-user), many times slower" ;;
    *)
      echo "this machine's kernel runs no 32-bit x86 programs (ia32 emulation is off) and no" \
           "emulator is registered for them, so the 32-bit Wine loader cannot start;" \
           "scripts/install-deps.sh registers qemu-user for them" ;;
  esac
}
# An enabled binfmt_misc entry whose magic is the header of a 32-bit
# little-endian x86 ELF program (class 01 at byte 4, machine 0x0003 at 18).
emulator_registered() {
  local entry
  grep -qs '^enabled' "$binfmt/status" || return 1
  for entry in "$binfmt"/*; do
    case ${entry##*/} in register | status) continue ;; esac
    grep -qs '^enabled' "$entry" &&
      grep -qsE '^magic 7f454c4601.{26}0300' "$entry" && return 0
  done
  return 1
}

mode() {
  if [ -e "$loader" ]; then
    "$loader" --version >/dev/null 2>&1
    # 126: the shell could not execute the file (ENOEXEC from the kernel).
    if [ $? -eq 126 ]; then
      echo none
      return
    fi
  fi
  if emulator_registered; then echo emulated; else echo native; fi
}

runs=$(mode)
if [ "${1:-}" = --why ]; then
  why "$runs"
  exit 0
fi
echo "$runs"
if [ "$runs" = none ]; then
  why none >&2
  exit 1
fi
