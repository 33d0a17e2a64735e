# Sourced by the scripts that need a real X server. start_xvfb WORK [SIZE]
# starts Xvfb (a screen of SIZE, 1280x1024 unless given) on a display it picks
# itself (so parallel runs don't collide), sets xvfb_pid for the caller's
# cleanup and exports DISPLAY. Needs `fail`.
start_xvfb() {
  local work=$1 size=${2:-1280x1024}
  # The child truncates the file only once it runs: a display file left by an
  # earlier server would be read first.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  # The number is written as the server starts listening; under load a
  # client may still be turned away for a moment (and Qt then finds no
  # platform), so wait until one is served.
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "Xvfb on $DISPLAY serves no client within 10 s: $(cat "$work/xvfb.log")"
}

# start_session_bus WORK starts a D-Bus session bus of the caller's own, sets
# bus_pid for its cleanup and exports DBUS_SESSION_BUS_ADDRESS. The
# accessibility bus is started on it on demand.
start_session_bus() {
  local work=$1
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid" ||
    fail "cannot start a D-Bus session bus"
  bus_pid=$(cat "$work/bus.pid")
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# wait_for_window WHAT waits up to 60 s (a sanitizer's build under load is
# slow to map) for the mapped window titled Tessivo and sets `window` to its
# id; fails, saying WHAT was started, if none comes. Qt also titles a 1x1
# helper window so, and which of the two is listed first varies: only a
# viewable window larger than that is taken.
wait_for_window() {
  local deadline=$((SECONDS + 60)) id WIDTH HEIGHT
  window=
  while [ -z "$window" ] && [ "$SECONDS" -lt "$deadline" ]; do
    for id in $(xdotool search --onlyvisible --name '^Tessivo$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')" || continue
      if [ "${WIDTH:-0}" -gt 1 ] && [ "${HEIGHT:-0}" -gt 1 ]; then window=$id; break; fi
    done
    [ -n "$window" ] || sleep 0.2
  done
  [ -n "$window" ] || fail "no mapped window titled Tessivo within 60 s of $1: $(cat "$work/app.err" 2>/dev/null)"
}

# wait_for_end PID WHAT waits up to 10 s for the caller's child PID to end and
# sets `status` to its exit status; fails, naming WHAT, if it runs on.
wait_for_end() {
  local pid=$1
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program still runs 10 s after $2"
  set +e
  wait "$pid"
  status=$?
  set -e
}

# Ends the Xvfb of start_xvfb and waits until it is gone: a server on its way
# out still removes its socket, which may by then be a new server's.
stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
