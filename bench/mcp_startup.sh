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

. "$here/first_line/startup.sh"

discover='{"jsonrpc":"2.0","id":1,"method":"server/discover","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientInfo":{"name":"bench","version":"1"},"io.modelcontextprotocol/clientCapabilities":{}}}}'
initialize='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}}'
measure() {  # name -> microseconds on stdout, the line on stderr
  case $1 in
    discover) "$timer" "$discover"$'\n' "$mcp_bin" ;;
    initialize) "$timer" "$initialize"$'\n' "$mcp_bin" ;;
    baseline_initialize) "$timer" "$initialize"$'\n' "$baseline_bin" ;;
  esac
}
check() {  # name line
  case $1 in
    discover) wanted='"supportedVersions":["2026-07-28"]' ;;
    *initialize) wanted='"protocolVersion":"2025-11-25"' ;;
  esac
  [[ $2 == *"$wanted"* ]] || fail "$1 wrote '$2', without $wanted"
}
in_turns "$runs" discover initialize baseline_initialize

awk -v d="$(median "$work/discover")" -v i="$(median "$work/initialize")" \
    -v b="$(median "$work/baseline_initialize")" -v runs="$runs" '
BEGIN {
  printf "Start to the first reply, median of %d runs each, taken in turns\n", runs
  printf "%-34s %10.2f ms\n", "server/discover", d / 1000
  printf "%-34s %10.2f ms\n", "initialize", i / 1000
  printf "%-34s %10.2f ms\n", "initialize, baseline", b / 1000
  printf "discover / baseline initialize: %.2fx (target <= 1.1x: %s)\n", d / b, d <= 1.1 * b ? "meets" : "MISSES"
}'
