#!/usr/bin/env bash
# tessivo-mcp --http against a server on the official TypeScript SDK's
# Streamable HTTP transport doing the same maths (bench/mcp_http/sdk_server.mjs):
#   - round trip of one tools/call over keep-alive, p50 and p99 (a C++
#     client, one call after another, on the server's core: a wake-up
#     across cores costs more than the call, and varies with the load);
#   - calls per second of 64 keep-alive connections with the server on one
#     core (the client on two others);
#   - peak memory (VmHWM) of each server after both;
#   - start-up to listening (the banner on standard error), median of RUNS.
# usage: bench/mcp_http.sh [MCP_BIN [RUNS]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
mcp_bin=${1:-$repo/build/slim/src/mcp/tessivo-mcp}
runs=${2:-20}
fail() { echo "mcp_http: $*" >&2; exit 1; }
[ -x "$mcp_bin" ] || fail "no tessivo-mcp at $mcp_bin (cmake --preset slim && cmake --build --preset slim)"
[ "$(nproc)" -ge 4 ] || fail "needs 4 cores: the server on one, the client on two others"

client_build=$repo/build/bench-http-client
cmake -S "$here/mcp_http" -B "$client_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$client_build" -j4 >/dev/null
client=$client_build/http_client

# The SDK server runs from the HTTP tests' pinned packages.
node=$("$repo/tools/node")
sdk_work=$repo/build/bench-http-sdk
mkdir -p "$sdk_work"
cp "$repo/tests/mcp/http/package.json" "$repo/tests/mcp/http/package-lock.json" "$here/mcp_http/sdk_server.mjs" "$sdk_work/"
if ! cmp -s "$sdk_work/package-lock.json" "$sdk_work/node_modules/.installed-lock.json" 2>/dev/null; then
  (cd "$sdk_work" && PATH="$(dirname "$node"):$PATH" npm ci --no-audit --no-fund --loglevel=error >&2 &&
    cp package-lock.json node_modules/.installed-lock.json)
fi

work=$(mktemp -d)
server_pid=
cleanup() { [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# start CPUS COMMAND... : starts a server, sets server_pid and port.
start() {
  local cpus=$1
  shift
  rm -f "$work/err"
  if [ "$cpus" = any ]; then "$@" 2>"$work/err" & else taskset -c "$cpus" "$@" 2>"$work/err" & fi
  server_pid=$!
  for _ in $(seq 10000); do
    port=$(grep -o '127\.0\.0\.1:[0-9]*/mcp' "$work/err" 2>/dev/null | head -1 | sed 's/.*:\([0-9]*\)\/mcp/\1/') || true
    [ -n "$port" ] && return 0
    sleep 0.001
  done
  fail "no listening line from $*: $(cat "$work/err")"
}
stop() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=; }

# bench NAME COMMAND... : one line of figures.
bench() {
  local name=$1
  shift
  start 2 "$@"
  local latency peak
  latency=$(taskset -c 2 "$client" "$port" latency 20000)
  stop
  start 2 "$@"
  "$client" "$port" latency 2000 >/dev/null  # warms up
  local throughput
  throughput=$(taskset -c 4,5 "$client" "$port" throughput 64 3)
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$server_pid/status")
  stop
  local start_up
  start_up=$("$client" start "$runs" "$@")
  echo "$name: $latency $throughput peak_rss_kib=$peak $start_up"
}

bench "tessivo-mcp --http" "$mcp_bin" --http 127.0.0.1:0
bench "TypeScript SDK server" "$node" "$sdk_work/sdk_server.mjs"
