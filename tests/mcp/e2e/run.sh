#!/usr/bin/env bash
# The SDK end-to-end test: installs the pinned client with `npm ci` into a work
# folder of the build tree, then runs test.mjs there.
# usage: run.sh WORK_DIR   (TESSIVO_BIN and TESSIVO_MCP_BIN in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1

# Without a tool the test cannot run: skipped at a developer's desk, failed
# under CI (CI=true), where a skip would let a green run hide it.
missing() {
  echo "$1; the MCP SDK end-to-end test needs npm and Node.js 22 or later (tools/deps)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
}
command -v npm >/dev/null || missing "npm is not installed"
# A Node.js new enough for the clients, installed from npm's node@22 when the system's is older.
node=$("$here/../../../tools/node") || missing "tools/node found no Node.js 22 or later"
echo "node: $node ($("$node" --version))"
# npm (Debian's a script run by `env node`) and the clients both on that Node.js.
export PATH="$(dirname "$node"):$PATH"

mkdir -p "$work"
cp -r "$here/package.json" "$here/package-lock.json" "$here"/*.mjs "$here/tap.sh" "$here/schema" "$work/"
cd "$work"
# The registry is the one thing here that can fail on its own: install once per
# lock file, from the local cache where it can, and try again after a
# network error rather than fail the test.
stamp=node_modules/.installed-lock.json
if ! cmp -s package-lock.json "$stamp" 2>/dev/null; then
  for attempt in 1 2 3; do
    if npm ci --no-audit --no-fund --loglevel=error --prefer-offline --fetch-retries=4; then
      cp package-lock.json "$stamp"
      break
    fi
    if [ "$attempt" -eq 3 ]; then
      echo "npm ci failed three times" >&2
      exit 1
    fi
    echo "npm ci failed (attempt $attempt); trying again" >&2
    sleep $((attempt * 5))
  done
fi
TESSIVO_SOURCE_DIR=$(cd "$here/../../.." && pwd) "$node" test.mjs
