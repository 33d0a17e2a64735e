#!/usr/bin/env bash
# Instructions per keystroke in the window, offscreen, counted by callgrind:
# the key event, update and view, the render onto the widgets, layout and
# paint (bench/gui/repaint_bench.cpp --keystrokes=N), counted inside the
# keystrokes only. Then the heaviest functions inclusive, per keystroke:
# where the time goes.
# usage: bench/gui_keystroke_instructions.sh [BUILD_DIR] [KEYSTROKES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build/default}
keys=${2:-200}
bench=gui_keystroke_instructions
program=$build/bench/gui/gui_repaint_bench
[ -x "$program" ] || { echo "$bench: no $program (build the default preset)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "$bench: valgrind is not installed (tools/deps)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='(anonymous namespace)::keystroke(*' \
  "$program" "--keystrokes=$keys" 2>"$work/log" ||
  { echo "$bench: the run failed: $(tail -n3 "$work/log")" >&2; exit 1; }
total=$(grep -o 'Collected : [0-9]*' "$work/log" | grep -o '[0-9]*$')
[ "$total" -gt 0 ] || { echo "$bench: callgrind counted nothing inside the keystrokes" >&2; exit 1; }
echo "Instructions per keystroke (callgrind, mean of $keys): $((total / keys))"
echo "Heaviest functions, inclusive, per keystroke:"
callgrind_annotate --inclusive=yes "$work/out" 2>/dev/null | grep -E '^ *[0-9,]+ \(' | sed -n 2,40p |
  awk -v keys="$keys" '{ n = $1; gsub(",", "", n); $1 = ""; $2 = ""; printf "%10d %s\n", n / keys, substr($0, 3, 140) }'
