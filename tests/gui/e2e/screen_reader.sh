#!/usr/bin/env bash
# What a blind user hears: the real binary in Xvfb with Debian's Orca running
# headless on the test's own session bus, its speech taken from its debug
# output. Tab into a box holding "12" is heard as "12", an edit is followed by
# the results it changed, a refusal is heard when it appears, an unreadable
# box is heard to count as 0, entering a card reads its title and description
# but none of its captions, and ▶ is followed by the model it shows. Typed at
# 150 ms a key, "250.00" and "1,000" are heard once, after the last key, and
# not cut off; Tab 165 ms after typing keeps the focus speech whole, the
# announcement after it; the refusal is heard again on coming back to the
# box; Orca's status bar command repeats the last announcement (Orca here
# starts after the window, as for a user who turns it on later); a copy from
# a box's menu is confirmed without the card being read again; flat review
# meets the announcer last, not first. Orca never
# gets content it cannot speak. Ctrl+Q ends the program with status 0.
# Orca's speech lines and screenshots of the refusal and of a marked box are
# kept in ARTEFACT_DIR. If Orca cannot start, the test fails and says why.
# usage: screen_reader.sh TESSIVO_BIN ARTEFACT_DIR
set -euo pipefail
bin=$1 artefacts=$2
here=$(dirname "$0")

fail() {
  echo "FAIL: $*" >&2
  if [ -s "${work:-/nonexistent}/orca.log" ]; then
    echo "--- what Orca said:" >&2
    speech >&2 || true
  fi
  exit 1
}
source "$here/../../support/xvfb.sh"
for tool in Xvfb xdotool import dbus-daemon; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (tools/deps installs it)"
/usr/bin/python3 -c 'import orca.debug' 2>/dev/null ||
  fail "Orca cannot be imported by /usr/bin/python3: orca is not installed (tools/deps installs it)"

work=$(mktemp -d)
xvfb_pid= app_pid= bus_pid= orca_pid=
cleanup() {
  [ -z "$orca_pid" ] || kill "$orca_pid" 2>/dev/null || true
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  stop_xvfb
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$artefacts"

# Every place Orca or the program might keep something is the test's own.
mkdir -m 700 "$work/runtime" "$work/home" "$work/orca-prefs"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state"
export GSETTINGS_BACKEND=memory
unset WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM XDG_SESSION_TYPE QT_ACCESSIBILITY

start_xvfb "$work"
start_session_bus "$work"
/usr/bin/python3 "$here/atspi_walk.py" enable || fail "cannot turn on assistive technology on the session bus"

"$bin" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
wait_for_window "starting the program"

/usr/bin/python3 "$here/orca_speech.py" "$work/orca.log" "$work/orca-prefs" >"$work/orca.out" 2>&1 &
orca_pid=$!
for _ in $(seq 300); do
  grep -q 'ORCA: Starting ATSPI registry' "$work/orca.log" 2>/dev/null && break
  kill -0 "$orca_pid" 2>/dev/null || fail "Orca exited at start: $(tail -n 20 "$work/orca.out")"
  sleep 0.1
done
grep -q 'ORCA: Starting ATSPI registry' "$work/orca.log" 2>/dev/null ||
  fail "Orca did not start within 30 s: $(tail -n 20 "$work/orca.out")"

# The utterances, one a line: Orca logs each as
#   HH:MM:SS.ffffff - SPEECH OUTPUT: 'text'[ voice=name][ ]{voice settings}
# (flat review's lines with the settings in a list: '[{...}]')
speech() {
  sed -nE "/^[0-9:.]+ - SPEECH OUTPUT: '/{s/^[0-9:.]+ - SPEECH OUTPUT: '//; s/'( voice=[a-z]+)? ?(\{.*\}|\[\{.*\}\])$//; p}" "$work/orca.log"
}
# The utterances and, as a line "<interrupted>", each time Orca cut its speech.
events() {
  sed -nE "/^[0-9:.]+ - SPEECH OUTPUT: '/{s/^[0-9:.]+ - SPEECH OUTPUT: '//; s/'( voice=[a-z]+)? ?(\{.*\}|\[\{.*\}\])$//; p}
           /DEFAULT: Interrupting presentation/{s/.*/<interrupted>/; p}" "$work/orca.log"
}
mark() {
  heard_before=$(speech | wc -l)
  events_before=$(events | wc -l)
}
# What happened since the last mark.
since_mark() { events | tail -n +"$((events_before + 1))"; }
# Orca's echo of a typed key, as it logs it ("1 ", "dash ", "comma ").
is_echo() { grep -qxE '([a-z0-9]|dash|comma|period|dot|tab|left shift|space|Insert|KP_Insert) ?'; }
# After keys typed at 150 ms: one announcement, matching $1, after the last
# key's echo, and nothing cutting it for a while. $2 says what it is.
heard_once_after_keys() {
  hear "$1" "$2" >/dev/null
  sleep 1.5  # time for anything cutting it, or a second announcement
  local lines announced=0 last_echo=0 at=0 n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    if [ "$line" = "<interrupted>" ]; then
      [ "$announced" = 0 ] || fail "Orca cut off the announcement of $2 (after: $(since_mark | tr '\n' '|'))"
    elif printf '%s\n' "$line" | is_echo; then
      last_echo=$n
    else
      announced=$((announced + 1))
      at=$n
      printf '%s\n' "$line" | grep -qE -- "$1" || fail "Orca said '$line' where only $2 was due (all: $(since_mark | tr '\n' '|'))"
    fi
  done < <(since_mark)
  [ "$announced" = 1 ] || fail "Orca said $announced announcements for $2, not one: $(since_mark | tr '\n' '|')"
  [ "$at" -gt "$last_echo" ] || fail "the announcement of $2 came before the last key: $(since_mark | tr '\n' '|')"
  echo "  heard once, after the last key: $(since_mark | sed -n "${at}p")"
}
# Waits until Orca, since the last mark, has said a line matching the
# extended regular expression $1; $2 says what that was.
hear() {
  local line
  for _ in $(seq 150); do
    line=$(speech | tail -n +"$((heard_before + 1))" | grep -E -m1 -- "$1") && {
      echo "  heard: $line"
      return 0
    }
    sleep 0.1
  done
  fail "Orca did not say $2 (a line matching /$1/) within 15 s"
}
# Presses KEY ($1: Tab or shift+Tab), at a human pace, until Orca says a line
# matching $2 for the new focus ($3 says what that is): the stops on the way
# are the cards' business, not this test's. Fails after 60 stops, more than
# the window has.
press_until() {
  local key=$1 line said
  shift
  for _ in $(seq 60); do
    said=$(speech | wc -l)
    press "$key"
    for _ in $(seq 30); do  # the focus speech, within 3 s
      [ "$(speech | wc -l)" -gt "$said" ] && break
      sleep 0.1
    done
    sleep 0.3  # and the rest of it
    line=$(speech | tail -n +"$((said + 1))" | grep -E -m1 -- "$1") && {
      echo "  heard: $line"
      return 0
    }
  done
  fail "Orca did not say $2 (a line matching /$1/) within 60 presses of $key"
}
step() {
  echo "$1"
  mark
}
press() { xdotool key --delay 150 "$@"; }
# At a human pace: 150 ms a key.
type_text() { xdotool type --delay 150 -- "$1"; }

xdotool windowfocus "$window" 2>/dev/null || true
step "start: the first box has focus"
hear '^Power 0 Watts\(W\)$' "the first box's result"

step "Tab, then type 12 into Current (A)"
press Tab
hear '^Current \(A\) text\.$' "the box's caption"
mark
type_text 12
hear '^Current 12 Amps\(A\)$' "the new current"

step "Shift+Tab and Tab: into the box holding 12"
press shift+Tab
hear '^Power \(W\) text\.$' "the box before"
mark
press Tab
hear '^12 selected\.$' "the whole value 12 as the box's line"
speech | tail -n +"$((heard_before + 1))" | grep -qx '1 selected\.' && fail "Orca read the value as '1 selected.'"

step "Tab twice to Voltage (V) and type 3"
press Tab Tab
hear '^Voltage \(V\) text\.$' "the voltage box"
mark
type_text 3
hear 'Power 36 Watts\(W\).*Resistance 0\.25 Ohms\(Ω\)' "the power and resistance that follow"

step "Shift+Tab to Resistance (Ω) and type -4"
press shift+Tab
hear '^Resistance \(Ω\) text\.$' "the resistance box"
mark
type_text -4
hear '^power and resistance must be non-negative' "the refusal"
sleep 0.3
import -window "$window" "$artefacts/gui_refusal.png"
echo "  screenshot: $artefacts/gui_refusal.png"

step "Tab away and back: the refusal is heard again with the box"
press Tab
hear '^Voltage \(V\) text\.$' "the voltage box"
mark
press shift+Tab
hear '^-4 selected\.$' "the refused value"
hear '^power and resistance must be non-negative\. Resistance 0 Ohms\(Ω\)' "the refusal first in the box's description"

step "type abc after it: the box is marked, the refusal goes"
type_text abc
hear '^Not a number: counted as 0\. Power 36 Watts\(W\)' "that the text counts as 0, and the results again"
# The pointer off the widgets, so that the picture shows no hover.
xdotool mousemove --window "$window" 1000 760
sleep 0.3
import -window "$window" "$artefacts/gui_marked_box.png"
echo "  screenshot: $artefacts/gui_marked_box.png"

step "Tab twice, into the Electricity Cost card: its title and description, then the box"
press Tab
hear '^Voltage \(V\) text\.$' "the voltage box"
mark
press Tab
hear '^Electricity Cost panel\.$' "the card's title"
hear '^Project monthly and yearly power costs for GPU servers, datacenter racks, and mining rigs\.$' \
  "the card's description and nothing else (no stray captions)"
hear '^Power \(W\) text\.$' "the first box of the card"

step "Tab on to the next-model arrow and press Space"
press_until Tab '^Next model push button\.$' "the arrow"
mark
press space
hear '^Model GPT-4\.?$' "the model now shown"

step "Shift+Tab back to Selling Price (\$) and type 250.00 at 150 ms a key"
press_until shift+Tab '^Selling Price \(\$\) text\.$' "the selling price box"
mark
type_text 250.00
heard_once_after_keys '^Profit 250\. Margin 100 %$' "the profit and margin of 250.00"

step "Shift+Tab to Cost Price (\$) and type 1,000 at 150 ms a key"
press shift+Tab
hear '^Cost Price \(\$\) text\.$' "the cost price box"
mark
type_text 1,000
heard_once_after_keys '^Not a number: counted as 0\.?$' "that 1,000 counts as 0 (the results as before)"

step "Ctrl+A, type 12 and Tab 165 ms later: the focus speech whole, the announcement after it"
press ctrl+a
mark
type_text 12
sleep 0.165
xdotool key Tab
hear '^Profit 238\. Margin 95\.2 %\. Markup 1983\.33333 %$' "the results of the card left"
focus_at=$(since_mark | grep -nxm1 'Selling Price (\$) text\.' | cut -d: -f1) ||
  fail "Orca did not speak the new focus: $(since_mark | tr '\n' '|')"
announced_at=$(since_mark | grep -nm1 '^Profit 238' | cut -d: -f1)
[ "$announced_at" -gt "$focus_at" ] || fail "the announcement came before the focus speech: $(since_mark | tr '\n' '|')"
since_mark | sed -n "${focus_at},${announced_at}p" | grep -qx '<interrupted>' &&
  fail "the focus speech was cut: $(since_mark | tr '\n' '|')"
echo "  heard: $(since_mark | sed -n "${focus_at},${announced_at}p" | grep -v '<interrupted>' | tr '\n' '|')"

step "Orca's status bar command (Orca+KP_Enter twice): the last announcement again"
sleep 2.5  # past the moment the notice is withdrawn: the status bar's name alone says it
press KP_Insert+KP_Enter KP_Insert+KP_Enter
hear 'Profit 238\. Margin 95\.2 %\. Markup 1983\.33333 %' "the last announcement, from the status bar"

step "the box's menu (Menu key), Up to its last copy and Return: the copy confirmed, the card not read again"
press Menu
sleep 0.5
press Up
hear '^Copy Markup \(1983\.33333 %\)$' "the last entry of the menu"
mark
press Return
hear '^Copied Markup 1983\.33333 %$' "the confirmation"
sleep 1
since_mark | grep -q 'Margin & Markup panel' && fail "Orca read the card again: $(since_mark | tr '\n' '|')"
echo "  heard: $(since_mark | grep -v '<interrupted>' | tr '\n' '|')"
since_mark | grep -qx 'Selling Price (\$) text\.' || fail "the focus did not come back to the box: $(since_mark | tr '\n' '|')"
[ "$(since_mark | grep -c '^Copied ')" = 1 ] || fail "the copy was not confirmed exactly once: $(since_mark | tr '\n' '|')"

step "flat review (Orca+KP_Home, then Orca+KP_Page_Up): the announcer is last, not first"
press KP_Insert+KP_Home
hear '.' "the first line of flat review"
first=$(speech | tail -n +"$((heard_before + 1))" | grep -m1 .)
case "$first" in
*Copied*|*Profit\ 238*|*status*bar*|*notification*) fail "flat review begins on the announcer: '$first'" ;;
esac
mark
press KP_Insert+KP_Page_Up
hear '^Copied Markup 1983\.33333 %$' "the last announcement as the last line of flat review"

speech >"$artefacts/orca_speech.txt"
echo "Orca's speech lines: $artefacts/orca_speech.txt"
if grep -q 'bad content sent to speak' "$work/orca.log"; then
  fail "Orca got content it could not speak: $(grep -m3 'bad content sent to speak' "$work/orca.log")"
fi

step "Ctrl+Q"
press ctrl+q
wait_for_end "$app_pid" "Ctrl+Q"
app_pid=
[ "$status" = 0 ] || fail "exit status after Ctrl+Q is $status: $(cat "$work/app.err")"
echo "Ctrl+Q: exit status 0"
