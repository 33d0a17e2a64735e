# Sourced by the scripts that need a real X server. start_xvfb WORK starts
# Xvfb on a display it picks itself (so parallel runs don't collide), sets
# xvfb_pid for the caller's cleanup and exports DISPLAY. Needs `fail`.
start_xvfb() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}
