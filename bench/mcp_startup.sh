#!/usr/bin/env bash
# Start-up of tessivo-mcp as each era's client meets it: the time from
# starting the program to its reply to a first server/discover (2026-07-28)
# and to a first initialize (2025-11-25), against a baseline program's
# initialize (another build, such as the one before a change; by default the
# same program). RUNS runs of each (default 40), taken in turns; medians. The
# target: discover at most 1.1 times the baseline's initialize.
# usage: bench/mcp_startup.sh [MCP_BIN [BASELINE_MCP_BIN [RUNS]]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
mcp_bin=${1:-$repo/build/slim/src/mcp/tessivo-mcp}
baseline_bin=${2:-$mcp_bin}
runs=${3:-40}

fail() { echo "mcp_startup: $*" >&2; exit 1; }
[ -x "$mcp_bin" ] || fail "no tessivo-mcp at $mcp_bin (cmake --preset slim && cmake --build --preset slim)"
[ -x "$baseline_bin" ] || fail "no baseline at $baseline_bin"

timer_build=$repo/build/bench-first-line
cmake -S "$here/first_line" -B "$timer_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$timer_build" -j8 >/dev/null
timer=$timer_build/first_line

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

discover='{"jsonrpc":"2.0","id":1,"method":"server/discover","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientInfo":{"name":"bench","version":"1"},"io.modelcontextprotocol/clientCapabilities":{}}}}'
initialize='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}}'
names=(discover initialize baseline_initialize)
measure() {  # name -> microseconds on stdout, the line on stderr
  case $1 in
    discover) "$timer" "$discover"$'\n' "$mcp_bin" ;;
    initialize) "$timer" "$initialize"$'\n' "$mcp_bin" ;;
    baseline_initialize) "$timer" "$initialize"$'\n' "$baseline_bin" ;;
  esac
}

# One start of each first: it checks the reply and brings the program into the page cache.
for name in "${names[@]}"; do
  line=$(measure "$name" 2>&1 >/dev/null) || fail "$name: $line"
  case $name in
    discover) wanted='"supportedVersions":["2026-07-28"]' ;;
    *initialize) wanted='"protocolVersion":"2025-11-25"' ;;
  esac
  [[ $line == *"$wanted"* ]] || fail "$name wrote '$line', without $wanted"
done
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do
    measure "$name" 2>/dev/null >>"$work/$name" || fail "$name failed"
  done
done

median() {  # file
  sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
awk -v d="$(median "$work/discover")" -v i="$(median "$work/initialize")" \
    -v b="$(median "$work/baseline_initialize")" -v runs="$runs" '
BEGIN {
  printf "Start to the first reply, median of %d runs each, taken in turns\n", runs
  printf "%-34s %10.2f ms\n", "server/discover", d / 1000
  printf "%-34s %10.2f ms\n", "initialize", i / 1000
  printf "%-34s %10.2f ms\n", "initialize, baseline", b / 1000
  printf "discover / baseline initialize: %.2fx (target <= 1.1x: %s)\n", d / b, d <= 1.1 * b ? "meets" : "MISSES"
}'
