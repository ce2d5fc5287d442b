#!/usr/bin/env bash
# Builds the benchmarks, runs them all (the Windows ones under Wine, for the
# shipped i686 build and for x86_64, in sessions of tests/wine/session.sh on
# private Xvfb displays, some of them in monitor layouts a stand-in Xinerama
# library reports), prints the tables of Tilemoory against its floors and
# writes the same tables, with the date and the core count, to
# docs/PERFORMANCE.md. The targets are the i686 build's. Everything below the
# "## Notes" heading of that file is kept as it was.
#
# Settings (environment):
#   BENCH_REPS            repetitions of each Windows measurement (default 7)
#   BENCH_IDLE_SECONDS    length of one idle window (default 30)
#   BENCH_NATIVE_BUILD, BENCH_X64_BUILD, BENCH_I686_BUILD
#                         build trees (default build/bench-native, ...)
#   BENCH_FAMILIES        only these families, separated by spaces: lookup,
#                         rebuild, drag, startup, idle, count, show, each (default
#                         all). The tables then show their rows alone and are
#                         printed only: docs/PERFORMANCE.md is left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

reps=${BENCH_REPS:-7}
idle_seconds=${BENCH_IDLE_SECONDS:-30}
native=$(realpath -m "${BENCH_NATIVE_BUILD:-build/bench-native}")
x64=$(realpath -m "${BENCH_X64_BUILD:-build/bench-x86_64}")
i686=$(realpath -m "${BENCH_I686_BUILD:-build/bench-i686}")

families=${BENCH_FAMILIES:-}
# Whether a family is measured in this run.
runs() { [ -z "$families" ] || [[ " $families " == *" $1 "* ]]; }

scripts/install-deps.sh

# Only where the kernel runs 32-bit code itself is the i686 build measured:
# under emulation the figures would be the emulator's, not the program's.
# Elsewhere the run measures x86_64 alone and says so in the table.
i686_skipped=""
case $(tests/wine/runs-32bit.sh 2>/dev/null) in
  native) ;;
  emulated)
    i686_skipped="$(tests/wine/runs-32bit.sh --why), so the figures would be the emulator's" ;;
  *) i686_skipped=$(tests/wine/runs-32bit.sh --why) ;;
esac
[ -z "$i686_skipped" ] || echo "== i686: not measured: $i686_skipped" >&2

jobs=$(nproc)
build() {  # build DIR TARGETS [cmake args...]
  local dir=$1 targets=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$dir" -j "$jobs" --target $targets
}
echo "== building" >&2
if runs lookup; then build "$native" cell_lookup_bench >&2; fi
windows_targets="tilemoory floor bench_program tilemoory_bench"
if [ -z "$i686_skipped" ]; then
  build "$i686" "$windows_targets" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >&2
fi
# With the stand-in libXinerama.so.1 of the monitor-layout rig, which the
# tree builds with the host's compiler.
build "$x64" "$windows_targets xinerama_stub" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake >&2
xinerama=$x64/tests/e2e/layouts/xinerama

work=$(mktemp -d)

# ------------------------------------------------------------------- Wine

# shellcheck source=../tests/wine/session.sh
. tests/wine/session.sh
wine=$session_wine64
# The prefixes are copies of the tests' template.
template=$root/build/wineprefix-template
trap 'session_stop; rm -rf "$work"' EXIT

# A private Xvfb of the given size and a Wine virtual desktop of the same
# size with a taskbar; or, given the heads of a monitor layout
# ("WxH+X+Y,...", X coordinates, the primary first), no virtual desktop and
# those monitors, each its own work area.
start_session() {  # WIDTHxHEIGHT [HEADS]
  local size=$1 heads=${2:-}
  session_xvfb -screen 0 "${size}x24"
  session_prefix "$WINEPREFIX" "$template"
  if [ -n "$heads" ]; then
    session_layout_rig "$xinerama" "$heads"
  else
    session_desktop "$size"
  fi
  # Tilemoory starts on its defaults: a 12 x 12 grid.
  "$wine" reg delete 'HKCU\Software\Tilemoor' /f >/dev/null 2>&1 || true
}
stop_session() { session_stop; }

winpath() { local p=${1//\//\\}; echo "Z:$p"; }

: >"$work/results-native"
if runs lookup; then
  echo "== cell lookup (native)" >&2
  if ! "$native/bench/cell_lookup_bench" --benchmark_repetitions="$reps" \
    --benchmark_color=false 2>"$work/lookup.log" >"$work/lookup.out"; then
    cat "$work/lookup.log" >&2
    exit 1
  fi
  grep '^RESULT' "$work/lookup.out" >"$work/results-native"
fi

# The desktops of the grid-show rows, in monitor layouts: name|first row|
# X screen|heads (X coordinates, the primary first)|what the table calls it.
show_desktops='one|8a|1920x1080|1920x1080+0+0|one 1920 x 1080 monitor
three|8b|5760x1080|1920x1080+0+0,1920x1080+1920+0,1920x1080+3840+0|three 1920 x 1080 monitors (5760 x 1080)
twouhd|8c|7680x2160|3840x2160+0+0,3840x2160+3840+0|two 3840 x 2160 monitors (7680 x 2160)'
# The same for a grid on each monitor, with a 1920 x 1080 monitor beside a
# 3840 x 2160 one (the rectangle that holds them is 5760 x 2160).
each_desktops='one|9a|1920x1080|1920x1080+0+0|one 1920 x 1080 monitor
three|9b|5760x1080|1920x1080+0+0,1920x1080+1920+0,1920x1080+3840+0|three 1920 x 1080 monitors
twouhd|9c|7680x2160|3840x2160+0+0,3840x2160+3840+0|two 3840 x 2160 monitors
mixed|9d|5760x2160|1920x1080+0+0,3840x2160+1920+0|a 1920 x 1080 monitor beside a 3840 x 2160 one'

# Every Windows row for one build tree, into results-ARCH. The 32-bit
# programs run in the same kind of prefix: a prefix holds both halves.
windows_rows() {  # ARCH TREE
  local arch=$1 tree=$2
  local exe floor driver program
  exe=$(winpath "$tree/win32/tilemoory.exe")
  floor=$(winpath "$tree/bench/win32/floor.exe")
  driver=$tree/bench/win32/tilemoory_bench.exe
  program=$tree/bench/win32/bench_program.exe
  results=$work/results-$arch
  : >"$results"
  export WINEPREFIX=$tree/bench-wineprefix
  # Output of a Windows program, its RESULT lines kept.
  keep() { tr -d '\r' | grep '^RESULT' >>"$results"; }

  if runs rebuild; then
    echo "== $arch: grid rebuild (Wine, 3840x2160)" >&2
    start_session 3840x2160
    "$wine" "$program" rebuild $((reps * 3)) | keep
    stop_session
  fi

  if runs drag || runs startup || runs show || runs idle || runs count; then
    echo "== $arch: drag, start-up, idle (Wine, 1920x1080)" >&2
    start_session 1920x1080
    if runs drag; then "$wine" "$program" placement $((reps * 3)) | keep; fi
    if runs startup; then
      for _ in $(seq "$reps"); do "$wine" "$program" startup | keep; done
    fi
    if runs show; then "$wine" "$program" show $((reps * 2)) | keep; fi
    if runs drag; then "$wine" "$driver" drag "$exe" "$floor" "$reps" | keep; fi
    if runs startup; then
      # Wine's shell keeps a window for every tray icon ever added, and each
      # start on that desktop is slower than the last (a third slower after
      # 25 of each), Tilemoory's the more as it makes more windows: every
      # pair of starts gets a fresh shell, as at a logon.
      for _ in $(seq $((reps * 2))); do
        session_restart_wine
        "$wine" "$driver" startup "$exe" "$floor" 1 | keep
      done
    fi
    if runs idle; then "$wine" "$driver" idle "$exe" "$floor" "$reps" "$idle_seconds" | keep; fi
    if runs count; then "$wine" "$driver" count "$exe" "$floor" "$reps" | keep; fi
    stop_session
  fi

  # The same desktops for the program and the floor, one to the largest.
  local line name size heads title
  if runs show; then
    while IFS= read -r line; do
      IFS='|' read -r name _ size heads title <<<"$line"
      echo "== $arch: grid show (Wine, $title)" >&2
      start_session "$size" "$heads" </dev/null
      "$wine" "$driver" show "$exe" "$floor" "$reps" "$name" </dev/null | keep
      stop_session </dev/null
    done <<<"$show_desktops"
  fi
  if runs each; then
    while IFS= read -r line; do
      IFS='|' read -r name _ size heads title <<<"$line"
      echo "== $arch: a grid on each monitor (Wine, $title)" >&2
      start_session "$size" "$heads" </dev/null
      "$wine" "$driver" show "$exe" "$floor" "$reps" "$name" each </dev/null | keep
      stop_session </dev/null
    done <<<"$each_desktops"
  fi
  growth "$results" >"$work/growth"
  cat "$work/growth" >>"$results"

  echo "RESULT exe product $(kb "$tree/win32/tilemoory.exe")" >>"$results"
  echo "RESULT exe floor $(kb "$tree/bench/win32/floor.exe")" >>"$results"
}

# How the show grows from one 1920 x 1080 monitor to the largest desktop:
# the median on the largest over the median on one monitor, for each side,
# as RESULT lines.
growth() {  # RESULTS
  awk '
  function median(line,   v, n, i, j, t) {
    n = split(line, v, " ")
    for (i = 1; i <= n; i++) v[i] += 0
    for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  $2 ~ /^show_(one|twouhd)_/ {
    line = ""; for (i = 4; i <= NF; i++) line = line " " $i
    m[$2, $3] = median(line)
  }
  END {
    n = split("pixels ready first_pixels first_ready ws", what, " ")
    for (i = 1; i <= n; i++)
      for (side = 1; side <= 2; side++) {
        s = side == 1 ? "product" : "floor"
        if (m["show_one_" what[i], s] > 0 && (("show_twouhd_" what[i], s) in m))
          printf "RESULT show_growth_%s %s %.4f\n", what[i], s, m["show_twouhd_" what[i], s] / m["show_one_" what[i], s]
      }
  }' "$1"
}

kb() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1024 }'; }

[ -n "$i686_skipped" ] || windows_rows i686 "$i686"
windows_rows x86_64 "$x64"

# ------------------------------------------------------------------ table

# The grid-show rows of each desktop.
show_rows=''
while IFS='|' read -r name row _ _ title; do
  show_rows+="show_${name}_pixels|$row|Grid show, $title: Alt+W until the grid's pixels are on screen; floor: a bare program showing a prepared grid picture|ms|r1.2
show_${name}_ready|$row.i|the same, until the first drag step can run|ms|r1.2
show_${name}_first_pixels|$row.ii|the first show after start-up, until the pixels are on screen|ms|r1.2
show_${name}_first_ready|$row.iii|the first show after start-up, until a drag step can run|ms|r1.2
show_${name}_ws|$row.iv|working set with the grid up|MB|r1.1
show_${name}_ws_peak|$row.v|peak working set after the shows|MB|r1.1
"
done <<<"$show_desktops"
# The rows of a grid on each monitor, after the band's.
each_rows=''
while IFS='|' read -r name row _ _ title; do
  each_rows+="
each_${name}_pixels|$row|A grid on each monitor, $title: Alt+W until every monitor's grid is on screen; floor: a bare program showing a prepared picture of each monitor's grid in a window of its own|ms|r1.2
each_${name}_ready|$row.i|the same, until the first drag step can run|ms|r1.2
each_${name}_first_pixels|$row.ii|the first show after start-up, until the pixels are on screen|ms|r1.2
each_${name}_first_ready|$row.iii|the first show after start-up, until a drag step can run|ms|r1.2
each_${name}_ws|$row.iv|working set with the grids up|MB|r1.1
each_${name}_ws_peak|$row.v|peak working set after the shows|MB|-"
done <<<"$each_desktops"

# key|row|what is measured|unit|target: rN (ratio at most N), aN (Tilemoory's
# figure at most N) or - (none)
windows_table='drag_move|1|Drag, per pointer move: 200 moves over changing cells; floor: bare MoveWindow calls|ms|-
drag_move_input|1b|the same; floor: a bare window that moves notepad on the same pointer moves|ms|-
drag_move_frame|1d|the same; floor: that bare window doing a placement step'"'"'s work: the target shown normal, a layered rounded frame reshaped and moved, the target moved|ms|r1.2
placement|1c|the placement step (Timer10Timer) inside the program, until notepad has the rectangle; floor: a bare MoveWindow|ms|-
placement_show|1c.i|of which ShowWindow(SW_SHOWNORMAL) on the target (asynchronous)|ms|-
placement_frame|1c.ii|of which the frame: width, height, left and top, one reshape for the final size, one move|ms|-
placement_move|1c.iii|of which the move of the target (asynchronous)|ms|-
placement_pump|1c.iv|of which the pass of the message loop|ms|-
placement_land|1c.v|then, until notepad has taken the rectangle|ms|-
drag_latency|2|Drag, one move: SendInput until the target rectangle changes; floor: a bare MoveWindow|ms|-
drag_latency_frame|2.i|of which until the preview frame had the rectangle (it is placed before the target)|ms|-
drag_latency_input|2b|the same; floor: the bare window moving notepad on the same pointer move|ms|-
drag_cpu_program|2c|CPU time per move in the drags of row 1b: the program; floor: the bare window|ms|-
drag_cpu_notepad|2c.i|the same, of notepad, the target|ms|-
drag_cpu_server|2c.ii|the same, of the Wine server|ms|-
drag_cpu_x|2c.iii|the same, of the X server|ms|-
drag_cpu_shell|2c.iv|the same, of the shell (explorer.exe)|ms|-
drag_cpu_frame|2d|CPU time per move of the program; floor: the bare window of row 1d|ms|r1.5
rebuild_12|3a|Grid rebuild (RisiMrezo), 1920 x 1040, 12 x 12; floor: bare GDI drawing|ms|r1.3
rebuild_12_picture|3a.i|of which the copy into the image (nalozislike)|ms|-
rebuild_40|3b|Grid rebuild (RisiMrezo), 3840 x 2160, 40 x 40; floor: bare GDI drawing|ms|r1.3
rebuild_40_picture|3b.i|of which the copy into the image (nalozislike)|ms|-
startup|4|Start-up to the tray icon, less the 750 ms pause; floor: bare tray program|ms|r1.2
startup_inside|4.i|Program::Start inside the process, less the pause, the forms made after the tray icon included|ms|-
startup_splash|4.i.a|of which, before the pause: the splash made, shown and painted|ms|-
startup_icon|4.i.b|of which, after the pause until the tray icon shows: the tray form|ms|-
startup_after_icon|4.i.c|of which, after the tray icon: the overlay, settings, frame and About forms|ms|-
startup_rebuild|4.ii|a grid rebuild at the overlay size, as Form1 creation runs one|ms|-
idle_cpu|5|Idle: CPU time over '"$idle_seconds"' s, overlay hidden; floor: bare 250 ms tick|ms|r1.5
exe|6a|Footprint: stripped exe|KB|a400
working_set|6c|Footprint: peak working set after a drag|MB|r1.3
working_set_start|6c.i|peak working set after start-up, before any drag|MB|-
working_set_picture|6c.ii|peak working set after a drag; floor: the bare window of row 1d, which also keeps the grid picture the program must|MB|r1.1
working_set_start_picture|6c.iii|the same, after start-up, before any drag|MB|r1.2
'"$show_rows"'show_growth_pixels|8d|Growth of the show from one 1920 x 1080 monitor to two 3840 x 2160 (8x the pixels): median on the largest over median on the smallest, until the pixels are on screen|x|r1.0
show_growth_ready|8d.i|the same, until the first drag step can run|x|r1.0
show_growth_first_pixels|8d.ii|the same, the first show after start-up, pixels|x|r1.0
show_growth_first_ready|8d.iii|the same, the first show after start-up, ready|x|r1.0
show_growth_ws|8d.iv|the same, working set with the grid up|x|-
count_change|8e|Grid count changed in the settings dialog (one page step of its trackbar, 12 to 19, 1920 x 1080 desktop): the click until the new grid is on screen; floor: a click that draws the new picture and repaints|ms|r1.2
count_show_pixels|8e.i|then the dialog closed, and Alt+W until the new grid is on screen; floor: its shown picture replaced, hidden and shown|ms|r1.2
count_show_ready|8e.ii|the same, until the first drag step can run|ms|r1.2
show_inside_height|8f|The toggle'"'"'s show inside the program (1920 x 1080 desktop), its steps in order: the height set (no rebuild when unchanged)|ms|-
show_inside_show|8f.i|the overlay shown, activated and painted|ms|-
show_inside_place|8f.ii|top and left set|ms|-
show_inside_pump|8f.iii|the messages the show left, handled|ms|-
show_inside_first_show|8f.iv|the first show after start-up: shown, activated and painted|ms|-
show_inside_first_pump|8f.v|the first show after start-up: the messages it left|ms|-'"$each_rows"
native_table='lookup_x_144|7a|GetCellX, 144 cells; floor: plain linear scan|ns|-
lookup_x_1600|7b|GetCellX, 1600 cells|ns|-
lookup_x_3200|7c|GetCellX, 3200 cells|ns|-
lookup_y_144|7d|GetCelly, 144 cells|ns|-
lookup_y_1600|7e|GetCelly, 1600 cells|ns|-
lookup_y_3200|7f|GetCelly, 3200 cells|ns|-'

# One table: the rows against one results file; without targets when the
# third argument is "no-targets".
render() {  # ROWS RESULTS [no-targets]
  echo "$1" | awk -F'|' -v results="$2" -v targets="${3:-targets}" -v partial="${families:+1}" '
  function sort(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
  }
  # "median (min-max)" of the samples of one side, and the median in m[key, side]
  function stats(key, side,   v, n, i, med) {
    if (!((key, side) in samples)) return "-"
    n = split(samples[key, side], v, " ")
    for (i = 1; i <= n; i++) v[i] += 0
    sort(v, n)
    med = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    m[key, side] = med
    if (n == 1) return fmt(med)
    return fmt(med) " (" fmt(v[1]) "-" fmt(v[n]) ")"
  }
  function fmt(x) { return x >= 100 ? sprintf("%.0f", x) : x >= 10 ? sprintf("%.1f", x) : sprintf("%.2f", x) }
  BEGIN {
    while ((getline line < results) > 0) {
      n = split(line, w, " ")
      key = w[2]; side = w[3]; rest = ""
      for (i = 4; i <= n; i++) rest = rest " " w[i]
      samples[key, side] = samples[key, side] rest
    }
    print "| # | Measure | Unit | Tilemoory: median (min-max) | Floor: median (min-max) | Ratio | Target | Met |"
    print "|---|---|---|---|---|---|---|---|"
  }
  {
    key = $1; p = stats(key, "product"); f = stats(key, "floor")
    if (partial && p == "-" && f == "-") next
    ratio = ((key, "product") in m && (key, "floor") in m && m[key, "floor"] > 0) ? m[key, "product"] / m[key, "floor"] : -1
    target = "-"; met = "-"
    if (targets == "no-targets") $5 = "-"
    if ($5 ~ /^r/) {
      limit = substr($5, 2) + 0; target = "ratio <= " substr($5, 2)
      met = (ratio < 0) ? "no figure" : (ratio <= limit ? "yes" : "no")
    } else if ($5 ~ /^a/) {
      limit = substr($5, 2) + 0; target = "<= " substr($5, 2) " " $4
      met = ((key, "product") in m) ? (m[key, "product"] <= limit ? "yes" : "no") : "no figure"
    }
    printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", $2, $3, $4, p, f, (ratio < 0 ? "-" : sprintf("%.2f", ratio)), target, met
  }'
}

table=$work/table.md
{
  echo "### i686, the shipped build (the targets are its)"
  echo
  if [ -n "$i686_skipped" ]; then
    echo "Not measured in this run: $i686_skipped."
  else
    render "$windows_table" "$work/results-i686"
  fi
  echo
  echo "### x86_64"
  echo
  render "$windows_table" "$work/results-x86_64" no-targets
  echo
  echo "### Native (cell lookup)"
  echo
  render "$native_table" "$work/results-native"
} >"$table"

echo
cat "$table"

# --------------------------------------------------------- docs/PERFORMANCE.md

if [ -n "$families" ]; then
  echo "docs/PERFORMANCE.md left as it is: only $families measured" >&2
  exit 0
fi
doc=docs/PERFORMANCE.md
notes=$work/notes
if [ -f "$doc" ] && grep -q '^## Notes' "$doc"; then
  sed -n '/^## Notes/,$p' "$doc" >"$notes"
else
  printf '## Notes\n' >"$notes"
fi
{
  echo "# Performance"
  echo
  echo "Written by \`scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores"
  echo "($(uname -m) host, $("$wine" --version 2>/dev/null), Xvfb). Every Windows figure is over"
  echo "at least $reps repetitions; the ratio is of the two medians of the same run."
  [ -n "$i686_skipped" ] || echo "Both Windows builds ran in this one run, the i686 build first."
  echo
  cat "$table"
  echo
  cat "$notes"
} >"$doc.tmp"
mv "$doc.tmp" "$root/$doc"
echo
echo "Written to $doc" >&2
