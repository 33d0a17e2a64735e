#!/usr/bin/env bash
# Start-up cost of the desktop window against the floor of Qt 6 Widgets itself,
# all under Xvfb: the time from starting the process to its window being
# mapped and to its first frame reaching the server (its first XDamage
# report), and the resident memory 2 s after that. Median of RUNS runs each,
# taken in turns. The desktop window opens at 1024x768, so the floor it is set
# against is a bare window of that size whose one label is placed by a layout
# (bench/qt_floor/floor.cpp): it loads the fonts before it is mapped, as any
# window showing laid-out text must, and holds a backing store of the same
# 3 MiB. The target is at most 1.15 times that floor. The label alone, sized
# to its text (a window of about 100x30 with almost no backing store), is
# shown for comparison. With --accessibility, every program starts with
# assistive technology turned on (a session bus of the bench's own, as a
# screen reader sets it), so Qt's AT-SPI bridge is active and the window's
# accessible objects are made.
# usage: bench/gui_startup.sh [--accessibility] [TESSIVO_BIN] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
accessibility=
if [ "${1:-}" = --accessibility ]; then
  accessibility=yes
  shift
fi
bin=${1:-$repo/build/default/tessivo}
runs=${2:-9}

fail() { echo "gui_startup: $*" >&2; exit 1; }
source "$(dirname "$0")/../tests/support/xvfb.sh"
[ -x "$bin" ] || fail "no tessivo binary at $bin (build it, or pass its path)"
command -v Xvfb >/dev/null || fail "Xvfb is not installed"

work=$(mktemp -d)
xvfb_pid= bus_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The floor and the timer, built the way the project builds (Release).
floor_build=$repo/build/bench-qt-floor
cmake -S "$here/qt_floor" -B "$floor_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$floor_build" -j8 >/dev/null

start_xvfb "$work"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM XDG_SESSION_TYPE
if [ -n "$accessibility" ]; then
  start_session_bus "$work"
  /usr/bin/python3 "$repo/tests/gui/e2e/atspi_walk.py" enable || fail "cannot turn on assistive technology"
fi

measure() {  # title program [args] -> "mapped_ms kib first_frame_ms"
  "$floor_build/map_watch" "$1" 2 "${@:2}" || fail "no measure of $2 (Xvfb: $(cat "$work/xvfb.log"))"
}

# One start of each first, so that all find the libraries in the page cache.
measure 'Qt floor' "$floor_build/qt_floor" >/dev/null
measure 'Qt floor' "$floor_build/qt_floor" --window-size >/dev/null
measure Tessivo "$bin" >/dev/null
for i in $(seq "$runs"); do
  measure 'Qt floor' "$floor_build/qt_floor" >>"$work/floor"
  measure 'Qt floor' "$floor_build/qt_floor" --window-size >>"$work/floor_sized"
  measure Tessivo "$bin" >>"$work/tessivo"
done

median() {  # column file
  sort -n -k"$1","$1" "$2" | awk -v col="$1" '{ v[NR] = $col } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
floor_ms=$(median 1 "$work/floor") floor_kib=$(median 2 "$work/floor") floor_frame=$(median 3 "$work/floor")
sized_ms=$(median 1 "$work/floor_sized") sized_kib=$(median 2 "$work/floor_sized") sized_frame=$(median 3 "$work/floor_sized")
app_ms=$(median 1 "$work/tessivo") app_kib=$(median 2 "$work/tessivo") app_frame=$(median 3 "$work/tessivo")

awk -v fm="$floor_ms" -v fk="$floor_kib" -v ff="$floor_frame" -v sm="$sized_ms" -v sk="$sized_kib" \
    -v sf="$sized_frame" -v am="$app_ms" -v ak="$app_kib" -v af="$app_frame" -v runs="$runs" \
    -v a11y="${accessibility:+ with the accessibility bridge active}" 'BEGIN {
  printf "GUI start-up under Xvfb%s, median of %d runs each\n", a11y, runs
  printf "%-28s %12s %13s %15s\n", "", "mapped (ms)", "painted (ms)", "resident (MiB)"
  printf "%-28s %12.1f %13.1f %15.1f\n", "Qt floor at 1024x768", sm, sf, sk / 1024
  printf "%-28s %12.1f %13.1f %15.1f\n", "Qt label sized to its text", fm, ff, fk / 1024
  printf "%-28s %12.1f %13.1f %15.1f\n", "tessivo", am, af, ak / 1024
  printf "%-28s %12.2f %13.2f %15.2f   (target: at most 1.15)\n", "tessivo / floor 1024x768", am / sm, af / sf, ak / sk
  printf "%-28s %12.2f %13.2f %15.2f\n", "tessivo / label", am / fm, af / ff, ak / fk
}'
