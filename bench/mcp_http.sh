#!/usr/bin/env bash
# tessivo-mcp --http against the official TypeScript SDK's Streamable HTTP
# server doing the same maths: round trip p50/p99, peak memory, throughput of
# 64 keep-alive clients with the server on one core, start-up to listening.
# usage: bench/mcp_http.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
work=$build/bench/mcp_http
node=$("$root/tools/node")
export PATH="$(dirname "$node"):$PATH"
mkdir -p "$work"
# The pinned SDK of the HTTP tests, which brings zod and its own server.
cp "$root/tests/mcp/http/package.json" "$root/tests/mcp/http/package-lock.json" "$root"/bench/mcp_http/*.mjs "$work/"
cd "$work"
cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null ||
  { npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.installed-lock.json; }
node bench.mjs "$build/src/mcp/tessivo-mcp"
