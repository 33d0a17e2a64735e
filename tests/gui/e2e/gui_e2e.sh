#!/usr/bin/env bash
# The real binary in a real X server (Xvfb): the window appears under its
# title at 1024x768, typing into two Ohm's-law boxes shows the solved values,
# which can be selected with the mouse; a screen reader's view through AT-SPI
# (on a session bus of its own) shows the named frame and cards and every box
# described by the result beside it, following the typing and the arrows;
# closing the window ends the program with status 0; at scale factor 2 it
# opens at 2048x1536 pixels on a screen that holds that and fits a smaller
# one; without any display the program says so in one line and exits 1. A screenshot of the window and what
# a reader finds in one card are kept in ARTEFACT_DIR.
# usage: gui_e2e.sh TESSIVO_BIN LAYOUT_PROBE X11_TOOL ARTEFACT_DIR
set -euo pipefail
bin=$1 probe=$2 x11=$3 artefacts=$4
atspi_walk=$(dirname "$0")/atspi_walk.py

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../../support/xvfb.sh"
for tool in Xvfb xdotool import dbus-daemon; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (tools/deps installs it)"

work=$(mktemp -d)
xvfb_pid= app_pid= bus_pid=
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  stop_xvfb
  # The accessibility bus it started goes with it.
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$artefacts"
display_vars=(-u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)

# No display at all: one line on standard error, status 1, no core dump.
set +e
env "${display_vars[@]}" "$bin" >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 1 ] || fail "without a display the exit status is $status, not 1: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "without a display something went to standard output"
[ "$(wc -l <"$work/err")" = 1 ] || fail "without a display standard error is not one line: $(cat "$work/err")"
grep -qx 'tessivo: cannot open the window: no display: neither WAYLAND_DISPLAY nor DISPLAY is set' "$work/err" ||
  fail "unexpected message without a display: $(cat "$work/err")"
echo "no display: $(cat "$work/err")"

start_xvfb "$work"

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# A session bus of the test's own, with assistive technology turned on as a
# screen reader turns it on.
start_session_bus "$work"
/usr/bin/python3 "$atspi_walk" enable || fail "cannot turn on assistive technology on the session bus"

# Where the boxes and results are, from the same window laid out offscreen.
"$probe" ohm.power.input ohm.current.input ohm.resistance.result ohm.voltage.result \
  elec.watts.input elec.hours.input elec.rate.input >"$work/layout"
centre() { awk -v key="$1" '$1 == key { print int($2 + $4 / 2), int($3 + $5 / 2) }' "$work/layout"; }
# A point on the first characters of a text, where a click lands on a word.
text_start() { awk -v key="$1" '$1 == key { print $2 + 4, int($3 + $5 / 2) }' "$work/layout"; }

env "${display_vars[@]}" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$bin" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
wait_for_window "starting the program"

geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Geometry: 1024x768$' <<<"$geometry" || fail "window geometry: $geometry"
[ "$(xdotool getwindowname "$window")" = Tessivo ] || fail "window title: $(xdotool getwindowname "$window")"

# Waits until the text selected in the window equals $1.
selection_is() {
  local got=
  for _ in $(seq 50); do
    got=$("$x11" primary 2>/dev/null) || got=
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  echo "selection: '$got', wanted '$1'" >&2
  return 1
}

type_into() {  # key text
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(centre "$1") click 1
  xdotool type --delay 30 "$2"
}
select_text() {  # key: a triple click selects the whole text
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(text_start "$1") click --repeat 3 --delay 80 1
}

xdotool windowfocus "$window" 2>/dev/null || true
type_into ohm.power.input 12
type_into ohm.current.input 2
select_text ohm.voltage.result
selection_is '6 Volts(V)' || fail "the voltage result does not show 6 Volts(V)"
select_text ohm.resistance.result
selection_is '3 Ohms(Ω)' || fail "the resistance result does not show 3 Ohms(Ω)"
echo "typed 12 W and 2 A: the window shows 3 Ohms(Ω) and 6 Volts(V)"

# What a screen reader hears: 100 W for 10 hours a day at $0.15 costs $4.50 a
# month; one press of ▶ shows GPT-4.
type_into elec.watts.input 100
type_into elec.hours.input 10
type_into elec.rate.input 0.15
/usr/bin/python3 "$atspi_walk" check "$artefacts/atspi_electricity_card.txt" \
  "Electricity Cost/Power (W)=Daily kWh 1 kWh" "Electricity Cost/Hours / Day=Monthly kWh 30 kWh" \
  "Electricity Cost/Days / Month=Monthly cost \$4.50" "Electricity Cost/Rate (\$/kWh)=Yearly cost \$54.00" \
  "Ohm's Law & Watts Law/Voltage (V)=Voltage 6 Volts(V)" \
  --press "Next model=Model GPT-4" || fail "what a screen reader finds is not what the window shows"
echo "screen reader: frame Tessivo, a named card for each calculator, each box described by its result:"
cat "$artefacts/atspi_electricity_card.txt"

# Back in the first box (which drops the selection), then the pointer off the
# widgets so that the picture shows no hover.
# shellcheck disable=SC2046
xdotool mousemove --window "$window" $(centre ohm.power.input) click 1
xdotool mousemove --window "$window" 1000 760
sleep 0.3
import -window "$window" "$artefacts/gui_window.png"
echo "screenshot: $artefacts/gui_window.png"

# Huge results wrap at every width instead of being cut off: pictures to look at.
replace_in() {  # key text
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(centre "$1") click 1
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
}
# Below first: the taller Ohm's-law card moves what is under it.
replace_in elec.rate.input 1e25
replace_in ohm.power.input 1e30
xdotool mousemove --window "$window" 1000 760
for width in 1024 600 400; do
  xdotool windowsize "$window" "$width" 768
  sleep 0.5
  import -window "$window" "$artefacts/gui_window_huge_${width}.png"
done
echo "screenshots with huge results: $artefacts/gui_window_huge_{1024,600,400}.png"

"$x11" close "$window"
wait_for_end "$app_pid" "its window was closed"
app_pid=
[ "$status" = 0 ] || fail "exit status after closing the window is $status: $(cat "$work/app.err")"
echo "window closed: exit status 0"

# At scale factor 2: 2048x1536 pixels where the screen holds that, no larger
# than a smaller screen (Xvfb has no window manager, so there is no frame).
opens_at() {  # screen size, expected window size
  stop_xvfb
  # Else start_xvfb may read the last server's display number before the new
  # server's output has emptied the file, and then an empty one.
  rm -f "$work/display"
  start_xvfb "$work" "$1"
  env "${display_vars[@]}" DISPLAY="$DISPLAY" QT_SCALE_FACTOR=2 "$bin" >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
  wait_for_window "starting at scale 2 on a $1 screen"
  geometry=$(xdotool getwindowgeometry "$window")
  grep -q "Geometry: $2\$" <<<"$geometry" || fail "at scale 2 on a $1 screen: $geometry, wanted $2"
  "$x11" close "$window"
  wait_for_end "$app_pid" "its window was closed at scale 2"
  [ "$status" = 0 ] || fail "exit status $status after closing the window at scale 2"
  app_pid=
  echo "scale 2 on a $1 screen: the window is $2"
}
opens_at 2400x1800 2048x1536
opens_at 1600x1200 1600x1200
opens_at 1280x1024 1280x1024
