#!/usr/bin/env bash
# Start-up cost of the commands that open no window: the time from starting
# `tessivo --daemon` to its reply line for one request, and from starting
# `tessivo --version` to its line, for the default build against the
# daemon-only build. RUNS runs of each (default 40), all four commands taken
# in turns; medians. The target is at most 1.3 times the daemon-only build.
# usage: bench/cli_startup.sh [DEFAULT_BIN [SLIM_BIN [RUNS]]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
default_bin=${1:-$repo/build/default/tessivo}
slim_bin=${2:-$repo/build/slim/tessivo}
runs=${3:-40}

fail() { echo "cli_startup: $*" >&2; exit 1; }
[ -x "$default_bin" ] || fail "no default build at $default_bin (cmake --preset default && cmake --build --preset default)"
[ -x "$slim_bin" ] || fail "no daemon-only build at $slim_bin (cmake --preset slim && cmake --build --preset slim)"

. "$here/first_line/startup.sh"

request='{"tool":"ohm","current":2,"resistance":4}'
reply='{"current":"2 Amps(A)","power":"16 Watts(W)","resistance":"4 Ohms(Ω)","tool":"ohm","voltage":"8 Volts(V)"}'
# --version names the version written once, in CMakeLists.txt.
version=$(sed -n 's/^project(tessivo VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in $repo/CMakeLists.txt"
measure() {  # name -> microseconds on stdout, the line on stderr
  case $1 in
    default_daemon) "$timer" "$request"$'\n' "$default_bin" --daemon ;;
    slim_daemon) "$timer" "$request"$'\n' "$slim_bin" --daemon ;;
    default_version) "$timer" "" "$default_bin" --version ;;
    slim_version) "$timer" "" "$slim_bin" --version ;;
  esac
}
check() {  # name line
  case $1 in
    *daemon) wanted=$reply ;;
    *version) wanted="tessivo v$version" ;;
  esac
  [ "$2" = "$wanted" ] || fail "$1 wrote '$2', not '$wanted'"
}
in_turns "$runs" default_daemon slim_daemon default_version slim_version

awk -v dd="$(median "$work/default_daemon")" -v sd="$(median "$work/slim_daemon")" \
    -v dv="$(median "$work/default_version")" -v sv="$(median "$work/slim_version")" -v runs="$runs" '
function verdict(ok) { return ok ? "meets" : "MISSES" }
BEGIN {
  printf "Start to first line, median of %d runs each, taken in turns\n", runs
  printf "%-28s %14s %14s %9s  %s\n", "", "default (ms)", "slim (ms)", "ratio", "target"
  printf "%-28s %14.2f %14.2f %8.2fx  <= 1.3x %s\n", "--daemon, one request", dd / 1000, sd / 1000, dd / sd, verdict(dd <= 1.3 * sd)
  printf "%-28s %14.2f %14.2f %8.2fx  <= 1.3x %s\n", "--version", dv / 1000, sv / 1000, dv / sv, verdict(dv <= 1.3 * sv)
}'
