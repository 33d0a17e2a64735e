#!/usr/bin/env bash
# Keystroke to repaint, as the X server sees it, for the desktop window beside
# KCalc and beside the floor of Qt itself (one focused line edit in a bare Qt
# window), all three on one Xvfb: a key pressed through XTest, then the first
# XDamage report on the window (bench/qt_floor/key_paint.cpp). The window's
# keys go to the electricity card's power box, with hours, days and rate
# filled in, so each keystroke changes the box and the four results; KCalc's
# go to its display. ROUNDS rounds of KEYS keystrokes each, the three in
# turns; printed are the medians over the rounds of each round's median, 10th
# and 90th percentile. The target is at most KCalc's median.
# usage: bench/gui_keystroke.sh [TESSIVO_BIN] [ROUNDS] [KEYS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
bin=${1:-$repo/build/default/tessivo}
rounds=${2:-7}
keys=${3:-100}
probe=${PROBE:-$(dirname "$bin")/tests/gui/qt/e2e/gui_layout_probe}

fail() { echo "gui_keystroke: $*" >&2; exit 1; }
source "$here/../tests/support/xvfb.sh"
[ -x "$bin" ] || fail "no tessivo binary at $bin (build it, or pass its path)"
[ -x "$probe" ] || fail "no layout probe at $probe (build the default preset, or set PROBE)"
command -v Xvfb >/dev/null || fail "Xvfb is not installed"
command -v xdotool >/dev/null || fail "xdotool is not installed"
command -v kcalc >/dev/null || fail "kcalc is not installed (apt-get install kcalc), the peer to compare with"

work=$(mktemp -d)
xvfb_pid= pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

floor_build=$repo/build/bench-qt-floor
cmake -S "$here/qt_floor" -B "$floor_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$floor_build" -j4 >/dev/null

start_xvfb "$work" 1920x1200
mkdir -m 700 "$work/runtime" "$work/config"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
unset WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM XDG_SESSION_TYPE

# The largest mapped window of that title or class (a Qt program has small
# helper windows too, and xdotool misses the title of KCalc's main window).
window_titled() {
  local id best= area=0
  for _ in $(seq 100); do
    for id in $( (xdotool search --name "^$1\$"; xdotool search --class "^$1\$") 2>/dev/null); do
      xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')" || continue
      if [ $((WIDTH * HEIGHT)) -gt "$area" ]; then area=$((WIDTH * HEIGHT)) best=$id; fi
    done
    [ "$area" -gt 100 ] && break
    sleep 0.1
  done
  [ -n "$best" ] || fail "no window titled $1"
  echo "$best"
}
click_on() {  # window key
  # shellcheck disable=SC2046
  xdotool mousemove --window "$1" $(awk -v key="$2" '$1 == key { print int($2 + $4 / 2), int($3 + $5 / 2) }' "$work/layout") click 1
  sleep 0.2
}

"$probe" elec.watts.input elec.hours.input elec.days.input elec.rate.input >"$work/layout"
"$bin" >"$work/tessivo.log" 2>&1 & pids+=($!)
tessivo=$(window_titled Tessivo)
kcalc >"$work/kcalc.log" 2>&1 & pids+=($!)
kcalc=$(window_titled KCalc)
"$floor_build/qt_floor" --box >"$work/floor.log" 2>&1 & pids+=($!)
floor=$(window_titled 'Qt floor')
# Side by side: a covered window's paint reaches no damage report.
xdotool windowmove "$kcalc" 1100 0
xdotool windowmove "$floor" 1100 600
sleep 1

xdotool windowfocus --sync "$tessivo"
for field in hours:10 days:30 rate:0.15 watts:35; do
  click_on "$tessivo" "elec.${field%%:*}.input"
  xdotool type --delay 50 "${field#*:}"
done
xdotool mousemove 1910 1190  # off every window: no hover
xdotool windowfocus --sync "$kcalc"
xdotool type --delay 50 35
xdotool windowfocus --sync "$floor"
xdotool key End

for _ in $(seq "$rounds"); do
  for name in tessivo kcalc floor; do
    xdotool windowfocus --sync "${!name}"
    sleep 0.3
    "$floor_build/key_paint" "${!name}" "$keys" >>"$work/$name" || fail "no measure of $name"
  done
done

median() {  # column file
  sort -n -k"$1","$1" "$2" | awk -v col="$1" '{ v[NR] = $col } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf 'Keystroke to repaint under Xvfb (XDamage), %d rounds of %d keys each\n' "$rounds" "$keys"
printf '%-26s %12s %12s %12s\n' '' 'median (ms)' 'p10 (ms)' 'p90 (ms)'
for name in tessivo kcalc floor; do
  label=$name
  [ "$name" = floor ] && label='Qt floor (one line edit)'
  printf '%-26s %12.3f %12.3f %12.3f\n' "$label" "$(median 1 "$work/$name")" "$(median 2 "$work/$name")" \
    "$(median 3 "$work/$name")"
done
awk -v t="$(median 1 "$work/tessivo")" -v k="$(median 1 "$work/kcalc")" -v f="$(median 1 "$work/floor")" 'BEGIN {
  printf "%-26s %12.2f   (target: at most 1.00)\n", "tessivo / KCalc", t / k
  printf "%-26s %12.2f\n", "tessivo / Qt floor", t / f
}'
