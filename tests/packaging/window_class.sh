#!/usr/bin/env bash
# The window that the real binary opens on X11 carries the WM_CLASS that the
# desktop entry announces, so launchers and task bars match the two.
# usage: window_class.sh TESSIVO_BIN DESKTOP_FILE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../support/xvfb.sh"
bin=$1 desktop=$2
need Xvfb xdotool xprop

work=$(mktemp -d)
xvfb_pid= app_pid=
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"

env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" >"$work/app.log" 2>&1 &
app_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1) || true
  [ -z "$window" ] || break
  kill -0 "$app_pid" 2>/dev/null || fail "tessivo exited without a window: $(cat "$work/app.log")"
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared within 30 s: $(cat "$work/app.log")"

# WM_CLASS(STRING) = "instance", "class"
wm_class=$(xprop -id "$window" WM_CLASS)
[[ $wm_class =~ =\ \"([^\"]*)\",\ \"([^\"]*)\"$ ]] || fail "unexpected WM_CLASS: $wm_class"
instance=${BASH_REMATCH[1]} class=${BASH_REMATCH[2]}
wanted=$(desktop_key "$desktop" StartupWMClass)
[ "$class" = "$wanted" ] || fail "window class is '$class', the desktop entry announces '$wanted'"
[ "$instance" = "$(basename "$desktop" .desktop)" ] || fail "window instance '$instance' does not name the desktop entry"
echo "window: $wm_class; desktop entry: StartupWMClass=$wanted"
