#!/usr/bin/env bash
# Exits 0 when this machine can run the 32-bit Wine loader, and 1, with the
# reason on stderr, when its kernel refuses 32-bit x86 programs altogether
# (built without ia32 emulation, or booted with it off). Any other failure
# counts as "can run", so that a broken install fails loudly where the
# loader is used instead of passing for a machine without 32-bit support.
loader=/usr/lib/wine/wine
[ -e "$loader" ] || exit 0
"$loader" --version >/dev/null 2>&1
# 126: the shell could not execute the file (ENOEXEC from the kernel).
if [ $? -eq 126 ]; then
  echo "this machine's kernel runs no 32-bit x86 programs (ia32 emulation is off)," \
       "so the 32-bit Wine loader cannot start" >&2
  exit 1
fi
exit 0
