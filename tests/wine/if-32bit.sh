#!/usr/bin/env bash
# Runs a command only where this machine runs 32-bit x86 programs the way
# MODE says (native or emulated, as runs-32bit.sh tells), and otherwise exits
# with 77, which CTest counts as a skipped test, saying why.
#
#   if-32bit.sh MODE COMMAND [ARGS...]
#
# The 32-bit tree picks its end-to-end tests this way: the full suite where
# 32-bit programs run natively, a smoke set where they run only under
# emulation, many times slower.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 native|emulated COMMAND [ARGS...]" >&2
  exit 2
fi
want=$1
shift
runs32=$(dirname "$0")/runs-32bit.sh
runs=$("$runs32" 2>/dev/null)
if [ "$runs" != "$want" ]; then
  why=$("$runs32" --why)
  case $runs in
    native) why+=", and the full suite runs instead" ;;
    emulated) why+=", too slowly for this set, and the smoke set runs instead" ;;
  esac
  echo "if-32bit: skipped: $why" >&2
  exit 77
fi
exec "$@"
