#!/usr/bin/env bash
# The smallest address-space limit (ulimit -v, in KiB) under which each
# server answers a line at the 64 MiB limit that its reply echoes whole: the
# daemon an unknown tool's name, tessivo-mcp an unknown method's name (after
# initialize). Found by halving the interval between the idle server's
# address space and that plus three times the line; printed beside the
# bound the limits tests hold them to, 2 x line + 16 MiB + idle.
# usage: bench/echo_address_space.sh [TESSIVO_BIN [MCP_BIN]]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
tessivo=${1:-$repo/build/default/tessivo}
mcp=${2:-$repo/build/default/src/mcp/tessivo-mcp}
for bin in "$tessivo" "$mcp"; do
  [ -x "$bin" ] || { echo "echo_address_space: no program at $bin (build it, or pass its path)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line=67108864
# A line of exactly $line bytes: $1, a name filling it, $2.
huge_line() {
  printf '%s' "$1"
  head -c $((line - ${#1} - ${#2})) /dev/zero | tr '\0' n
  printf '%s\n' "$2"
}
initialize='{"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}}'

# The address space (KiB) of a server that answered its first line and waits.
idle_kib() {
  local fifo=$work/fifo pid
  rm -f "$fifo" && mkfifo "$fifo"
  "$@" <"$fifo" >"$work/idle.out" 2>/dev/null &
  pid=$!
  exec 9>"$fifo"
  printf '%s\n' "$first" >&9
  while [ ! -s "$work/idle.out" ]; do sleep 0.05; done
  awk '/^VmSize:/ { print $2 }' "/proc/$pid/status"
  exec 9>&-
  wait "$pid" || true
}

# Whether the server, limited to $1 KiB, writes the expected replies.
served() {
  (ulimit -v "$1" && exec "${command[@]}" <"$work/in" >"$work/out" 2>/dev/null) || true
  cmp -s "$work/out" "$work/expected"
}

measure() {
  local name=$1 low high middle idle
  idle=$(idle_kib "${command[@]}")
  # "$command" answers the input with "$work/expected" when memory suffices.
  (exec "${command[@]}" <"$work/in" >"$work/expected" 2>/dev/null)
  low=$idle high=$((idle + 3 * line / 1024))
  served "$high" || { echo "echo_address_space: $name not served even under $high KiB" >&2; exit 1; }
  while [ $((high - low)) -gt 64 ]; do
    middle=$(((low + high) / 2))
    if served "$middle"; then high=$middle; else low=$middle; fi
  done
  printf '%-12s idle %7d KiB, first served at ulimit -v %7d KiB (within 64), bound %7d KiB\n' \
    "$name" "$idle" "$high" $((idle + (2 * line + 16 * 1048576) / 1024))
}

command=("$tessivo" --daemon)
first='{"tool":"list"}'
huge_line '{"tool":"' '"}' >"$work/in"
printf '%s\n' "$first" >>"$work/in"
measure "tessivo" 

command=("$mcp")
first=$initialize
{ printf '%s\n' "$initialize"; huge_line '{"jsonrpc":"2.0","id":1,"method":"' '"}'; } >"$work/in"
measure "tessivo-mcp"
