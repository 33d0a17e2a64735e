#!/usr/bin/env bash
# The real binary as a native Wayland client of a headless Weston: the window
# opens (a buffer is shown) under the title "Tessivo" with the app id that the
# desktop entry matches, as the client's own protocol log shows; asked to end,
# the program takes its window down and exits with status 0.
# usage: gui_wayland.sh TESSIVO_BIN DESKTOP_ENTRY ARTEFACT_DIR
set -euo pipefail
bin=$1 desktop_entry=$2 artefacts=$3

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v weston >/dev/null || fail "weston is not installed (tools/deps installs it)"

work=$(mktemp -d)
weston_pid= app_pid=
cleanup() {
  [ -z "$app_pid" ] || kill -KILL "$app_pid" 2>/dev/null || true
  [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$artefacts"
mkdir -m 700 "$work/runtime" "$work/config"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"

socket=tessivo-test
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=1024 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "Weston did not start: $(cat "$work/weston.log")"

log="$work/client.log"
# For a sanitized build: whole stacks, so that what the graphics libraries keep
# until exit is told apart from the program's own (no effect otherwise).
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0
env -u DISPLAY -u WAYLAND_SOCKET WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  "$bin" >"$work/app.out" 2>"$log" &
app_pid=$!

# The app id a compositor matches against the desktop entry is the entry's file name.
app_id=$(basename "$desktop_entry" .desktop)
toplevel=
for _ in $(seq 300); do
  toplevel=$(sed -n 's/.*-> \(xdg_toplevel@[0-9]*\)\.set_title("Tessivo").*/\1/p' "$log" | head -n1)
  if [ -n "$toplevel" ] && grep -q -- "-> $toplevel.set_app_id(\"$app_id\")" "$log" &&
     grep -q -- '-> wl_surface@[0-9]*\.attach(wl_buffer@' "$log"; then
    break
  fi
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window opened: $(grep -v '^\[' "$log")"
  sleep 0.1
done
[ -n "$toplevel" ] || fail "no Wayland window titled Tessivo within 30 s: $(grep -v '^\[' "$log" | head)"
grep -q -- "-> $toplevel.set_app_id(\"$app_id\")" "$log" || fail "the window's app id is not \"$app_id\": $(grep set_app_id "$log")"
grep -q -- '-> wl_surface@[0-9]*\.attach(wl_buffer@' "$log" || fail "the window never showed a buffer"
grep -q 'xdg_wm_base' "$log" || fail "the window is not an xdg-shell toplevel"
echo "Wayland window: $(grep -o -- "-> $toplevel\.set_[a-z_]*(\"[^\"]*\")" "$log" | sed 's/^-> //' | paste -sd' ')"
cp "$log" "$artefacts/gui_wayland_client.log"

# Asked to end, as a session does on logout: the window goes in order, status 0.
kill -TERM "$app_pid"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs 10 s after it was asked to end"
set +e
wait "$app_pid"
status=$?
set -e
app_pid=
[ "$status" = 0 ] || fail "exit status after SIGTERM is $status: $(grep -v '^\[' "$log")"
grep -q -- "-> $toplevel.destroy()" "$log" || fail "the window was not taken down before the program ended"
! grep -v '^\[' "$log" | grep -qi 'broke\|error' || fail "the client reported a problem: $(grep -v '^\[' "$log")"
echo "asked to end: window destroyed, exit status 0"
